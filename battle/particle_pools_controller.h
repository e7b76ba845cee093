#pragma once
// ParticlePoolsController: plays the battle's particles: one bullet-impact pool per gun level
// (made before the first frame from the gun table) and the zombie-hit pool.
#include <vector>
#include "battle/battle_context.h"

#include <glm/gtc/quaternion.hpp>

#include "battle/particle_pool.h"
#include "engine/core/component.h"

class ParticlePoolsController : public engine::Component {
public:
    // The battle's shared objects; set by the battlefield builder or the template that made it.
    engine::Ref<BattleContext> battleContext;
    std::vector<engine::Ref<ParticlePool>> bulletExplosionPools;
    engine::Ref<ParticlePool> zombieHitPool;
    // Pre-fill of each impact pool made here (0 as a new pool has; the battlefield asks for more).
    int explosionPoolSize = 0;
    // Makes the impact pools' pre-fills a slice a frame when set.
    engine::Ref<PoolWarmer> warmer;

    void Start() override;

    void PlayBulletExplosion(int level, const glm::vec3& position, const glm::quat& rotation,
                             float scaleMultiplier);
    void PlayZombieHit(const glm::vec3& position, const glm::quat& rotation,
                       float scaleMultiplier) const;
};
