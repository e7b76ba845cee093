/*
 * Runs a pooled bullet from shot to return. Shoot arms it, and a hit on the enemy layer or the end
 * of its lifetime leads to Deinitialize, which switches it off and hands it back to its level's
 * pool. The _isShot flag guards each stage, so one shot ends once.
 */
#include "battle/bullet_controller.h"

#include <algorithm>

#include "battle/battle_context.h"
#include "battle/bullet_pools_controller.h"
#include "battle/health_controller.h"
#include "battle/particle_pools_controller.h"
#include "battle/rotation_math.h"
#include "engine/core/time.h"

void BulletController::Awake() { _transform = &transform(); }

void BulletController::Update() {
    if (!_isShot) return;
    _shotTimer += engine::Time::deltaTime();
    if (_shotTimer > kLifeTime) Deinitialize();
}

void BulletController::Shoot(const glm::vec3& startPosition, const glm::vec3& targetDirection,
                             engine::LayerMask enemyLayer, float damage, float moveSpeed,
                             int level) {
    // Covers a shot fired before Awake has run.
    if (!_transform) _transform = &transform();
    _enemyLayer = enemyLayer;
    _damage = damage;
    _moveSpeed = moveSpeed;
    _level = level;
    _shotTimer = 0.0f;
    _transform->SetPosition(startPosition);
    _transform->SetRotation(rotation_math::LookRotation(targetDirection, _transform->up()));
    // The direction's length does not affect speed: (0, 0, 10) at speed 5 gives (0, 0, 5). A zero
    // direction gives a bullet at rest instead of a division by zero.
    const float length = glm::length(targetDirection);
    if (rigidbody) {
        rigidbody->velocity =
            length > 0.0f ? targetDirection / length * moveSpeed : glm::vec3(0.0f);
    }
    _isShot = true;
    if (collider) collider->SetEnabled(true);
    if (bullet) bullet->SetActive(true);
}

void BulletController::OnTriggerEnter(engine::Collider& other) {
    // One bullet damages one enemy, even when it meets two in the same step.
    if (!_isShot) return;
    if (!_enemyLayer.Contains(other.gameObject().layer())) return;
    if (auto* health = other.gameObject().GetComponent<HealthController>()) {
        // Worked out before the damage is applied, while the old health is still known: 30 damage
        // to an enemy with 10 health counts as 10.
        const float dealt = std::min(_damage, std::max(health->health(), 0.0f));
        health->GetDamage(_damage);
        if (battleContext) battleContext->OnDamageDealt.Raise(shooter, dealt);
    }
    if (ParticlePoolsController* particles =
            Reach(battleContext, &BattleContext::particlePoolsController)) {
        const engine::Transform& shown = bullet ? bullet->transform() : *_transform;
        particles->PlayBulletExplosion(_level, shown.position(), shown.rotation(), 1.0f);
    }
    Deinitialize();
}

void BulletController::Deinitialize() {
    // A second call does nothing, so the bullet is not sent to the pool twice.
    if (!_isShot) return;
    _isShot = false;
    _shotTimer = 0.0f;
    if (collider) collider->SetEnabled(false);
    if (rigidbody) rigidbody->velocity = glm::vec3(0.0f);
    if (bullet) bullet->SetActive(false);
    BulletPoolsController* holder = Reach(battleContext, &BattleContext::bulletPoolsController);
    if (BulletPool* pool = holder ? holder->GetPool(_level) : nullptr) {
        pool->SendToPool(this, true);
    }
}
