#pragma once
// PhysicsWorld: the colliders and rigid bodies of the game, the trigger contacts between them and
// the sphere and ray queries the game asks. The frame loop calls Step once per frame (after input,
// before Update); the contacts that began or ended in that step are delivered to TriggerListener
// components right there. engine::Physics() is the world in force.
//
// Queries read the placement of the colliders as of the last Step (or SyncTransforms). A collider
// that was enabled (or made) since then is seen by the next query where it stands at that query,
// one that was disabled or destroyed is not seen any more, and one whose shape was changed from
// code (Collider::MarkChanged) is seen with its new shape; others moved by hand show after
// SyncTransforms or the next Step. Results come in creation order of the colliders, so the same
// scene gives the same answers.
//
// Its parts, each with one job, are internal to engine/physics: the broad phase's grid
// (broad_phase.h), the crowd's pairs (crowd_pairs.h), the contacts and their delivery
// (contacts.h) and the queries (queries.h); docs/contacts.md describes them.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/layers.h"
#include "engine/physics/ray.h"
#include "engine/physics/world_shape.h"

namespace engine {

class Collider;
class FrameCache;
class Rigidbody;
class Transform;
class TriggerListener;
namespace physics {
class BroadPhase;
class Contacts;
class CrowdPairs;
}  // namespace physics

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    // Kept for the quality presets. There is no contact solver, so it changes nothing yet.
    int defaultSolverIterations = 6;
    // Two shapes closer than this already count as touching for trigger contacts.
    float defaultContactOffset = 0.01f;
    // Rigid bodies move in this many equal parts per step (1 or more); more parts follow a
    // curved (gravity) path more closely.
    int substeps = 1;
    // Sweep the colliders of moving rigid bodies along their motion in the step, so that fast
    // ones do not pass through thin things unseen.
    bool continuousDetection = true;
    bool queriesHitTriggers = true;
    bool reportTriggerStay = false;
    // Broad-phase cell edge; 0 picks one from the colliders' sizes at each refresh. The grid
    // grows its cells when the colliders spread too far for this edge.
    float cellSize = 0.0f;
};

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    Transform& transform() const;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    PhysicsSettings settings;

    // Moves rigid bodies by dt seconds, finds the trigger contacts and delivers the changes.
    void Step(float dt);
    // Re-reads every collider's placement now, for queries made after moving things by hand.
    void SyncTransforms();

    // Colliders whose shape meets the sphere, on a layer of the mask.
    std::vector<Collider*> OverlapSphere(
        const glm::vec3& center, float radius, LayerMask mask = LayerMask::All(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into the caller's vector (cleared first); allocates nothing once it has grown.
    int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                      LayerMask mask = LayerMask::All(),
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Fills up to results.size() entries (the first in creation order) and returns how many.
    int OverlapSphereNonAlloc(
        const glm::vec3& center, float radius, std::span<Collider*> results,
        LayerMask mask = LayerMask::All(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The nearest hit along the ray within maxDistance (unlimited by default). A ray that starts
    // inside a shape hits it at distance 0 with the normal facing back along the ray.
    std::optional<RaycastHit> Raycast(
        const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
        LayerMask mask = LayerMask::DefaultRaycastLayers(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::optional<RaycastHit> Raycast(
        const glm::vec3& origin, const glm::vec3& direction,
        float maxDistance = std::numeric_limits<float>::infinity(),
        LayerMask mask = LayerMask::DefaultRaycastLayers(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(Ray(origin, direction), maxDistance, mask, triggers);
    }
    // Every hit along the ray, nearest first (ties in creation order), into `hits` (cleared).
    int RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits,
                   float maxDistance = std::numeric_limits<float>::infinity(),
                   LayerMask mask = LayerMask::DefaultRaycastLayers(),
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Layer matrix for trigger contacts (queries ignore it). All pairs meet by default.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // Two colliders that both sit on entry-only layers hear only that their contact began: no
    // stay, no exit, and no contact record while they touch. Whether such a pair touched at the
    // step before is worked out again from where the two stood then, so a dense crowd on such a
    // layer keeps nothing per pair. Everything else about the contact is as usual (the layer
    // matrix, a trigger needed, the order of callbacks). A pair that a layer change moves into or
    // out of this kind of contact begins afresh in its new kind.
    void SetEntryOnlyLayer(int layer, bool entryOnly = true);
    bool IsEntryOnlyLayer(int layer) const;

    // Calls listener.OnTriggersDelivered() once the callbacks of the step being delivered are
    // done (at once when no step is delivering). Each call asks for one more call; a listener
    // asks once a step and keeps track of that itself. A listener destroyed before then cancels.
    void AfterDelivery(TriggerListener& listener);
    void CancelAfterDelivery(const TriggerListener& listener);

    // Live contacts (pairs touching after the last step) and how many began in it. Pairs on
    // entry-only layers are not live contacts; the last step's count of them touching is apart.
    int contactCount() const;
    int lastStepEntryOnlyTouchCount() const;
    int lastStepBeginCount() const;
    int lastStepEndCount() const;
    size_t colliderCount() const { return _colliders.size(); }
    uint64_t stepCount() const { return _stepCount; }

    // Used by Collider and Rigidbody.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Activate(Collider& collider);    // enabled on an active object
    void Deactivate(Collider& collider);  // disabled, deactivated or destroyed
    void ShapeChanged(Collider& collider);
    // The next query re-reads every collider's placement.
    void MarkDirty() { _dirty = true; }
    uint64_t bodyGeneration() const { return _bodyGeneration; }

private:
    enum class RefreshMode { Static = 0, Swept = 1 };
    void Refresh(RefreshMode mode);
    void EnsureFresh() {
        if (_dirty) {
            Refresh(RefreshMode::Static);
        } else if (!_added.empty()) {
            AddPending();
        }
    }
    void AddPending();
    void AddProxy(Collider& c, bool stepping, bool sweep, float pad);
    void HideProxy(const Collider& c);
    void IntegrateBodies(float dt);
    void FindPairs();
    float Margin() const { return std::max(settings.defaultContactOffset, 0.0f); }
    bool HitsTriggers(QueryTriggerInteraction q) const;

    std::vector<Collider*> _colliders;
    std::vector<Collider*> _live;   // enabled on active objects, in no particular order
    std::vector<Collider*> _added;  // enabled or reshaped since the last refresh, no proxy yet
    std::vector<Rigidbody*> _bodies;
    uint32_t _nextSerial = 1;
    uint64_t _bodyGeneration = 1;
    uint64_t _stepCount = 0;
    bool _dirty = true;
    std::unique_ptr<FrameCache> _frames;
    std::unique_ptr<physics::BroadPhase> _broad;
    std::unique_ptr<physics::CrowdPairs> _crowd;
    std::unique_ptr<physics::Contacts> _contacts;
    std::vector<RaycastHit> _scratchHits;
};

// The world in force: the one set with SetPhysics. A collider, body or query with none in force
// is a wiring mistake and stops with a message; there is no default world to leak into.
PhysicsWorld& Physics();
// The world in force, or null.
PhysicsWorld* PhysicsInForce();
// Makes `world` the one in force (null: none). Colliders join the world in force when they are
// made.
void SetPhysics(PhysicsWorld* world);

}  // namespace engine
