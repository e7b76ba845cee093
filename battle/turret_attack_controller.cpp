/*
 * Runs a placed turret's combat each frame, as a gun or as a blade depending on its data row. A
 * gun's frame goes from searching to turning to firing: the found target steers the body, and a
 * shot takes a bullet from the pool for the turret's level. A blade's frame updates its reach,
 * runs the skill timer and spins the body, while its damage comes separately through trigger
 * contacts. Upgrade factors are read from the battle context at each use, so base values stay
 * unscaled. Shots and cuts are both reported through the context's events.
 */
#include "battle/turret_attack_controller.h"

#include <algorithm>

#include "battle/battle_assets.h"
#include "battle/battle_context.h"
#include "battle/bound_calculator.h"
#include "battle/bullet_pools_controller.h"
#include "battle/health_controller.h"
#include "battle/rotation_math.h"
#include "battle/turret.h"
#include "battle/turret_animation_controller.h"
#include "battle/turret_controller.h"
#include "battle/zombie_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"

namespace {

// Null when the controller is gone or has no model, so each caller checks before using the result.
Turret* ModelOf(const TurretAttackController& attack) {
    TurretController* controller = attack.turretController.Get();
    return controller ? controller->turret.Get() : nullptr;
}

}  // namespace

// Needs the controller's row and model to be set already: without a model it returns early,
// leaving a gun without a muzzle effect and a blade with radius 0, which UpdateBlade takes as not
// measured.
void TurretAttackController::Start() {
    if (!turretController) turretController = GetComponent<TurretController>();
    TurretController* controller = turretController.Get();
    Turret* model = ModelOf(*this);
    if (!controller || !model) return;
    _found.reserve(256);
    if (controller->turretData.type == TurretType::Gun) {
        auto prefab = BattleAssets::Particle(controller->turretData.muzzleParticle);
        if (prefab && model->firePoint) {
            _muzzleParticle =
                gameObject().scene().world().Instantiate(prefab, model->firePoint.Get());
            if (_muzzleParticle) _muzzleParticle->Stop();
        }
    } else if (controller->collider && model->body) {
        const engine::Bounds bounds = BoundCalculator::GetBounds(model->body->gameObject());
        // Kept without the upgrade, because UpdateBlade multiplies it again each frame and a
        // stored bonus would compound. With extents.x of 2 the base is 2.2, and a reach factor of
        // 1.5 gives the collider 3.3.
        _bladeRadius = 1.1f * bounds.extents.x;
        controller->collider->radius =
            BattleContext::Upgrades(battleContext.Get()).BladeReach(_bladeRadius);
    }
}

// Cancels the pending slow-down that Scale tags with this id.
void TurretAttackController::OnDestroy() { engine::tween::Kill(Id()); }

ZombieController* TurretAttackController::target() const { return _targetEnemy.Get(); }

void TurretAttackController::Update() {
    TurretController* controller = turretController.Get();
    if (!controller || !controller->IsPlacedOnSlot()) return;
    const float dt = engine::Time::deltaTime();
    if (controller->turretData.type == TurretType::Blade) {
        UpdateBlade(dt);
    } else {
        UpdateGun(dt);
    }
}

void TurretAttackController::UpdateBlade(float dt) {
    const TurretUpgrades upgrades = BattleContext::Upgrades(battleContext.Get());
    // The battle's upgrades may have changed since this blade was placed.
    if (turretController->collider && _bladeRadius > 0.0f)
        turretController->collider->radius = upgrades.BladeReach(_bladeRadius);
    if (turretController->turretData.hasScaleSkill) {
        _scaleTimer += dt;
        // Even at the largest cooldown bonus, a factor of 4, the interval is 5 / 4 = 1.25 s,
        // longer than the one second Scale takes, so timed skills do not overlap.
        if (_scaleTimer > upgrades.SkillInterval(kSkillInterval)) {
            _scaleTimer = 0.0f;
            Scale();
        }
    }
    Turret* model = ModelOf(*this);
    if (!model || !model->body) return;
    engine::Transform& body = *model->body;
    body.RotateAround(body.position(), body.up(), -(dt * bladeSpeed));
}

// Growth lasts 0.2 s, the shrink runs from 0.7 s to 1.0 s, and the doubled spin ends at 0.8 s.
// Halving undoes the doubling whatever the base speed was. With a skill power of 2 the peak size
// is 1 + 0.5 × 2 = 2.
void TurretAttackController::Scale() {
    bladeSpeed *= 2.0f;
    engine::Transform& t = turretController ? turretController->transform() : transform();
    const float grown = BattleContext::Upgrades(battleContext.Get()).SkillScale(1.5f);
    engine::tween::LocalScale(t, grown, 0.2f).SetEase(engine::Ease::OutBack);
    engine::Ref<TurretAttackController> self(this);
    engine::tween::DelayedCall(0.8f, [self] {
        if (TurretAttackController* a = self.Get()) a->bladeSpeed *= 0.5f;
    }).SetTarget(Id());
    engine::tween::LocalScale(t, 1.0f, 0.3f).SetDelay(0.7f).SetEase(engine::Ease::OutSine);
}

