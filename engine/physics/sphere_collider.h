#pragma once
// SphereCollider: a ball around a local centre. The radius grows with the largest axis of the
// object's lossy scale.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

protected:
    WorldShape ShapeAt(const WorldPose& pose) const override;
};

}  // namespace engine
