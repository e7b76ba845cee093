#pragma once
// CapsuleCollider: a cylinder with round ends along one local axis. `height` is the full length
// including the caps; the axis scales with that axis of the lossy scale, the radius with the
// larger of the other two.
#include "engine/physics/collider.h"

namespace engine {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::Y;

protected:
    WorldShape ShapeAt(const WorldPose& pose) const override;
};

}  // namespace engine
