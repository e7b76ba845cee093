#pragma once
// RateUsPanel: the rating prompt. It arms once a level finishes at the stored level reviewLevel
// or beyond, and comes on the next change from the success screen to the menu, once per
// installation (its RateUsPrompt keeps and stores that). With isActive it shows its row of
// stars: a star lights the stars up to it, the rate button thanks the player, sends
// "HighStarRated" (four or five) or "LowStarRated", and for four or five starts the store review
// while the back button reads "Loading..." for 4 s of real time. Without isActive the review
// starts at once. The store review is OnStartReview's; RateUsHandler runs it.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/events/event.h"
#include "engine/routine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "retention/rate_us_prompt.h"
#include "ui/widgets/ui_panel.h"

namespace UI {

class RateUsPanel : public UIPanel {
public:
    static constexpr float kBackButtonLock = 4.0f;

    bool isActive = true;
    int reviewLevel = 3;
    std::vector<engine::Ref<engine::Button>> starButtons;
    std::string lightStarSprite = "star";
    std::string unlightStarSprite = "star_unlit";
    engine::Ref<engine::Button> rateButton;
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::GameObject> thankYouText;
    engine::Ref<engine::GameObject> tapOnStarsText;
    engine::Ref<engine::Text> backButtonText;
    engine::Event<> OnStartReview;
    // A panel the prompt waits for (the leaderboard's climb at the same menu opening): when it is
    // shown as the prompt comes, the prompt comes once it is hidden.
    engine::Ref<UIPanel> showAfter;

    RateUsPanel();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnClickedStar(int starAmount);
    void UpdateStarSprites() const;
    void OnClickedRateButton();
    void SetPanel(bool showButtons) const;
    void DeactivateBackButtonForDuration(float duration);
    void SetReviewStatus(bool success);
    void CheckReviewStatus(Game::GameState oldState, Game::GameState newState);

    int currentStarRating() const { return _currentStarRating; }
    bool armed() const { return _prompt.armed(); }
    bool checked() const { return _prompt.checked(); }

protected:
    void OnShowPanel() override;

private:
    void Back();
    void Prompt();
    void PromptAfterWait();
    engine::Routine BackButtonLock(float duration);

    Retention::RateUsPrompt _prompt;
    int _currentStarRating = 0;
    bool _subscribed = false;
    bool _waiting = false;
    std::vector<engine::ListenerHandle> _starListeners;
};

// {"armed", "checked"}: the state dump's "rateUs" (null without the panel).
nlohmann::json RateUsState(const RateUsPanel* panel);

// The prompt's panel on the screens' canvas, above every screen, and its review handler on an
// object of its own, which stays active when the panel is switched off.
RateUsPanel& BuildRateUsPanel(engine::Scene& scene, engine::Transform& canvas,
                              const std::string& storeUrl, int reviewLevel = 3);

}  // namespace UI
