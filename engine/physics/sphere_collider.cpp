/*
 * Places a sphere in the world from its object's pose.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float MaxAbs(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }
}  // namespace

WorldShape SphereCollider::ShapeAt(const WorldPose& pose) const {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.a = s.b = pose.position + pose.rotation * (pose.scale * center);
    // Absolute values keep mirrored scales positive: radius 0.5 under scale (-3, 1, 2) gives 1.5.
    s.radius = std::abs(radius) * MaxAbs(pose.scale);
    return s;
}

}  // namespace engine
