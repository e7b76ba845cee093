#pragma once
// InventoryContext: what the bench, the board slots and merges reach without holding each other:
// the turret template every restored, bought or merged turret is made from, and the gameplay
// panel that loose cards live under. The gameplay panel builder fills it; tests fill it directly.
#include "battle/turret_controller.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

struct InventoryContext {
    engine::Prefab<TurretController> turretPrefab;
    engine::Ref<engine::Transform> gameplayPanel;

    static InventoryContext& Current();
};
