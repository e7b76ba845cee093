#pragma once
// BulletController: a pooled bullet. A gun takes it from the bullet pool of its level and shoots
// it; it flies straight, damages the first enemy it touches, bursts into that level's impact
// particle and goes back to its pool, or goes back after 3 seconds in flight.
#include "battle/battle_context.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/trigger_listener.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"

class BulletController : public engine::Component, public engine::TriggerListener {
public:
    // The battle's shared objects; set by the battlefield builder or the template that made it.
    engine::Ref<BattleContext> battleContext;
    static constexpr float kLifeTime = 3.0f;

    engine::Ref<engine::GameObject> bullet;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Collider> collider;
    // The turret's object that fired it, for the battle's damage counts.
    engine::ObjectId shooter;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Shoot(const glm::vec3& startPosition, const glm::vec3& targetDirection,
               engine::LayerMask enemyLayer, float damage, float moveSpeed, int level);
    // Ends the flight and hands the bullet back to the pool of the level that fired it; does
    // nothing when the bullet is not in flight.
    void Deinitialize();

    bool isShot() const { return _isShot; }
    float shotTimer() const { return _shotTimer; }
    int level() const { return _level; }
    float damage() const { return _damage; }

private:
    engine::LayerMask _enemyLayer;
    float _damage = 0.0f;
    float _moveSpeed = 0.0f;
    bool _isShot = false;
    float _shotTimer = 0.0f;
    engine::Transform* _transform = nullptr;
    int _level = 0;
};
