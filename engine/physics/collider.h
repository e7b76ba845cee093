#pragma once
// Collider: the base of the shapes that take part in trigger contacts and queries. It belongs to
// the physics world that was in force when it was made (engine::Physics()). A collider that is
// disabled, or whose object is inactive, takes part in nothing.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/physics/bounds.h"
#include "engine/physics/world_shape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
class Transform;

// Local-to-world placement of a transform: world position, rotation and the product of scales
// along the chain (the lossy scale).
struct WorldPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};
WorldPose ComputeWorldPose(const Transform& transform);

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // Reports contacts instead of being solid; contacts need at least one trigger in the pair.
    bool isTrigger = false;

    // The Rigidbody on this object or the nearest parent that has one; null when none.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape as it stands now.
    Bounds bounds() const { return ComputeWorldShape().bounds(); }
    // The shape placed by the transform as it stands now (position, rotation, lossy scale).
    WorldShape ComputeWorldShape() const;

    // Creation order; the order of query results and trigger callbacks.
    uint32_t serial() const { return _serial; }
    PhysicsWorld* physicsWorld() const { return _world; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Call after changing a shape parameter from code that must be seen by the next query
    // without waiting for the next step.
    void MarkChanged();
    // The shape placed by a pose of this collider's transform.
    virtual WorldShape ShapeAt(const WorldPose& pose) const = 0;

private:
    friend class PhysicsWorld;
    PhysicsWorld* _world = nullptr;
    uint32_t _serial = 0;
    int _registryIndex = -1;
    int _liveIndex = -1;   // in the world's list of enabled colliders
    int _proxyIndex = -1;  // in the world's broad phase, while its proxy there is this one's
    // In the world's record of entry-only proxies at the last step, while the record there is
    // this one's.
    uint32_t _entryIndex = 0xffffffffu;
    // Attached body lookup, cached; redone when bodies come or go or the parent changes.
    mutable const void* _bodyCacheParent = nullptr;
    mutable uint64_t _bodyCacheGeneration = 0;
    mutable Rigidbody* _bodyCache = nullptr;
};

}  // namespace engine
