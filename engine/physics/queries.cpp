/*
 * Answers sphere and ray queries from the broad phase's proxies. Each query collects candidates
 * from the grid, drops those that the layer mask or trigger choice excludes, and runs the exact
 * shape test on the rest. Candidates arrive in no useful order, so results are ordered by serial,
 * or by distance and then serial, to make the answer independent of the grid. The proxies are
 * taken as they are, so the caller brings them up to date first.
 */
#include "engine/physics/queries.h"

#include <algorithm>

#include "engine/physics/broad_phase.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine::physics {

namespace {

// Whether a query with this mask and trigger choice looks at a proxy, from its flags alone. A
// layer outside 0..31 is in no mask.
bool QueryTakes(uint32_t info, LayerMask mask, bool hitTriggers) {
    // The valid bit is tested first, as the layer bits mean nothing without it. Layer 3 with mask
    // value 8 passes: 8 >> 3 is 1.
    if ((info & kInfoLayerValid) == 0 || (mask.value >> (info & kInfoLayer) & 1u) == 0)
        return false;
    return hitTriggers || (info & kInfoTrigger) == 0;
}

bool EarlierMade(const Collider* a, const Collider* b) { return a->serial() < b->serial(); }

// Every collider whose shape meets the sphere, to `take`, in no particular order.
template <typename Take>
void ForEachInSphere(BroadPhase& broad, const glm::vec3& center, float radius, LayerMask mask,
                     bool hitTriggers, Take&& take) {
    WorldShape sphere;
    sphere.kind = ShapeKind::Sphere;
    sphere.a = sphere.b = center;
    sphere.radius = radius;
    broad.ForEachCandidate(center - glm::vec3(radius), center + glm::vec3(radius), [&](uint32_t i) {
        // Flags are checked before the proxy is touched, so excluded candidates cost no shape
        // data.
        if (!QueryTakes(broad.queryFlags(i), mask, hitTriggers)) return;
        const Proxy& p = broad.proxy(i);
        bool meets;
        if (p.shape.kind == ShapeKind::Sphere) {
            // What narrow::Overlap works out for two spheres, in the same order.
            const float r = sphere.radius + p.shape.radius + 0.0f;
            const glm::vec3 d = sphere.a - p.shape.a;
            // Comparing squares avoids a root, and touching counts: radii 1 and 2 at distance 3
            // give 9 <= 9.
            meets = glm::dot(d, d) <= r * r;
        } else {
            meets = narrow::Overlap(sphere, p.shape, 0.0f);
        }
        if (meets) take(p.collider);
    });
}

}  // namespace

void OverlapSphere(BroadPhase& broad, const glm::vec3& center, float radius,
                   std::vector<Collider*>& results, LayerMask mask, bool hitTriggers) {
    results.clear();
    // Written this way round so that NaN is refused along with negative radii. Radius 0 is allowed
    // and tests a point.
    if (!(radius >= 0.0f)) return;
    ForEachInSphere(broad, center, radius, mask, hitTriggers,
                    [&](Collider* c) { results.push_back(c); });
    std::sort(results.begin(), results.end(), EarlierMade);
}

int OverlapSphereNonAlloc(BroadPhase& broad, const glm::vec3& center, float radius,
                          std::span<Collider*> results, LayerMask mask, bool hitTriggers) {
    if (!(radius >= 0.0f) || results.empty()) return 0;
    size_t count = 0;
    ForEachInSphere(broad, center, radius, mask, hitTriggers, [&](Collider* c) {
        // Keep the earliest-made ones when there are more than fit.
        if (count < results.size()) {
            // The filled part is a heap with the latest-made collider at the front, the one to
            // give up first.
            results[count++] = c;
            std::push_heap(results.begin(), results.begin() + static_cast<std::ptrdiff_t>(count),
                           EarlierMade);
        } else if (c->serial() < results[0]->serial()) {
            // Moves the latest-made collider to the last slot, where the new one replaces it. With
            // room for two and serials 5, 3, 4 arriving, 4 pushes out 5.
            std::pop_heap(results.begin(), results.end(), EarlierMade);
            results[count - 1] = c;
            std::push_heap(results.begin(), results.end(), EarlierMade);
        }
    });
    // Heap order is not sorted order, so the kept colliders still need sorting.
    std::sort(results.begin(), results.begin() + static_cast<std::ptrdiff_t>(count), EarlierMade);
    return static_cast<int>(count);
}

void CastRay(BroadPhase& broad, const Ray& ray, float maxDistance, LayerMask mask, bool hitTriggers,
             bool all, std::vector<RaycastHit>& out) {
    out.clear();
    const glm::vec3 o = ray.origin;
    const float len = glm::length(ray.direction);
    // A zero or NaN direction cannot be normalised, and a negative or NaN distance reaches
    // nothing. Infinity passes as no limit.
    if (broad.empty() || !(len > 0.0f) || !(maxDistance >= 0.0f)) return;
    // With a unit direction, hit distances are world units whatever length the caller gave.
    const glm::vec3 u = ray.direction / len;
    RaycastHit best;
    bool found = false;
    auto test = [&](uint32_t i) {
        if (!QueryTakes(broad.queryFlags(i), mask, hitTriggers)) return;
        const Proxy& p = broad.proxy(i);
        const auto hit = narrow::RayCast(o, u, p.shape);
        if (!hit || hit->distance > maxDistance) return;
        RaycastHit h{p.collider, o + u * hit->distance, hit->normal, hit->distance};
        if (all) {
            out.push_back(h);
        } else if (!found || h.distance < best.distance ||
                   (h.distance == best.distance && EarlierMade(h.collider, best.collider))) {
            // At equal distance the earlier-made collider wins, so the result does not depend on
            // the order of the walk.
            best = h;
            found = true;
        }
    };
    // The second callback lets the walk end once the best hit is no farther than the distance it
    // is handed. When all hits are wanted it never ends the walk early.
    broad.WalkRay(o, u, maxDistance, test,
                  [&](float leave) { return !all && found && best.distance <= leave; });
    if (all) {
        std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) {
            return x.distance != y.distance ? x.distance < y.distance
                                            : EarlierMade(x.collider, y.collider);
        });
    } else if (found) {
        out.push_back(best);
    }
}

}  // namespace engine::physics
