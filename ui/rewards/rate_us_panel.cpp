/*
 * Runs the rating prompt from its trigger to the store review. Game events go to _prompt, which
 * decides when the prompt is due; CheckReviewStatus then shows the panel, or waits until the
 * showAfter panel is hidden. A click on a star stores the rating and enables the rate button, and
 * that button swaps the stars for the thanks and raises OnStartReview for four stars or more.
 * _prompt has to be loaded before the game events are followed, which is why Start does both in
 * that order.
 */
#include "ui/rewards/rate_us_panel.h"

#include "core/level_save_data.h"
#include "engine/platform/analytics.h"
#include "engine/ui/localised_text.h"
#include "services/extension_method.h"

namespace UI {

RateUsPanel::RateUsPanel() {
    isFaded = true;
    fadeDuration = 0.2f;
}

void RateUsPanel::Awake() {
    for (size_t i = 0; i < starButtons.size(); ++i) {
        engine::Button* star = starButtons[i].Get();
        if (!star) continue;
        // Captured by value and counted from 1, so the star at index 0 reports a rating of 1.
        const int k = static_cast<int>(i) + 1;
        _starListeners.push_back(star->onClick.Subscribe([this, k] { OnClickedStar(k); }));
        ExtensionMethod::PlayButtonClickSound(*star);
    }
    if (engine::Button* b = rateButton.Get()) {
        b->onClick.Subscribe(this, &RateUsPanel::OnClickedRateButton);
        ExtensionMethod::PlayButtonClickSound(*b);
    }
    if (engine::Button* b = backButton.Get()) {
        b->onClick.Subscribe(this, &RateUsPanel::Back);
        ExtensionMethod::PlayButtonClickSound(*b);
    }
    SetPanel(true);
}

void RateUsPanel::Start() {
    // The prompt takes a copy, so a reviewLevel changed after Start has no effect on it.
    _prompt.reviewLevel = reviewLevel;
    _prompt.Load();
    Game::EventManager::GameplayFinished.Subscribe(this, &RateUsPanel::SetReviewStatus);
    Game::EventManager::GameStateChanged.Subscribe(this, &RateUsPanel::CheckReviewStatus);
    _subscribed = true;
    gameObject().SetActive(false);
}

void RateUsPanel::OnDestroy() {
    for (size_t i = 0; i < starButtons.size() && i < _starListeners.size(); ++i) {
        if (engine::Button* star = starButtons[i].Get())
            star->onClick.Unsubscribe(_starListeners[i]);
    }
    if (engine::Button* b = rateButton.Get())
        b->onClick.Unsubscribe(this, &RateUsPanel::OnClickedRateButton);
    if (engine::Button* b = backButton.Get()) b->onClick.Unsubscribe(this, &RateUsPanel::Back);
    if (UIPanel* wait = showAfter.Get(); wait && _waiting)
        wait->OnPanelHidden.Unsubscribe(this, &RateUsPanel::PromptAfterWait);
    if (!_subscribed) return;
    Game::EventManager::GameplayFinished.Unsubscribe(this, &RateUsPanel::SetReviewStatus);
    Game::EventManager::GameStateChanged.Unsubscribe(this, &RateUsPanel::CheckReviewStatus);
}

// The flag is ignored: a finished game counts whatever its result, and the stored level is what
// the prompt gets to judge.
void RateUsPanel::SetReviewStatus(bool) {
    _prompt.OnGameplayFinished(Save::LevelSaveData::GetLevel());
}

void RateUsPanel::CheckReviewStatus(Game::GameState oldState, Game::GameState newState) {
    if (!_prompt.OnGameStateChanged(oldState, newState)) return;
    UIPanel* wait = showAfter.Get();
    // A panel that counts as shown under a switched-off parent is not waited for, as the player
    // cannot see it. The _waiting flag keeps a second due prompt from subscribing twice.
    if (wait && wait->IsShown() && wait->gameObject().activeInHierarchy()) {
        if (!_waiting) wait->OnPanelHidden.Subscribe(this, &RateUsPanel::PromptAfterWait);
        _waiting = true;
        return;
    }
    Prompt();
}

void RateUsPanel::PromptAfterWait() {
    // Unsubscribed before prompting, so later hidings of that panel do not bring the prompt up
    // again.
    if (UIPanel* wait = showAfter.Get())
        wait->OnPanelHidden.Unsubscribe(this, &RateUsPanel::PromptAfterWait);
    _waiting = false;
    Prompt();
}

void RateUsPanel::Prompt() {
    if (isActive)
        ShowPanel();
    else
        OnStartReview.Raise();
}

void RateUsPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    // Set after the base call, so the panel starts opaque whatever alpha the group had before.
    if (engine::CanvasGroup* group = canvasGroup()) group->alpha = 1.0f;
}

