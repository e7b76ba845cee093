/*
 * Compares each trigger entry with a layer cached in Awake and hands matches to RotateOnRoof,
 * which turns the zombie and can schedule its pool return.
 */
#include "battle/zombie_collision_handler.h"

#include "battle/zombie_controller.h"
#include "content/layers.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"

void ZombieCollisionHandler::Awake() { _roofLayer = Content::Layers::TowerRoofDetector; }

void ZombieCollisionHandler::OnTriggerEnter(engine::Collider& other) {
    if (_roofLayer < 0 || other.gameObject().layer() != _roofLayer) return;
    if (ZombieController* z = zombieController.Get()) z->RotateOnRoof();
}
