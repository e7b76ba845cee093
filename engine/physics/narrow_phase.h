#pragma once
// Exact shape tests behind the physics world: overlaps (with a contact margin), swept overlaps
// for moving bodies, point distances and ray hits. Internal to engine/physics.
#include <optional>

#include <glm/glm.hpp>

#include "engine/physics/world_shape.h"

namespace engine::narrow {

float PointSegmentDistSq(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);
float SegmentSegmentDistSq(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                           const glm::vec3& q2);
// Squared distance from a point to a box's volume (0 inside).
float PointBoxDistSq(const glm::vec3& p, const WorldShape& box);
// Squared distance from a segment to a box's volume (0 when they meet).
float SegmentBoxDistSq(const glm::vec3& a, const glm::vec3& b, const WorldShape& box);
// Distance from a point to a shape's surface, negative inside rounded shapes, 0 inside boxes.
float PointShapeDistance(const glm::vec3& p, const WorldShape& shape);

// The two shapes meet, or are closer than margin.
bool Overlap(const WorldShape& a, const WorldShape& b, float margin);
// `a` moved by `motion` during the step and stands at its end position now; true when it met `b`
// somewhere on the way. toi: the fraction of the step at which they first met.
bool SweptOverlap(const WorldShape& a, const glm::vec3& motion, const WorldShape& b, float margin,
                  float& toi);
// The same answer without working out when they met (the costly part for a hit).
bool SweptMeets(const WorldShape& a, const glm::vec3& motion, const WorldShape& b, float margin);

struct RayShapeHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};
// A ray from `o` along the unit direction `u` against shape `s`. A ray starting inside hits at 0
// with the normal against it.
std::optional<RayShapeHit> RayCast(const glm::vec3& o, const glm::vec3& u, const WorldShape& s);

}  // namespace engine::narrow
