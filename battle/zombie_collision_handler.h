#pragma once
// ZombieCollisionHandler: notices the roof's detector and stands the zombie up on the roof.
#include "engine/core/component.h"
#include "engine/physics/trigger_listener.h"

class ZombieController;

class ZombieCollisionHandler : public engine::Component, public engine::TriggerListener {
public:
    engine::Ref<ZombieController> zombieController;

    void OnTriggerEnter(engine::Collider& other) override;
};
