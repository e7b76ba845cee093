/*
 * Runs a step in a fixed order: bodies move, the enabled colliders are read into fresh proxies,
 * touching pairs are found from those proxies, and the contacts are delivered. Queries read the
 * same proxies and bring them up to date first, by a full rebuild when _dirty is set or by
 * appending the colliders waiting in _added. The registries are unordered vectors whose entries
 * know their own index, so removal swaps in the last entry, and creation order is carried by
 * serial numbers instead. SetPhysics has to name a world before Physics() is called.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/physics/broad_phase.h"
#include "engine/physics/collider.h"
#include "engine/physics/contacts.h"
#include "engine/physics/crowd_pairs.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_frame.h"

namespace engine {

using physics::Hot;
using physics::kInfoCrowd;
using physics::kInfoEntryOnly;
using physics::kInfoLayerValid;
using physics::kInfoMoving;
using physics::kInfoTrigger;
using physics::Proxy;

namespace {
// Returned by reference, so that SetPhysics and the destructor can assign the pointer through it.
PhysicsWorld*& Current() {
    static PhysicsWorld* current = nullptr;
    return current;
}
}  // namespace

Transform& RaycastHit::transform() const { return collider->transform(); }

PhysicsWorld::PhysicsWorld()
    : _frames(std::make_unique<FrameCache>()),
      _broad(std::make_unique<physics::BroadPhase>()),
      _crowd(std::make_unique<physics::CrowdPairs>()),
      _contacts(std::make_unique<physics::Contacts>()) {
    _colliders.reserve(1024);
    _live.reserve(1024);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders and bodies are not owned here and may outlive the world, so their pointers back to
    // it are cleared.
    for (Collider* c : _colliders) {
        c->_world = nullptr;
        c->_liveIndex = -1;
    }
    for (Rigidbody* b : _bodies) b->_world = nullptr;
    if (Current() == this) Current() = nullptr;
}

PhysicsWorld& Physics() {
    PhysicsWorld* w = Current();
    GAME_ASSERT(w,
                "a collider, body or physics query with no physics world in force (an "
                "engine::Engine installs one; a test wires its own with SetPhysics)");
    return *w;
}

PhysicsWorld* PhysicsInForce() { return Current(); }

void SetPhysics(PhysicsWorld* world) { Current() = world; }

void PhysicsWorld::Register(Collider& c) {
    // Serials grow with each registration. Removal shuffles _colliders, so the serial, not the
    // position, tells which collider was made first.
    c._serial = _nextSerial++;
    c._registryIndex = static_cast<int>(_colliders.size());
    _colliders.push_back(&c);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c._registryIndex < 0) return;
    const auto index = static_cast<size_t>(c._registryIndex);
    // The last entry fills the gap: taking index 1 out of four moves the one at 3 to 1. When c is
    // itself the last, these lines write it onto itself, which is why its own index becomes -1
    // afterwards and not before.
    _colliders[index] = _colliders.back();
    _colliders[index]->_registryIndex = static_cast<int>(index);
    _colliders.pop_back();
    c._registryIndex = -1;
    Deactivate(c);
    // A collider can wait here more than once, for instance after an enable and a reshape, and
    // std::erase drops every copy. One left behind would dangle once the collider is destroyed,
    // and AddPending would read it.
    std::erase(_added, &c);
    c._world = nullptr;
    _contacts->EraseContactsOf(c);
}

void PhysicsWorld::Activate(Collider& c) {
    // A collider that is already live is not listed a second time, but it is queued either way;
    // AddPending skips it if its proxy is still held.
    if (c._liveIndex < 0) {
        c._liveIndex = static_cast<int>(_live.size());
        _live.push_back(&c);
    }
    _added.push_back(&c);
}

void PhysicsWorld::Deactivate(Collider& c) {
    // Hiding the proxy takes the collider out of queries without a rebuild. Its entry in _added
    // may stay, because AddPending passes over colliders that are not enabled.
    HideProxy(c);
    if (c._liveIndex < 0) return;
    const auto index = static_cast<size_t>(c._liveIndex);
    _live[index] = _live.back();
    _live[index]->_liveIndex = static_cast<int>(index);
    _live.pop_back();
    c._liveIndex = -1;
}

void PhysicsWorld::ShapeChanged(Collider& c) {
    // The proxy with the old shape has to go first: AddPending makes a new one only for a collider
    // whose proxy is no longer held.
    HideProxy(c);
    if (c._liveIndex >= 0) _added.push_back(&c);
}

void PhysicsWorld::HideProxy(const Collider& c) {
    // The stored index may date from an earlier pass, so the broad phase confirms that the slot
    // still belongs to this collider before it is hidden.
    if (_broad->Holds(c._proxyIndex, &c)) _broad->Hide(static_cast<uint32_t>(c._proxyIndex));
}

void PhysicsWorld::Register(Rigidbody& b) {
    b._registryIndex = static_cast<int>(_bodies.size());
    _bodies.push_back(&b);
    ++_bodyGeneration;
}

void PhysicsWorld::Unregister(Rigidbody& b) {
    if (b._registryIndex < 0) return;
    const auto index = static_cast<size_t>(b._registryIndex);
    _bodies[index] = _bodies.back();
    _bodies[index]->_registryIndex = static_cast<int>(index);
    _bodies.pop_back();
    b._registryIndex = -1;
    b._world = nullptr;
    // Changes on every registration and removal, so a number read earlier through bodyGeneration()
    // tells whether the set of bodies is still the same.
    ++_bodyGeneration;
    _dirty = true;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    _contacts->IgnoreLayerCollision(a, b, ignore);
}
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return _contacts->GetIgnoreLayerCollision(a, b);
}
void PhysicsWorld::SetEntryOnlyLayer(int layer, bool entryOnly) {
    _contacts->SetEntryOnlyLayer(layer, entryOnly);
}
bool PhysicsWorld::IsEntryOnlyLayer(int layer) const { return _contacts->IsEntryOnlyLayer(layer); }
void PhysicsWorld::AfterDelivery(TriggerListener& listener) { _contacts->AfterDelivery(listener); }
void PhysicsWorld::CancelAfterDelivery(const TriggerListener& listener) {
    _contacts->CancelAfterDelivery(listener);
}

int PhysicsWorld::contactCount() const { return _contacts->contactCount(); }
int PhysicsWorld::lastStepEntryOnlyTouchCount() const {
    return _contacts->lastEntryOnlyTouches() + _crowd->StillTouches();
}
int PhysicsWorld::lastStepBeginCount() const { return _contacts->lastBegins(); }
int PhysicsWorld::lastStepEndCount() const { return _contacts->lastEnds(); }

void PhysicsWorld::Step(float dt) {
    // A strange clock (negative or not a number) moves nothing, but contacts are still found.
    if (!(dt > 0.0f) || !std::isfinite(dt)) dt = 0.0f;
    // Counted before the bodies move: IntegrateBodies stamps displacements with this number, and
    // AddProxy compares against it later in the same step.
    ++_stepCount;
    IntegrateBodies(dt);
    // Has to follow the integration, whose end positions and displacements it reads, and precede
    // FindPairs, which works on the proxies built here.
    Refresh(RefreshMode::Swept);
    FindPairs();
    _contacts->Deliver(settings.reportTriggerStay);
}

void PhysicsWorld::SyncTransforms() { Refresh(RefreshMode::Static); }

void PhysicsWorld::IntegrateBodies(float dt) {
    // Without time no body is stamped for this step, so AddProxy marks no collider as moving.
    if (dt <= 0.0f) return;
    const int parts = std::max(1, settings.substeps);
    const float h = dt / static_cast<float>(parts);
    // Moving a body changes where its parent's chain puts it, not how that chain turns and
    // scales: a world step maps to a local one through the parent's inverse linear part, which
    // bodies sharing a parent (a pool) share.
    _frames->Reset();
    const Transform* lastParent = nullptr;
    glm::mat3 toLocal(1.0f);
    for (Rigidbody* body : _bodies) {
        if (body->isKinematic || !body->isActiveAndEnabled()) continue;
        glm::vec3 moved(0.0f);
        for (int i = 0; i < parts; ++i) {
            // Velocity is updated before it is applied. From rest with gravity -10 and dt 1, one
            // part falls 10, while two parts fall 2.5 + 5 = 7.5, nearer the exact 5.
            if (body->useGravity) body->velocity += settings.gravity * h;
            moved += body->velocity * h;
        }
        // A body that ends where it began gets no stamp and is tested as a still one, though its
        // velocity may have changed.
        if (moved == glm::vec3(0.0f)) continue;
        Transform& t = body->transform();
        if (const Transform* parent = t.parent()) {
            if (parent != lastParent) {
                toLocal = glm::inverse(_frames->Of(*parent).linear);
                lastParent = parent;
            }
            // Under a parent scaled by 2, a world move of 4 becomes a local move of 2.
            t.SetLocalPosition(t.localPosition() + toLocal * moved);
        } else {
            t.SetLocalPosition(t.localPosition() + moved);
        }
        // Kept in world space, like the proxy shapes. The stamp limits it to this step, so bodies
        // that are skipped later need no clearing.
        body->_displacement = moved;
        body->_displacementStep = _stepCount;
    }
}

void PhysicsWorld::AddProxy(Collider& c, bool stepping, bool sweep, float pad) {
    // Its index at the last build, if it had one: an unchanged box keeps its place in the grid.
    const uint32_t index =
        _broad->Append(c._proxyIndex >= 0 ? static_cast<uint32_t>(c._proxyIndex) : physics::kNone);
    c._proxyIndex = static_cast<int>(index);
    Proxy& p = _broad->proxy(index);
    Hot& hot = _broad->hot(index);
    p.collider = &c;
    p.object = &c.gameObject();
    // This is the pose after the bodies have moved; the motion set below leads back from it to the
    // start of the step.
    p.shape = c.ShapeAt(_frames->PoseOf(p.object->transform()));
    bool moving = false;
    if (sweep) {
        Rigidbody* body = c.attachedRigidbody();
        if (body && body->_displacementStep == _stepCount) {
            p.motion = body->_displacement;
            moving = true;
        }
    }
    const Bounds b = p.shape.bounds();
    // Each box grows by half the margin, so two boxes within the full margin of each other meet.
    // With a margin of 0.01, boxes 0.008 apart overlap once each has grown by 0.005.
    hot.lo = b.min() - glm::vec3(pad);
    hot.hi = b.max() + glm::vec3(pad);
    if (moving) {
        // Stretches the box back over the start position. A box at 4..5 that moved by +3 started
        // at 1..2, so it becomes 1..5.
        hot.lo = glm::min(hot.lo, hot.lo - p.motion);
        hot.hi = glm::max(hot.hi, hot.hi - p.motion);
    }
    p.serial = c.serial();
    p.layer = p.object->layer();
    hot.info = (c.isTrigger ? kInfoTrigger : 0u) | (moving ? kInfoMoving : 0u);
    // A layer outside 0..31 would spill into the flag bits, so it is left out and the valid bit
    // stays clear.
    if (p.layer >= 0 && p.layer < 32) hot.info |= static_cast<uint32_t>(p.layer) | kInfoLayerValid;
    hot.cellLo = 0;
    // Appended ahead of the early return below, so that every proxy gets a crowd entry, filled in
    // or not.
    physics::Crowd& crowd = _crowd->Append();
    if (!_contacts->IsEntryOnlyLayer(p.layer)) return;
    hot.info |= kInfoEntryOnly;
    // Looked up before a stepping pass overwrites _entryIndex, which still leads to the record of
    // the step before.
    p.previous = _contacts->PreviousOf(c._entryIndex, p.serial);
    // Where the step's record of it will be (the contacts keep proxy order).
    if (stepping) c._entryIndex = _contacts->TakeEntryIndex();
    // Just still sphere triggers on entry-only layers join the crowd.
    if (c.isTrigger && !moving && p.shape.kind == ShapeKind::Sphere) {
        hot.info |= kInfoCrowd;
        crowd.center = p.shape.a;
        crowd.radius = p.shape.radius;
        crowd.object = p.object;
        crowd.serial = p.serial;
        crowd.layer = static_cast<uint16_t>(p.layer);
        _contacts->DescribeBefore(p.previous, p.layer, crowd);
    }
}

void PhysicsWorld::Refresh(RefreshMode mode) {
    _dirty = false;
    _broad->Clear();
    _crowd->Clear();
    // Every live collider is read again below, so nothing is left pending.
    _added.clear();
    _frames->Reset();
    const bool stepping = mode == RefreshMode::Swept;
    // Must come before the loop, in which AddProxy takes an entry index for each collider on an
    // entry-only layer.
    if (stepping) _contacts->BeginEntries();
    const bool sweep = stepping && settings.continuousDetection;
    const float pad = Margin() * 0.5f;
    // The colliders, their objects, transforms and bodies lie all over the heap: fetch each
    // a few colliders ahead, one hop further every two.
    const size_t n = _live.size();
    Collider* const* live = _live.data();
    for (size_t i = 0; i < n; ++i) {
        if (i + 8 < n) {
            const char* c = reinterpret_cast<const char*>(live[i + 8]);
            __builtin_prefetch(c);
            __builtin_prefetch(c + 64);
        }
        if (i + 4 < n) __builtin_prefetch(&live[i + 4]->gameObject());
        if (i + 2 < n) {
            const Collider* c = live[i + 2];
            __builtin_prefetch(&c->gameObject().transform());
            if (c->_bodyCache) __builtin_prefetch(c->_bodyCache);
        }
        if (live[i]->isActiveAndEnabled()) AddProxy(*live[i], stepping, sweep, pad);
    }
    _broad->Build(settings.cellSize);
}

// Appends the waiting colliders to the existing grid as extras. With 400 proxies the limit is 400
// / 4 + 32 = 132; one more, counting earlier extras, and everything is rebuilt, which also empties
// _added.
void PhysicsWorld::AddPending() {
    // Many changes at once: a rebuild answers the queries that follow faster.
    if (_broad->extraCount() + _added.size() > _broad->size() / 4 + 32) {
        Refresh(RefreshMode::Static);
        return;
    }
    // Objects may have moved since the cache was filled, and a new proxy must show where its
    // collider stands now.
    _frames->Reset();
    const float pad = Margin() * 0.5f;
    for (Collider* c : _added) {
        if (!c->isActiveAndEnabled()) continue;
        // Also catches duplicates: the second entry of a collider finds the proxy that the first
        // one made.
        if (_broad->Holds(c->_proxyIndex, c)) continue;
        AddProxy(*c, false, false, pad);
        // AddProxy has just appended, so the new proxy is the last one.
        _broad->MarkExtra(static_cast<uint32_t>(_broad->size() - 1));
    }
    _added.clear();
}

void PhysicsWorld::FindPairs() {
    physics::Contacts& contacts = *_contacts;
    const physics::BroadPhase& broad = *_broad;
    const float margin = Margin();
    contacts.BeginStep();
    broad.ForEachPair([&](uint32_t i, uint32_t j) { contacts.TestPair(broad, i, j, margin); });
    // Crowd pairs go into the same contacts as the grid pairs, so both searches must lie between
    // BeginStep and EndStep.
    _crowd->Find(broad, margin, contacts);
    contacts.EndStep(broad, margin);
}

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction q) const {
    switch (q) {
        case QueryTriggerInteraction::Ignore:
            return false;
        case QueryTriggerInteraction::Collide:
            return true;
        case QueryTriggerInteraction::UseGlobal:
            break;
    }
    return settings.queriesHitTriggers;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                std::vector<Collider*>& results, LayerMask mask,
                                QueryTriggerInteraction triggers) {
    // May rebuild or extend the proxies, so it has to run before the broad phase is searched.
    EnsureFresh();
    physics::OverlapSphere(*_broad, center, radius, results, mask, HitsTriggers(triggers));
    return static_cast<int>(results.size());
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, mask, triggers);
    return out;
}

int PhysicsWorld::OverlapSphereNonAlloc(const glm::vec3& center, float radius,
                                        std::span<Collider*> results, LayerMask mask,
                                        QueryTriggerInteraction triggers) {
    EnsureFresh();
    return physics::OverlapSphereNonAlloc(*_broad, center, radius, results, mask,
                                          HitsTriggers(triggers));
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                                QueryTriggerInteraction triggers) {
    EnsureFresh();
    // Asked for the nearest hit alone, CastRay leaves at most one entry. The member vector keeps
    // its capacity between calls.
    physics::CastRay(*_broad, ray, maxDistance, mask, HitsTriggers(triggers), false, _scratchHits);
    if (_scratchHits.empty()) return std::nullopt;
    return _scratchHits.front();
}

int PhysicsWorld::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance,
                             LayerMask mask, QueryTriggerInteraction triggers) {
    EnsureFresh();
    physics::CastRay(*_broad, ray, maxDistance, mask, HitsTriggers(triggers), true, hits);
    return static_cast<int>(hits.size());
}

}  // namespace engine
