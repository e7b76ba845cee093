#pragma once
// Turret: the visible model of one turret type and level, made from the row's template: the part
// that turns or spins, the muzzle, the point bullets leave from, the level label and the animator.
#include "battle/floating_text.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/render/animator.h"

class Turret : public engine::Component {
public:
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Transform> muzzle;
    // Its forward axis is the firing direction.
    engine::Ref<engine::Transform> firePoint;
    engine::Ref<FloatingText> levelText;
    engine::Ref<engine::Animator> animator;
};
