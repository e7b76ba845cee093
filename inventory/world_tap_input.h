#pragma once
// WorldTapInput: hands taps on the battlefield to what was tapped. When the first touch goes down
// away from the UI, a ray from the game camera finds the colliders under it: a turret standing on
// a board slot is picked up (its card starts dragging), otherwise the nearest board slot hears
// the tap (a locked one buys itself). Where the ray meets a slot, the slot decides (its own
// turret is picked up), even through another turret's capsule: a grown blade reaches over its
// neighbours and must not swallow the taps meant for them. One lives in the gameplay panel and
// listens only while the panel's canvas groups let rays through (the battle screen is shown).
#include <glm/glm.hpp>

#include "battle/battle_context.h"
#include "engine/core/component.h"

class WorldTapInput : public engine::Component {
public:
    // The battle whose camera the taps go through; wired by the panel builder.
    engine::Ref<BattleContext> battleContext;

    void Update() override;
    // The same, for a tap at a screen point (also used by tests and tools).
    bool TapAt(glm::vec2 screenPoint) const;
};
