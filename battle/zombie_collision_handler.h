#pragma once
// ZombieCollisionHandler: notices the roof's detector and stands the zombie up on the roof.
#include "engine/core/component.h"
#include "engine/core/trigger_listener.h"

class ZombieController;

class ZombieCollisionHandler : public engine::Component, public engine::TriggerListener {
public:
    engine::Ref<ZombieController> zombieController;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // Looked up by name once: every zombie meets every other in a crowd, and each meeting asks.
    int _roofLayer = -1;
};
