/*
 * Places a capsule in the world as a core segment a..b plus a radius, worked out from a given
 * pose.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

WorldShape CapsuleCollider::ShapeAt(const WorldPose& pose) const {
    const int axis = std::clamp(static_cast<int>(direction), 0, 2);
    const glm::vec3 scale = glm::abs(pose.scale);
    float radiusScale = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (i != axis) radiusScale = std::max(radiusScale, scale[i]);
    }
    glm::vec3 unit(0.0f);
    unit[axis] = 1.0f;
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    const glm::vec3 c = pose.position + pose.rotation * (pose.scale * center);
    s.radius = std::abs(radius) * radiusScale;
    // The caps take one radius off each end: height 2 and radius 0.5 at scale 1 leave half = 0.5.
    // A height below the diameter gives 0, so a and b coincide and the shape is a ball.
    const float half = std::max(std::abs(height) * scale[axis] * 0.5f - s.radius, 0.0f);
    const glm::vec3 dir = pose.rotation * unit;
    s.a = c - dir * half;
    s.b = c + dir * half;
    return s;
}

}  // namespace engine
