#pragma once
// ParticlePool: pooled particle effects (bullet impacts, zombie hits, muzzle flashes). Idle copies
// are stopped but stay active; PlayParticle shows one at a place and takes it back by itself after
// 4 seconds of real time.
#include <glm/gtc/quaternion.hpp>

#include "battle/generic_pool.h"
#include "engine/render/particle_system.h"

class ParticlePool : public GenericPool<engine::ParticleSystem> {
public:
    static constexpr float kPlayTime = 4.0f;

    // Skips copies destroyed while idle; a fresh copy (stack ran dry) is returned unplayed.
    engine::ParticleSystem* GetObjectFromPool() override;
    // A copy that no longer exists changes nothing; with reset the copy's local placement and
    // scale go back to the template's.
    void SendToPool(engine::ParticleSystem* obj, bool resetTransform) override;
    // Shows a copy at position (plus the template's own local offset) with the rotation, its
    // scale multiplied, under parent (or the pool's parent), and returns it in 4 s of real time.
    engine::ParticleSystem* PlayParticle(const glm::vec3& position, const glm::quat& rotation,
                                         float scaleMultiplier,
                                         engine::Transform* parent = nullptr);

protected:
    bool ParksInactive() const override { return false; }
    void Park(engine::ParticleSystem& copy) override { copy.Stop(); }
};
