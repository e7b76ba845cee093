#include "battle/zombie_collision_handler.h"

#include "battle/zombie_controller.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"

void ZombieCollisionHandler::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().layer() != engine::Layers::NameToLayer("TowerRoofDetector")) return;
    if (ZombieController* z = zombieController.Get()) z->RotateOnRoof();
}
