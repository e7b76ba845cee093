#include "battle/zombie_animation_controller.h"

void ZombieAnimationController::Awake() {
    // Sizes the animator's trigger list now, so that a zombie's first death in the middle of a
    // battle does not allocate.
    if (animator) {
        animator->SetTrigger(Die);
        animator->ResetTrigger(Die);
    }
}

void ZombieAnimationController::AnimateDeath() const {
    if (animator) animator->SetTrigger(Die);
}

void ZombieAnimationController::PauseAnimator(float duration) {
    if (!animator) return;
    animator->speed = 0.0f;
    // A second pause replaces the first, so an earlier one cannot restart the animation early.
    _resume.Kill();
    engine::Ref<engine::Animator> target = animator;
    _resume = engine::tween::DelayedCall(duration, [target] {
        if (engine::Animator* a = target.Get()) a->speed = 1.0f;
    });
}
