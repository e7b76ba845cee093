/*
 * Follows the game-state events and swaps the screen panels to match. A plain change goes from
 * OnGameStateChanged straight to OpenNewPanel; a pair in the fade list is left to OnGameStateFade,
 * which opens the panel from the fade's callback. Panel references must be set before Awake,
 * because AddPanel drops null ones.
 */
#include "ui/screens/ui_manager.h"

#include <algorithm>

#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "services/extension_method.h"
#include "ui/screens/fade_panel.h"

namespace UI {

using Game::EventManager;
using Game::GameState;

void UIManager::AddPanel(const engine::Ref<UIPanel>& panel) {
    if (panel) _allPanels.push_back(panel);
}

void UIManager::Awake() {
    AddPanel(loadingPanel);
    AddPanel(menuPanel);
    AddPanel(gameplayPanel);
    AddPanel(finishSuccessPanel);
    AddPanel(finishFailPanel);
    AddPanel(noConnectionPanel);
    EventManager::GameStateChanged.Subscribe(this, &UIManager::OnGameStateChanged);
    EventManager::GameStateFaded.Subscribe(this, &UIManager::OnGameStateFade);
    if (engine::Button* button = startBattle.Get()) ExtensionMethod::PlayButtonClickSound(*button);
}

void UIManager::Start() {
    HideAllPanels(true);
    // Appended after the start-up hide, so the intro screen stays up.
    AddPanel(introPanel);
    if (UIPanel* currency = currencyPanel.Get()) currency->HidePanel(false);
    if (engine::Button* button = startBattle.Get())
        button->onClick.Subscribe(this, &UIManager::StartBattle);
    if (Game::GameManager* gm = gameManager.Get()) fadeTransitionList = gm->fadeTransitionList;
}

// Without this the events would go on calling a destroyed manager.
void UIManager::OnDestroy() {
    EventManager::GameStateChanged.Unsubscribe(this, &UIManager::OnGameStateChanged);
    EventManager::GameStateFaded.Unsubscribe(this, &UIManager::OnGameStateFade);
}

UIPanel* UIManager::PanelFor(GameState state) const {
    switch (state) {
        case GameState::Loading:
            return loadingPanel.Get();
        case GameState::Menu:
            return menuPanel.Get();
        case GameState::Gameplay:
            return gameplayPanel.Get();
        case GameState::FinishSuccess:
            return finishSuccessPanel.Get();
        case GameState::FinishFail:
            return finishFailPanel.Get();
        case GameState::NoConnection:
            return noConnectionPanel.Get();
        case GameState::Intro:
            return introPanel.Get();
        case GameState::None:
            break;
    }
    return nullptr;
}

// Both ends must match in order: with Loading to Menu listed, Menu to Loading does not fade.
bool UIManager::CheckIsFade(GameState oldGameState, GameState newGameState) const {
    return std::ranges::any_of(fadeTransitionList, [&](const PanelTransition& t) {
        return t.oldState == oldGameState && t.newState == newGameState;
    });
}

// The currency panel follows the new state at once, even when the screen itself waits for a fade.
void UIManager::OnGameStateChanged(GameState oldGameState, GameState newGameState) {
    if (UIPanel* currency = currencyPanel.Get()) {
        if (newGameState == GameState::Gameplay) {
            currency->ShowPanel();
        } else {
            currency->HidePanel(true);
        }
    }
    // A faded pair's panel is opened by the fade once the screen is covered.
    if (CheckIsFade(oldGameState, newGameState)) return;
    OpenNewPanel(newGameState);
}

void UIManager::OnGameStateFade(GameState gameState, EventManager::FadeCallback onComplete) {
    // The fade may end after the manager is destroyed, so the callback holds a reference it can
    // test instead of using this.
    engine::Ref<UIManager> self = this;
    auto closed = [self, gameState, onComplete = std::move(onComplete)] {
        // The change is completed first. OnGameStateChanged skips a faded pair, so the next step
        // is what opens its panel.
        if (onComplete) onComplete();
        if (self) self->OpenNewPanel(gameState);
    };
    Panels::FadePanel* fade = fadePanel.Get();
    // Without a fade panel the change would never be announced; cover nothing and go on.
    if (!fade) {
        closed();
        return;
    }
    fade->PlayFadeAnimation(std::move(closed), {});
}

void UIManager::StartBattle() const {
    if (Game::GameManager* gm = gameManager.Get()) gm->CheckConnectionAndStartGameplay();
}

// A state without a panel, such as None, leaves the listed panels hidden.
void UIManager::OpenNewPanel(GameState state) {
    if (UIPanel* panel = PanelFor(state)) {
        ShowPanel(*panel);
    } else {
        HideAllPanels(false);
    }
}

void UIManager::ShowPanel(UIPanel& panel) {
    HideAllPanels(false);
    // The object is activated first, so ShowPanel runs on an active panel.
    panel.gameObject().SetActive(true);
    panel.ShowPanel();
}

// With forceHide, panels that report themselves hidden are told to hide too; Start uses this to
// bring them all to a known state.
void UIManager::HideAllPanels(bool forceHide) {
    // A copy: a hide step may not change the list, but a panel could be destroyed under us.
    const std::vector<engine::Ref<UIPanel>> panels = _allPanels;
    for (const auto& ref : panels) {
        UIPanel* panel = ref.Get();
        if (panel && (panel->IsShown() || forceHide)) panel->HidePanel(false);
    }
}

}  // namespace UI
