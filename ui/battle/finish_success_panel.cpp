/*
 * Runs the show of the success screen: confetti, emoji and sound start together, and the reward
 * pop-up opens once the panel's own animation reports back. Pass returns to the menu without
 * touching the reward.
 */
#include "ui/battle/finish_success_panel.h"

#include "core/game_manager.h"
#include "services/audio_controller.h"
#include "services/extension_method.h"

namespace UI::Panels {

void FinishSuccessPanel::Awake() {
    if (engine::Button* b = passButton.Get()) {
        b->onClick.Subscribe(this, &FinishSuccessPanel::Pass);
        ExtensionMethod::PlayButtonClickSound(*b);
    }
}

void FinishSuccessPanel::OnDestroy() {
    if (engine::Button* b = passButton.Get())
        b->onClick.Unsubscribe(this, &FinishSuccessPanel::Pass);
}

void FinishSuccessPanel::Pass() {
    if (Game::GameManager* gm = gameManager.Get()) gm->ReturnMenu();
}

void FinishSuccessPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    if (engine::ParticleSystem* p = confettiLeft.Get()) p->Play();
    if (engine::ParticleSystem* p = confettiRight.Get()) p->Play();
    if (engine::Animator* a = emoji.Get()) a->Play("Emoji", 0, 0.0f);
    // Copied so that the callback holds the reference itself and not the panel, then tested when
    // it runs, since the pop-up may be gone by then.
    engine::Ref<RewardMultiplier> multiplier = rewardMultiplier;
    auto open = [multiplier] {
        if (multiplier) multiplier->AnimateOpen();
    };
    if (PanelAnimator* animator = panelAnimator.Get()) {
        animator->AnimatePanelOpen(open);
    } else {
        // With no animator there is nothing to wait for, so the pop-up opens at once.
        open();
    }
    if (AudioController* audio = AudioController::Instance())
        audio->RequestAudio(AudioType::Success);
}

}  // namespace UI::Panels
