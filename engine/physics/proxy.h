#pragma once
// What the parts of the physics world share about the colliders of one pass: a proxy per live
// collider (its shape and motion as the pass read them, its flags), the pair records found from
// proxies, and the small tests every part makes the same way. Internal to engine/physics.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/narrow_phase.h"
#include "engine/physics/world_shape.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace engine::physics {

struct Proxy {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    WorldShape shape;
    glm::vec3 motion{0.0f};
    uint32_t serial = 0;
    int layer = 0;
    uint32_t previous = 0xffffffffu;  // its record of the last step (Contacts), when it has one
};

// The part of a proxy that the broad phase and queries read for every candidate.
struct Hot {
    glm::vec3 lo;
    uint32_t info;  // kInfo* below
    glm::vec3 hi;
    uint32_t cellLo;  // lowest grid cell, 10 bits per axis
};

// A pair that touches in a step.
struct Contact {
    uint64_t key = 0;  // the two serials, lower one in the high half
    Collider* a = nullptr;
    Collider* b = nullptr;
    float toi = 0.0f;     // when in the step the pair first met, 0..1; worked out for begins
    uint32_t proxyA = 0;  // in the step that found it
    uint32_t proxyB = 0;
    bool entryOnly = false;  // both on entry-only layers: kept in no contact list
};

constexpr uint32_t kInfoLayer = 31u;  // the layer, when it is one of the 32
constexpr uint32_t kInfoLayerValid = 1u << 5;
constexpr uint32_t kInfoTrigger = 1u << 6;
constexpr uint32_t kInfoMoving = 1u << 7;
constexpr uint32_t kInfoLarge = 1u << 8;
constexpr uint32_t kInfoExtra = 1u << 9;  // added after the grid was built
constexpr uint32_t kInfoDead = 1u << 10;  // its collider was disabled or destroyed since
constexpr uint32_t kInfoEntryOnly = 1u << 11;
constexpr uint32_t kInfoCrowd = 1u << 12;  // a crowd member (CrowdPairs)
constexpr uint32_t kNone = 0xffffffffu;

inline bool BoxesMeet(const glm::vec3& alo, const glm::vec3& ahi, const glm::vec3& blo,
                      const glm::vec3& bhi) {
    return alo.x <= bhi.x && blo.x <= ahi.x && alo.y <= bhi.y && blo.y <= ahi.y && alo.z <= bhi.z &&
           blo.z <= ahi.z;
}

inline uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
}

// The trigger test of a pair whose boxes met, `a` the earlier made: a swept test when either
// moved in the step, with the sphere (if one is) as the moving side.
inline bool Meets(const WorldShape& a, const glm::vec3& aMotion, const WorldShape& b,
                  const glm::vec3& bMotion, bool moving, float margin) {
    if (!moving) return narrow::Overlap(a, b, margin);
    if (a.kind == ShapeKind::Sphere || b.kind != ShapeKind::Sphere)
        return narrow::SweptMeets(a, aMotion - bMotion, b, margin);
    return narrow::SweptMeets(b, bMotion - aMotion, a, margin);
}

// Room to spare when a buffer must grow, so that a battle that spreads a little wider later does
// not allocate again.
template <typename T>
void Reserve(std::vector<T>& v, size_t n) {
    if (n > v.capacity()) v.reserve(n + n / 2);
}

}  // namespace engine::physics
