/*
 * Reaches the animator through the turret controller at each attack, so it holds no reference to
 * the model itself.
 */
#pragma once
// TurretAnimationController: the turret model's attack trigger.
#include "engine/core/component.h"
#include "engine/render/animator.h"

class TurretController;

class TurretAnimationController : public engine::Component {
public:
    static inline const int Attack = engine::Animator::StringToHash("Attack");

    engine::Ref<TurretController> turretController;

    void PlayAttack() const;
};
