#pragma once
// ZombieAnimationController: the zombie model's animation triggers (death) and the short freeze
// of a hit.
#include "engine/core/component.h"
#include "engine/render/animator.h"
#include "engine/tween/tween.h"

class ZombieAnimationController : public engine::Component {
public:
    static inline const int Die = engine::Animator::StringToHash("Die");

    engine::Ref<engine::Animator> animator;

    void Awake() override;
    void AnimateDeath() const;
    // Stops the animation for `duration` seconds of game time.
    void PauseAnimator(float duration);
    void OnDestroy() override { _resume.Kill(); }

private:
    engine::Tween _resume;
};