void TurretAttackController::OnTriggerEnter(engine::Collider& other) {
    TurretController* controller = turretController.Get();
    if (!controller || controller->turretData.type != TurretType::Blade) return;
    if (!enemyLayer.Contains(other.gameObject().layer())) return;
    auto* health = other.gameObject().GetComponent<HealthController>();
    if (!health || health->IsDead()) return;
    // What the cut takes counts, as a bullet's does: a blade that kills has dealt that damage.
    const float dealt = std::min(kBladeDamage, std::max(health->health(), 0.0f));
    // The dealt amount is taken before this call, from the health still left: a zombie with 30
    // health counts as 30, not 100000. It is credited to the controller's object id, the same id
    // Fire gives a bullet as its shooter.
    health->GetDamage(kBladeDamage);
    if (BattleContext* context = battleContext.Get()) {
        context->OnDamageDealt.Raise(controller->gameObject().Id(), dealt);
        context->OnTurretAttack.Raise(TurretType::Blade, controller->turretData.level);
    }
}

void TurretAttackController::UpdateGun(float dt) {
    const TurretUpgrades upgrades = BattleContext::Upgrades(battleContext.Get());
    _searchTimer += dt;
    _bulletTimer += dt;
    // Without a target this searches every frame; with one, the timer decides, and a search may
    // switch to a nearer zombie or clear the target when none is in range.
    if (!_targetEnemy || _searchTimer >= upgrades.SearchInterval(kSearchInterval)) {
        _searchTimer = 0.0f;
        _targetEnemy = SearchTarget();
    }
    Aim(dt);
    const float attackSpeed = upgrades.AttackSpeed(turretController->turretData.stats.attackSpeed);
    // The timer also runs while there is no target, so a new target can be shot at once if the
    // interval has passed. An attack speed of 2 means more than 0.5 s between shots, and the zero
    // check guards the division.
    if (_targetEnemy && attackSpeed > 0.0f && _bulletTimer > 1.0f / attackSpeed) {
        _bulletTimer = 0.0f;
        Fire();
    }
}

ZombieController* TurretAttackController::SearchTarget() {
    const glm::vec3 origin = transform().position();
    const float range = BattleContext::Upgrades(battleContext.Get())
                            .Range(turretController->turretData.stats.attackRange);
    engine::Physics().OverlapSphere(origin, range, _found, enemyLayer,
                                    engine::QueryTriggerInteraction::Collide);
    ZombieController* best = nullptr;
    float bestDistance = 0.0f;
    for (engine::Collider* c : _found) {
        auto* zombie = c->gameObject().GetComponent<ZombieController>();
        if (!zombie) continue;
        // Measured to the collider's transform, not its surface, so a large zombie overlapping the
        // sphere's edge can be chosen with its centre outside the range.
        const float d = glm::distance(origin, c->transform().position());
        if (!best || d < bestDistance) {
            best = zombie;
            bestDistance = d;
        }
    }
    return best;
}

void TurretAttackController::Aim(float dt) {
    Turret* model = ModelOf(*this);
    if (!model || !model->body) return;
    engine::Transform& body = *model->body;
    glm::vec2 d(0.0f, -1.0f);
    if (ZombieController* zombie = _targetEnemy.Get()) {
        const glm::vec3 delta = zombie->transform().position() - body.position();
        d = glm::vec2(delta.x, delta.y);
    }
    if (glm::length(d) <= 0.0001f) return;
    // The body's forward axis points away from the target: a zombie straight above gives forward
    // −Y. The default direction used without a target gives +Y, so an idle gun turns back to that
    // pose.
    const glm::quat wanted = rotation_math::LookRotation(glm::vec3(-d.x, -d.y, 0.0f), body.up());
    const float turnSpeed = BattleContext::Upgrades(battleContext.Get()).TurnSpeed(kTurnSpeed);
    // At 500° a second, a frame of 0.02 s turns the body by at most 10°.
    body.SetLocalRotation(
        rotation_math::RotateTowards(body.localRotation(), wanted, turnSpeed * dt));
}

// Expects a live controller, which Update has checked. The shot count and the attack event depend
// on getting a bullet; the muzzle effect and the animation play either way.
void TurretAttackController::Fire() {
    TurretController& controller = *turretController;
    Turret* model = controller.turret.Get();
    const int level = controller.turretData.level;
    BulletPoolsController* holder = Reach(battleContext, &BattleContext::bulletPoolsController);
    BulletPool* pool = holder ? holder->GetPool(level) : nullptr;
    engine::Transform* firePoint =
        model && model->firePoint ? model->firePoint.Get() : &transform();
    if (pool) {
        if (BulletController* bullet = pool->GetObjectFromPool()) {
            const TurretStats& stats = controller.turretData.stats;
            const TurretUpgrades upgrades = BattleContext::Upgrades(battleContext.Get());
            bullet->shooter = controller.gameObject().Id();
            bullet->Shoot(firePoint->position(), firePoint->forward(), enemyLayer,
                          upgrades.Damage(stats.attackDamage),
                          upgrades.BulletSpeed(stats.bulletSpeed), level);
            ++_shots;
            if (BattleContext* context = battleContext.Get())
                context->OnTurretAttack.Raise(TurretType::Gun, level);
        }
    }
    if (engine::ParticleSystem* muzzle = _muzzleParticle.Get()) {
        muzzle->transform().SetPosition(firePoint->position());
        muzzle->transform().SetRotation(
            rotation_math::LookRotation(firePoint->forward(), firePoint->up()));
        muzzle->Play();
    }
    if (controller.animationController) controller.animationController->PlayAttack();
}
