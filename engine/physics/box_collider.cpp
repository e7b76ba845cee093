/*
 * Places the box in the world: its centre is scaled, rotated, then moved.
 */
#include "engine/physics/box_collider.h"

namespace engine {

WorldShape BoxCollider::ShapeAt(const WorldPose& pose) const {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.a = s.b = pose.position + pose.rotation * (pose.scale * center);
    s.axes[0] = pose.rotation * glm::vec3(1, 0, 0);
    s.axes[1] = pose.rotation * glm::vec3(0, 1, 0);
    s.axes[2] = pose.rotation * glm::vec3(0, 0, 1);
    // abs keeps half-sizes non-negative under mirroring: size 2, scale -3 gives 3.
    s.halfSize = glm::abs(size * pose.scale) * 0.5f;
    return s;
}

}  // namespace engine
