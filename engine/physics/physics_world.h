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

    // Live contacts (pairs touching after the last step) and how many began in it. Pairs on
    // entry-only layers are not live contacts; the last step's count of them touching is apart.
    int contactCount() const { return static_cast<int>(_contacts.size()); }
    int lastStepEntryOnlyTouchCount() const { return _lastEntryOnlyTouches; }
    int lastStepBeginCount() const { return _lastBegins; }
    int lastStepEndCount() const { return _lastEnds; }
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

    struct Proxy;
    struct Contact {
        uint64_t key = 0;  // the two serials, lower one in the high half
        Collider* a = nullptr;
        Collider* b = nullptr;
        float toi = 0.0f;     // when in the step the pair first met, 0..1; worked out for begins
        uint32_t proxyA = 0;  // in the step that found it
        uint32_t proxyB = 0;
        bool entryOnly = false;  // both on entry-only layers: kept in no contact list
    };

private:
    // The part of a proxy that the broad phase and queries read for every candidate.
    struct Hot {
        glm::vec3 lo;
        uint32_t info;  // see kInfo* in the .cpp
        glm::vec3 hi;
        uint32_t cellLo;  // lowest cell, 10 bits per axis
    };
    // A proxy's box listed in one grid cell, so that a walk over a cell reads one run of memory.
    struct Entry {
        glm::vec3 lo;
        uint32_t proxy;
        glm::vec3 hi;
        uint32_t cellLo;
    };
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
    void BuildGrid();
    uint32_t CellOf(float v, int axis) const;
    void IntegrateBodies(float dt);
    void FindPairs();
    void SortByKey(std::vector<Contact>& contacts);
    void TestPair(uint32_t i, uint32_t j);  // their boxes meet
    bool TouchedAtLastStep(const Proxy& p, const Proxy& q) const;
    struct Crowd;
    void CrowdPair(const Crowd& ci, const Crowd& cj, uint32_t i, uint32_t j);
    void FindCrowdPairs(float margin);
    void RememberEntryOnly();
    float TimeOfImpact(const Contact& k) const;
    void Deliver();
    bool HitsTriggers(QueryTriggerInteraction q) const;
    uint32_t NextStamp();
    template <typename Visit>
    void ForEachCandidate(const glm::vec3& lo, const glm::vec3& hi, Visit&& visit);
    void CastRay(const Ray& ray, float maxDistance, LayerMask mask, bool hitTriggers, bool all,
                 std::vector<RaycastHit>& out);
    void EraseContactsOf(const Collider& collider);

    std::vector<Collider*> _colliders;
    std::vector<Collider*> _live;  // enabled on active objects, in no particular order
    std::vector<Rigidbody*> _bodies;
    uint32_t _nextSerial = 1;
    uint64_t _bodyGeneration = 1;
    uint64_t _stepCount = 0;
    bool _dirty = true;
    bool _delivering = false;
    uint32_t _ignoreMatrix[32] = {};
    std::unique_ptr<FrameCache> _frames;

    // Broad phase: the live colliders' proxies in a dense grid over the box around them all,
    // filled by counting sort. _proxies and _hot run in parallel.
    std::vector<Proxy> _proxies;
    std::vector<Hot> _hot;
    std::vector<uint32_t> _cellStart;  // per cell, into _entries; one more at the end
    std::vector<Entry> _entries;       // cell by cell, each cell by its boxes' low x
    std::vector<uint32_t> _large;      // proxies too big for the grid, tested against everything
    std::vector<uint32_t> _extras;     // added since the grid was built, tested against everything
    std::vector<Collider*> _added;     // enabled or reshaped since then, proxies not yet made
    std::vector<uint32_t> _stamp;      // per proxy, so that a ray visits each once
    uint32_t _stampValue = 0;
    float _cellSize = 1.0f;
    float _invCellSize = 1.0f;
    int32_t _dims[3] = {1, 1, 1};
    glm::vec3 _allMin{0.0f};
    glm::vec3 _allMax{0.0f};

    // Proxies on entry-only layers as the step before saw them, in the order of that step; a
    // collider's _entryIndex points at its own. A sphere that did not sweep keeps its centre and
    // radius here; any other shape also keeps an entry in _previousShapes.
    struct Previous {
        glm::vec3 lo;  // the box the pair search saw
        glm::vec3 hi;
        glm::vec3 center;
        float radius;
        uint32_t serial;
        uint32_t info;
        uint32_t shape;  // into _previousShapes, or kNoShape
    };
    struct PreviousShape {
        WorldShape shape;
        glm::vec3 motion;
    };
    // Per proxy: for a trigger sphere on an entry-only layer that does not sweep (a crowd member),
    // what its pairs with others like it are tested on, in one run of memory.
    struct Crowd {
        glm::vec3 center;
        float radius;
        glm::vec3 before;  // at the last step, when `state` says so
        float beforeRadius;
        glm::vec3 beforeLo;
        glm::vec3 beforeHi;
        const void* object;
        uint32_t serial;
        uint16_t layer;
        uint16_t state;  // kBefore* in the .cpp
    };
    std::vector<Crowd> _crowd;
    // The crowd members of the step in a grid of their own, one cell per member (at its centre)
    // and cells at least a contact's reach wide, so that only neighbouring cells pair up. Filled
    // by counting sort; the boxes and spheres run cell by cell.
    struct CrowdBox {
        glm::vec3 lo;
        uint32_t proxy;
        glm::vec3 hi;
        uint32_t cell;
    };
    std::vector<CrowdBox> _crowdBoxes;
    std::vector<CrowdBox> _crowdSorted;
    std::vector<glm::vec4> _crowdSpheres;  // centre and radius, in _crowdSorted's order
    std::vector<Crowd> _crowdRecords;      // the same order
    std::vector<uint32_t> _crowdHits;      // candidates whose spheres meet, of one member
    std::vector<uint32_t> _crowdCellStart;
    std::vector<Previous> _previous;
    std::vector<PreviousShape> _previousShapes;
    uint32_t _previousIgnore[32] = {};
    float _previousMargin = 0.0f;
    uint32_t _entryOnlyMask = 0;
    uint32_t _entryCount = 0;  // entry-only proxies of the step being made
    // Entry-only pairs whose begin was dropped in the last delivery (one side switched off by an
    // earlier callback): they never touched, whatever their shapes said.
    std::vector<uint64_t> _unbegun;
    std::vector<Contact> _entered;
    int _lastEntryOnlyTouches = 0;

    // Contacts, sorted by pair key.
    std::vector<Contact> _contacts;
    std::vector<Contact> _found;
    std::vector<Contact> _begins;
    std::vector<Contact> _ends;
    std::vector<Contact> _stays;
    std::vector<Contact> _sortScratch;
    std::vector<uint32_t> _radixCounts;
    std::vector<RaycastHit> _scratchHits;
    int _lastBegins = 0;
    int _lastEnds = 0;
};

// The world in force: the one set with SetPhysics, or a default instance.
PhysicsWorld& Physics();
// Makes `world` the one in force (null goes back to the default). Colliders join the world in
// force when they are made.
void SetPhysics(PhysicsWorld* world);

}  // namespace engine
