#pragma once
// ZombieController: one pooled zombie's life. Taken from its pool it climbs the tower wall in hops,
// steps aside from neighbours, recoils when hit, and either dies (paying gold, then sinking away)
// or reaches the roof; either way it goes back to the pool of its level exactly once per life.
// Battle end recalls every zombie out of its pool.
#include <cstdint>
#include "battle/battle_context.h"

#include <glm/glm.hpp>

#include "core/zombies_data.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/trigger_listener.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"

class HealthController;
class ZombieAnimationController;

class ZombieController final : public engine::Component, public engine::TriggerListener {
public:
    // The battle's shared objects; set by the battlefield builder or the template that made it.
    engine::Ref<BattleContext> battleContext;
    // Colliders on this layer make zombies step aside (zombies themselves sit on it).
    static constexpr int kStepAsideLayer = 15;
    static constexpr float kStepAsideDistance = 0.75f;
    static constexpr float kSpawnSpread = 2.8f;
    static constexpr float kModelHeight = 0.65f;

    engine::Ref<engine::Transform> zombie;
    engine::Ref<HealthController> healthController;
    engine::Ref<ZombieAnimationController> animationController;
    engine::Ref<engine::Collider> collider;
    // In the template only `level` matters; Initialize copies the row of that level.
    ZombieData zombieData;

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggersDelivered() override;

    void Initialize();
    void Deinitialize();

    void StartWalking();
    void StopWalking();
    void StartWalkingHorizontal(const glm::vec3& moveVector);

    void OnGetDamage();
    void OnDeath();
    void OnGameplayFinished(bool success);
    void RotateOnRoof();

    bool isAlive() const { return _isAlive; }
    bool isWalking() const { return _isWalking; }
    // True between Initialize and the end of that life (death, roof or recall).
    bool isInPlay() const { return _inPlay; }
    uint32_t life() const { return _life; }

private:
    void ReturnToPool();
    void KillMotion();
    // The side-step the neighbours met in this step ask for, made once after the step's
    // callbacks; anything else that moves the zombie makes it first, so the order holds.
    void TakePendingSideStep();
    void StepAside(const glm::vec3& shift);

    bool _isAlive = false;
    bool _isWalking = false;
    // Stands for the per-life subscriptions to the zombie's own health events and to
    // GameplayFinished: the listeners stay installed for the object's whole existence (so a take
    // allocates nothing) and act only while this is set.
    bool _inPlay = false;
    bool _listening = false;
    uint32_t _life = 0;
    engine::Tween _walkTween;
    engine::Tween _moveTween;
    engine::Tween _turnTween;
    engine::Tween _recoverTween;
    engine::Tween _sideStepMove;  // the first move of the last side-step made
    glm::vec3 _sideStep{0.0f};
    glm::vec3 _pendingShift{0.0f};
    engine::PhysicsWorld* _pendingWorld = nullptr;  // while a side-step waits in it
    engine::Transform* _transform = nullptr;
};
