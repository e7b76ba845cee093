#pragma once
// BoxCollider: an oriented box around a local centre; size is the full edge length on each local
// axis, scaled by the object's lossy scale.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

protected:
    WorldShape ShapeAt(const WorldPose& pose) const override;
};

}  // namespace engine
