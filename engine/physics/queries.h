#pragma once
// The questions the game asks of the physics world's proxies: which colliders a sphere meets and
// what a ray hits, each in creation order of the colliders (ties of a ray by it), so the same
// scene gives the same answers. Queries read the proxies as the broad phase holds them; the
// layer matrix does not apply. Internal to engine/physics.
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/layers.h"
#include "engine/physics/ray.h"

namespace engine {
class Collider;
struct RaycastHit;
}  // namespace engine

namespace engine::physics {

class BroadPhase;

// Into `results` (cleared first).
void OverlapSphere(BroadPhase& broad, const glm::vec3& center, float radius,
                   std::vector<Collider*>& results, LayerMask mask, bool hitTriggers);
// Up to results.size() entries, the first in creation order; returns how many.
int OverlapSphereNonAlloc(BroadPhase& broad, const glm::vec3& center, float radius,
                          std::span<Collider*> results, LayerMask mask, bool hitTriggers);
// The nearest hit, or with `all` every hit nearest first, into `out` (cleared first).
void CastRay(BroadPhase& broad, const Ray& ray, float maxDistance, LayerMask mask, bool hitTriggers,
             bool all, std::vector<RaycastHit>& out);

}  // namespace engine::physics
