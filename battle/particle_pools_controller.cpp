#include "battle/particle_pools_controller.h"

#include "battle/battle_assets.h"
#include "battle/battle_context.h"
#include "engine/core/game_object.h"

void ParticlePoolsController::Start() {
    const Game::GameSettings& settings = BattleContext::Settings(battleContext.Get());
    if (!settings.turretsData) return;
    for (const TurretData& row : settings.turretsData->gunTurrets) {
        ParticlePool& pool = gameObject().AddComponent<ParticlePool>();
        pool.poolParent = &transform();
        pool.poolObject = BattleAssets::Particle(row.explosionParticle);
        pool.poolSize = explosionPoolSize;
        pool.warmer = warmer;
        // Set up now rather than at its own first frame, so that a hit in the very next
        // physics step already has its pool (and the warmer makes its pre-fill in the order the
        // pools came).
        pool.SetUp();
        bulletExplosionPools.emplace_back(&pool);
    }
}

void ParticlePoolsController::PlayBulletExplosion(int level, const glm::vec3& position,
                                                  const glm::quat& rotation,
                                                  float scaleMultiplier) {
    if (level < 0 || level >= static_cast<int>(bulletExplosionPools.size())) return;
    if (ParticlePool* pool = bulletExplosionPools[static_cast<size_t>(level)].Get()) {
        pool->PlayParticle(position, rotation, scaleMultiplier, nullptr);
    }
}

void ParticlePoolsController::PlayZombieHit(const glm::vec3& position, const glm::quat& rotation,
                                            float scaleMultiplier) const {
    if (ParticlePool* pool = zombieHitPool.Get()) {
        pool->PlayParticle(position, rotation, scaleMultiplier, nullptr);
    }
}