void RateUsPanel::SetPanel(bool showButtons) const {
    for (const auto& star : starButtons) {
        if (engine::Button* b = star.Get()) b->gameObject().SetActive(showButtons);
    }
    if (engine::Button* b = rateButton.Get()) b->gameObject().SetActive(showButtons);
    if (engine::GameObject* tap = tapOnStarsText.Get()) tap->SetActive(showButtons);
    if (engine::GameObject* thanks = thankYouText.Get()) thanks->SetActive(!showButtons);
}

void RateUsPanel::OnClickedStar(int starAmount) {
    _currentStarRating = starAmount;
    UpdateStarSprites();
    if (engine::Button* b = rateButton.Get()) b->interactable = true;
}

void RateUsPanel::UpdateStarSprites() const {
    for (size_t i = 0; i < starButtons.size(); ++i) {
        engine::Button* star = starButtons[i].Get();
        if (!star) continue;
        // With a rating of 3, indexes 0, 1 and 2 are lit and 3 and 4 are not, so a lower second
        // choice also puts lights out.
        if (auto* image = star->GetComponent<engine::Image>()) {
            image->spriteName =
                static_cast<int>(i) < _currentStarRating ? lightStarSprite : unlightStarSprite;
        }
    }
}

void RateUsPanel::OnClickedRateButton() {
    // Hides the rate button along with the stars, so it cannot be pressed again. A rating of 3
    // then ends with "LowStarRated"; a rating of 4 sends "HighStarRated", locks the back button
    // and starts the review.
    SetPanel(false);
    engine::AnalyticsService().DesignEvent(_currentStarRating > 3 ? "HighStarRated"
                                                                  : "LowStarRated");
    if (_currentStarRating >= 4) {
        DeactivateBackButtonForDuration(kBackButtonLock);
        OnStartReview.Raise();
    }
}

void RateUsPanel::DeactivateBackButtonForDuration(float duration) {
    engine::StartRoutine(*this, BackButtonLock(duration));
}

engine::Routine RateUsPanel::BackButtonLock(float duration) {
    engine::Button* back = backButton.Get();
    engine::Text* label = backButtonText.Get();
    if (back) back->interactable = false;
    std::string remembered;
    std::string phrase;
    std::string fallback;
    // The phrase and fallback are read before KeepUnlocalised takes the label out of localisation,
    // because Localise needs them to put it back after the wait.
    if (label) {
        remembered = label->text();
        if (auto* record = label->GetComponent<engine::LocalisedText>()) {
            phrase = record->phraseName;
            fallback = record->fallback;
        }
        // The design keeps this word as it is in every language.
        label->SetText("Loading...");
        engine::KeepUnlocalised(*label);
    }
    co_await engine::WaitForSecondsRealtime{duration};
    // The references are fetched again, since the label or the button may have been destroyed
    // during the wait.
    if (engine::Text* l = backButtonText.Get()) {
        if (phrase.empty())
            l->SetText(remembered);
        else
            engine::Localise(*l, phrase, fallback);
    }
    if (engine::Button* b = backButton.Get()) b->interactable = true;
}

void RateUsPanel::Back() { HidePanel(true); }

nlohmann::json RateUsState(const RateUsPanel* panel) {
    if (!panel) return nullptr;
    return {{"armed", panel->armed()}, {"checked", panel->checked()}};
}

}  // namespace UI
