/*
 * Answers the zombie's health events with a particle and, on a hit, a 0.1 s swap of the renderer's
 * material and a shake of the model. The original material must be known before the first swap, so
 * both Start and OnGetDamage ask TakeOriginalMaterial for it, and the first call wins. A delayed
 * call puts it back.
 */
#include "battle/zombie_effects_controller.h"

#include "battle/battle_assets.h"
#include "battle/battle_context.h"
#include "battle/health_controller.h"
#include "battle/particle_pools_controller.h"
#include "battle/zombie_controller.h"
#include "engine/core/game_object.h"

// Subscribed when created rather than before the first frame: a zombie can be hit by the physics
// step of its very first frame, before its Start has run, and must flash then too.
void ZombieEffectsController::Awake() {
    if (!zombieController) zombieController = GetComponentInParent<ZombieController>(true);
    ZombieController* z = zombieController.Get();
    HealthController* health = z ? z->healthController.Get() : nullptr;
    // Nothing is subscribed if the zombie's healthController is still empty here, so it must be
    // set beforehand or filled by ZombieController::Awake first.
    if (!health) return;
    health->OnGetDamage.Subscribe(this, &ZombieEffectsController::OnGetDamage);
    health->OnDeath.Subscribe(this, &ZombieEffectsController::OnDeath);
    _listening = true;
}

void ZombieEffectsController::Start() { TakeOriginalMaterial(); }

void ZombieEffectsController::OnDestroy() {
    _restore.Kill();
    if (!_listening) return;
    _listening = false;
    ZombieController* z = zombieController.Get();
    if (HealthController* health = z ? z->healthController.Get() : nullptr) {
        health->OnGetDamage.Unsubscribe(this, &ZombieEffectsController::OnGetDamage);
        health->OnDeath.Unsubscribe(this, &ZombieEffectsController::OnDeath);
    }
}

void ZombieEffectsController::TakeOriginalMaterial() {
    if (_hasOriginal) return;
    _hasOriginal = true;
    if (ZombieController* z = zombieController.Get()) {
        // The material named in the zombie's data comes first, and the renderer's own is the
        // fallback. The data holds the level's row once ZombieController::Initialize has run.
        _originalMaterial = BattleAssets::Material(z->zombieData.material);
    }
    if (!_originalMaterial && renderer) _originalMaterial = renderer->sharedMaterial();
    if (renderer) renderer->SetSharedMaterial(_originalMaterial);
}

void ZombieEffectsController::PlayHitParticle() {
    ParticlePoolsController* particles =
        Reach(battleContext, &BattleContext::particlePoolsController);
    if (!particles) return;
    const engine::Transform& t = transform();
    particles->PlayZombieHit(t.position() + t.up(), t.rotation(), 1.0f);
}

void ZombieEffectsController::OnGetDamage() {
    TakeOriginalMaterial();
    PlayHitParticle();
    if (renderer && hitMaterial) renderer->SetSharedMaterial(hitMaterial);
    ZombieController* z = zombieController.Get();
    if (z && z->zombie) engine::tween::ShakeScale(*z->zombie, 0.2f, 0.4f, 10, 90.0f, true);
    // A new hit restarts the flash: with hits at 0 s and 0.08 s the material returns at 0.18 s, as
    // the first restore no longer cuts the second flash short.
    _restore.Kill();
    engine::Ref<ZombieEffectsController> self(this);
    _restore = engine::tween::DelayedCall(0.1f, [self] {
        ZombieEffectsController* e = self.Get();
        if (e && e->renderer) e->renderer->SetSharedMaterial(e->_originalMaterial);
    });
}

void ZombieEffectsController::OnDeath() { PlayHitParticle(); }
