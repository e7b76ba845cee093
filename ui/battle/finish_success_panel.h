#pragma once
// FinishSuccessPanel: the screen after a won battle: confetti, a happy face, its parts popping in
// one after another and then the reward multiplier pop-up, with the success sound. Its pass
// button (and the pop-up's own buttons) lead back to the menu.
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "retention/reward_multiplier.h"
#include "ui/animation/panel_animator.h"
#include "ui/widgets/ui_panel.h"

namespace UI::Panels {

class FinishSuccessPanel : public UIPanel {
public:
    engine::Ref<engine::ParticleSystem> confettiLeft;
    engine::Ref<engine::ParticleSystem> confettiRight;
    // Plays its state "Emoji" from the start on every show.
    engine::Ref<engine::Animator> emoji;
    engine::Ref<engine::Button> passButton;
    engine::Ref<RewardMultiplier> rewardMultiplier;
    engine::Ref<PanelAnimator> panelAnimator;

    void Awake() override;
    void OnDestroy() override;

    void Pass();

protected:
    void OnShowPanel() override;
};

// Builds the success screen under the screens' canvas, with its reward multiplier pop-up on the
// given sectors and swing.
FinishSuccessPanel& BuildFinishSuccessPanel(engine::Transform& canvas,
                                            const RewardMultiplierTuning& multipliers);

}  // namespace UI::Panels
