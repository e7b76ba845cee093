#pragma once
// WorldFrame: a transform's full local-to-world placement (a linear part for rotation and scale,
// a position, and the world rotation and lossy scale that colliders read). Colliders work out
// their pose from their parent's frame; FrameCache keeps the parents' frames for one pass of the
// physics world, so a pool of bullets under one parent walks that parent's chain once, not once
// per bullet. Internal to engine/physics.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"

namespace engine {

class Transform;

struct WorldFrame {
    glm::mat3 linear{1.0f};
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

WorldFrame ComputeWorldFrame(const Transform& transform);
// The pose of a transform whose parent stands at `parent`.
WorldPose PoseUnder(const WorldFrame& parent, const Transform& transform);

class FrameCache {
public:
    // Forgets every frame: call whenever transforms may have changed since the last use.
    void Reset();
    WorldFrame Of(const Transform& transform);
    // The world pose of the transform, its parent's frame taken from the cache.
    WorldPose PoseOf(const Transform& transform);

private:
    static constexpr uint32_t kSlots = 256;
    struct Slot {
        const Transform* key = nullptr;
        uint32_t stamp = 0;
        WorldFrame frame;
    };
    Slot _slots[kSlots];
    uint32_t _stamp = 1;
};

}  // namespace engine
