#pragma once
// TurretAttackController: a turret's fighting while it stands on a board slot. A gun searches for
// the nearest zombie in range (once a second, or at once when it has no target), turns its body at
// up to 500° a second and fires pooled bullets at its attack speed. A blade spins, kills every
// zombie its capsule touches and, at levels with the skill, grows and spins faster every 5 s.
#include <vector>
#include "battle/battle_context.h"

#include "engine/core/component.h"
#include "engine/core/trigger_listener.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"

class TurretController;
class ZombieController;

class TurretAttackController : public engine::Component, public engine::TriggerListener {
public:
    // The battle's shared objects; set by the battlefield builder or the template that made it.
    engine::Ref<BattleContext> battleContext;
    static constexpr float kSearchInterval = 1.0f;
    static constexpr float kTurnSpeed = 500.0f;  // degrees per second
    static constexpr float kSkillInterval = 5.0f;
    static constexpr float kBladeDamage = 100000.0f;

    engine::LayerMask enemyLayer;
    float bladeSpeed = 500.0f;
    engine::Ref<TurretController> turretController;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The nearest zombie in range, ties kept in the order the physics query lists them.
    ZombieController* SearchTarget();
    // The blade's grow-and-spin moment.
    void Scale();

    ZombieController* target() const;
    float searchTimer() const { return _searchTimer; }
    float bulletTimer() const { return _bulletTimer; }
    float scaleTimer() const { return _scaleTimer; }
    engine::ParticleSystem* muzzleParticle() const { return _muzzleParticle.Get(); }
    long shots() const { return _shots; }

private:
    void UpdateGun(float dt);
    void UpdateBlade(float dt);
    void Aim(float dt);
    void Fire();

    float _searchTimer = 0.0f;
    float _bulletTimer = 0.0f;
    float _scaleTimer = 0.0f;
    engine::Ref<ZombieController> _targetEnemy;
    engine::Ref<engine::ParticleSystem> _muzzleParticle;
    std::vector<engine::Collider*> _found;
    // The blade's kill radius before upgrades.
    float _bladeRadius = 0.0f;
    long _shots = 0;
};
