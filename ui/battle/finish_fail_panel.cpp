/*
 * Connects the two buttons of the failure screen to their ways back to the menu and asks for the
 * failure sound on each show. Retry returns at once, while Pass first skips the level and returns
 * after a short delay.
 */
#include "ui/battle/finish_fail_panel.h"

#include "battle_flow/gameplay_controller.h"
#include "core/game_manager.h"
#include "engine/core/time.h"
#include "engine/platform/analytics.h"
#include "engine/tween/tween.h"
#include "services/audio_controller.h"
#include "services/extension_method.h"

namespace UI::Panels {

void FinishFailPanel::Awake() {
    if (engine::Button* b = retryButton.Get()) {
        b->onClick.Subscribe(this, &FinishFailPanel::Retry);
        ExtensionMethod::PlayButtonClickSound(*b);
    }
    if (engine::Button* b = passButton.Get()) {
        b->onClick.Subscribe(this, &FinishFailPanel::Pass);
        ExtensionMethod::PlayButtonClickSound(*b);
    }
}

void FinishFailPanel::OnDestroy() {
    if (engine::Button* b = retryButton.Get())
        b->onClick.Unsubscribe(this, &FinishFailPanel::Retry);
    if (engine::Button* b = passButton.Get()) b->onClick.Unsubscribe(this, &FinishFailPanel::Pass);
}

void FinishFailPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    if (AudioController* audio = AudioController::Instance()) audio->RequestAudio(AudioType::Fail);
}

void FinishFailPanel::Retry() {
    if (Game::GameManager* gm = gameManager.Get()) gm->ReturnMenu();
}

void FinishFailPanel::Pass() {
    // Checked before anything else: with no manager to open the menu, the level is not skipped
    // either.
    if (!gameManager) return;
    // A second tap before the menu opens would skip a second level.
    if (engine::CanvasGroup* group = canvasGroup()) {
        if (!group->interactable) return;
        // The group's flag serves as the latch: the first tap clears it and the next one returns
        // above, before SkipLevel. A panel without a group has no such latch.
        group->interactable = false;
    }
    if (GameplayController* battle = gameplayController.Get()) battle->SkipLevel();
    // Two frames later, in real time: the skipped level's callback runs first.
    engine::tween::DelayedCall(
        2.0f * engine::Time::deltaTime(),
        [gm = gameManager] {
            // Works on its own copy of the reference, not on the panel, and tests it again because
            // the manager may be gone when the delay ends.
            if (gm) gm->ReturnMenu();
        },
        true);
    engine::AnalyticsService().DesignEvent("FailRewarded");
}

}  // namespace UI::Panels
