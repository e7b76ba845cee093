#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/trigger_listener.h"
#include "engine/physics/collider.h"
#include "engine/physics/narrow_phase.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_frame.h"

namespace engine {

struct PhysicsWorld::Proxy {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    WorldShape shape;
    glm::vec3 motion{0.0f};
    uint32_t serial = 0;
    int layer = 0;
    uint32_t previous = 0xffffffffu;  // its record in _previous, when it has one from the last step
};

namespace {
constexpr int kLargeCellLimit = 64;
constexpr int32_t kMaxAxisCells = 1024;  // cell coordinates pack into 10 bits
constexpr uint32_t kInfoLayer = 31u;     // the layer, when it is one of the 32
constexpr uint32_t kInfoLayerValid = 1u << 5;
constexpr uint32_t kInfoTrigger = 1u << 6;
constexpr uint32_t kInfoMoving = 1u << 7;
constexpr uint32_t kInfoLarge = 1u << 8;
constexpr uint32_t kInfoExtra = 1u << 9;  // added after the grid was built
constexpr uint32_t kInfoDead = 1u << 10;  // its collider was disabled or destroyed since
constexpr uint32_t kInfoEntryOnly = 1u << 11;
constexpr uint32_t kInfoCrowd = 1u << 12;  // has a Crowd record
constexpr uint32_t kNone = 0xffffffffu;
constexpr uint32_t kCellCrowd = 1u << 30;  // in Entry::cellLo, above the three cell numbers
// What a crowd member's record says of the step before.
constexpr uint16_t kBeforeNone = 0;    // it took no part: every pair it has now is new
constexpr uint16_t kBeforeSphere = 1;  // a trigger sphere on the same layer, at `before`
constexpr uint16_t kBeforeOther = 2;   // something else: the general test decides

uint32_t PackCell(uint32_t x, uint32_t y, uint32_t z) { return x | y << 10 | z << 20; }
uint32_t CellX(uint32_t packed) { return packed & 1023u; }
uint32_t CellY(uint32_t packed) { return packed >> 10 & 1023u; }
uint32_t CellZ(uint32_t packed) { return packed >> 20 & 1023u; }

// Whether a query with this mask and trigger choice looks at a proxy, from its flags alone. A
// layer outside 0..31 is in no mask.
bool QueryTakes(uint32_t info, LayerMask mask, bool hitTriggers) {
    if ((info & kInfoLayerValid) == 0 || (mask.value >> (info & kInfoLayer) & 1u) == 0)
        return false;
    return hitTriggers || (info & kInfoTrigger) == 0;
}

// Room to spare when a buffer must grow, so that a battle that spreads a little wider later does
// not allocate again.
template <typename T>
void Reserve(std::vector<T>& v, size_t n) {
    if (n > v.capacity()) v.reserve(n + n / 2);
}

bool BoxesMeet(const glm::vec3& alo, const glm::vec3& ahi, const glm::vec3& blo,
               const glm::vec3& bhi) {
    return alo.x <= bhi.x && blo.x <= ahi.x && alo.y <= bhi.y && blo.y <= ahi.y && alo.z <= bhi.z &&
           blo.z <= ahi.z;
}

uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
}

// The trigger test of a pair whose boxes met, `a` the earlier made: a swept test when either
// moved in the step, with the sphere (if one is) as the moving side.
bool Meets(const WorldShape& a, const glm::vec3& aMotion, const WorldShape& b,
           const glm::vec3& bMotion, bool moving, float margin) {
    if (!moving) return narrow::Overlap(a, b, margin);
    if (a.kind == ShapeKind::Sphere || b.kind != ShapeKind::Sphere)
        return narrow::SweptMeets(a, aMotion - bMotion, b, margin);
    return narrow::SweptMeets(b, bMotion - aMotion, a, margin);
}

enum class Callback { Enter = 0, Stay = 1, Exit = 2 };

void NotifyObject(GameObject& object, Collider& other, Callback kind) {
    // By index: a listener may add components.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        TriggerListener* listener = c->triggerListener();
        if (!listener) continue;
        switch (kind) {
            case Callback::Enter:
                listener->OnTriggerEnter(other);
                break;
            case Callback::Stay:
                listener->OnTriggerStay(other);
                break;
            case Callback::Exit:
                listener->OnTriggerExit(other);
                break;
        }
    }
}

void Notify(Collider& self, Collider& other, Callback kind) {
    GameObject& object = self.gameObject();
    NotifyObject(object, other, kind);
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &object) {
        NotifyObject(body->gameObject(), other, kind);
    }
}

PhysicsWorld*& Current() {
    static PhysicsWorld* current = nullptr;
    return current;
}
}  // namespace

Transform& RaycastHit::transform() const { return collider->transform(); }

PhysicsWorld::PhysicsWorld() : _frames(std::make_unique<FrameCache>()) {
    _colliders.reserve(1024);
    _live.reserve(1024);
    _proxies.reserve(1024);
    _hot.reserve(1024);
    _crowd.reserve(1024);
    _stamp.reserve(1024);
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : _colliders) {
        c->_world = nullptr;
        c->_liveIndex = -1;
    }
    for (Rigidbody* b : _bodies) b->_world = nullptr;
    if (Current() == this) Current() = nullptr;
}

PhysicsWorld& Physics() {
    if (PhysicsWorld* w = Current()) return *w;
    // Never destroyed, so colliders that outlive everything else still find it.
    static PhysicsWorld* fallback = new PhysicsWorld();
    return *fallback;
}

void SetPhysics(PhysicsWorld* world) { Current() = world; }

void PhysicsWorld::Register(Collider& c) {
    c._serial = _nextSerial++;
    c._registryIndex = static_cast<int>(_colliders.size());
    _colliders.push_back(&c);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c._registryIndex < 0) return;
    const auto index = static_cast<size_t>(c._registryIndex);
    _colliders[index] = _colliders.back();
    _colliders[index]->_registryIndex = static_cast<int>(index);
    _colliders.pop_back();
    c._registryIndex = -1;
    Deactivate(c);
    std::erase(_added, &c);
    c._world = nullptr;
    EraseContactsOf(c);
}

void PhysicsWorld::Activate(Collider& c) {
    if (c._liveIndex < 0) {
        c._liveIndex = static_cast<int>(_live.size());
        _live.push_back(&c);
    }
    _added.push_back(&c);
}

void PhysicsWorld::Deactivate(Collider& c) {
    HideProxy(c);
    if (c._liveIndex < 0) return;
    const auto index = static_cast<size_t>(c._liveIndex);
    _live[index] = _live.back();
    _live[index]->_liveIndex = static_cast<int>(index);
    _live.pop_back();
    c._liveIndex = -1;
}

void PhysicsWorld::ShapeChanged(Collider& c) {
    HideProxy(c);
    if (c._liveIndex >= 0) _added.push_back(&c);
}

void PhysicsWorld::HideProxy(const Collider& c) {
    const auto index = static_cast<size_t>(c._proxyIndex);
    if (c._proxyIndex >= 0 && index < _proxies.size() && _proxies[index].collider == &c) {
        _hot[index].info |= kInfoDead;
        _proxies[index].collider = nullptr;
    }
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
    ++_bodyGeneration;
    _dirty = true;
}

void PhysicsWorld::EraseContactsOf(const Collider& c) {
    std::erase_if(_contacts, [&c](const Contact& k) { return k.a == &c || k.b == &c; });
    if (!_delivering) return;
    // Pending callbacks of this step must not reach it any more.
    for (auto* list : {&_begins, &_ends, &_stays}) {
        for (Contact& k : *list) {
            if (k.a == &c || k.b == &c) k.a = k.b = nullptr;
        }
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (ignore) {
        _ignoreMatrix[a] |= 1u << b;
        _ignoreMatrix[b] |= 1u << a;
    } else {
        _ignoreMatrix[a] &= ~(1u << b);
        _ignoreMatrix[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (_ignoreMatrix[a] >> b & 1u) != 0;
}

void PhysicsWorld::SetEntryOnlyLayer(int layer, bool entryOnly) {
    if (layer < 0 || layer >= 32) return;
    if (entryOnly) {
        _entryOnlyMask |= 1u << layer;
    } else {
        _entryOnlyMask &= ~(1u << layer);
    }
}

bool PhysicsWorld::IsEntryOnlyLayer(int layer) const {
    return layer >= 0 && layer < 32 && (_entryOnlyMask >> layer & 1u) != 0;
}

void PhysicsWorld::Step(float dt) {
    // A strange clock (negative or not a number) moves nothing, but contacts are still found.
    if (!(dt > 0.0f) || !std::isfinite(dt)) dt = 0.0f;
    ++_stepCount;
    IntegrateBodies(dt);
    Refresh(RefreshMode::Swept);
    FindPairs();
    Deliver();
}

void PhysicsWorld::SyncTransforms() { Refresh(RefreshMode::Static); }

void PhysicsWorld::IntegrateBodies(float dt) {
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
            if (body->useGravity) body->velocity += settings.gravity * h;
            moved += body->velocity * h;
        }
        if (moved == glm::vec3(0.0f)) continue;
        Transform& t = body->transform();
        if (const Transform* parent = t.parent()) {
            if (parent != lastParent) {
                toLocal = glm::inverse(_frames->Of(*parent).linear);
                lastParent = parent;
            }
            t.SetLocalPosition(t.localPosition() + toLocal * moved);
        } else {
            t.SetLocalPosition(t.localPosition() + moved);
        }
        body->_displacement = moved;
        body->_displacementStep = _stepCount;
    }
}

void PhysicsWorld::AddProxy(Collider& c, bool stepping, bool sweep, float pad) {
    c._proxyIndex = static_cast<int>(_proxies.size());
    Proxy& p = _proxies.emplace_back();
    p.collider = &c;
    p.object = &c.gameObject();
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
    Hot& hot = _hot.emplace_back();
    hot.lo = b.min() - glm::vec3(pad);
    hot.hi = b.max() + glm::vec3(pad);
    if (moving) {
        hot.lo = glm::min(hot.lo, hot.lo - p.motion);
        hot.hi = glm::max(hot.hi, hot.hi - p.motion);
    }
    p.serial = c.serial();
    p.layer = p.object->layer();
    hot.info = (c.isTrigger ? kInfoTrigger : 0u) | (moving ? kInfoMoving : 0u);
    if (p.layer >= 0 && p.layer < 32) hot.info |= static_cast<uint32_t>(p.layer) | kInfoLayerValid;
    hot.cellLo = 0;
    Crowd& crowd = _crowd.emplace_back();
    if (IsEntryOnlyLayer(p.layer)) {
        hot.info |= kInfoEntryOnly;
        const uint32_t last = c._entryIndex;
        if (last < _previous.size() && _previous[last].serial == p.serial) p.previous = last;
        // Where the step's record of it will be (RememberEntryOnly keeps proxy order).
        if (stepping) c._entryIndex = _entryCount++;
        if (c.isTrigger && !moving && p.shape.kind == ShapeKind::Sphere) {
            hot.info |= kInfoCrowd;
            crowd.center = p.shape.a;
            crowd.radius = p.shape.radius;
            crowd.object = p.object;
            crowd.serial = p.serial;
            crowd.layer = static_cast<uint16_t>(p.layer);
            crowd.state = kBeforeNone;
            if (p.previous != kNone) {
                const Previous& r = _previous[p.previous];
                const uint32_t want = kInfoTrigger | kInfoLayerValid | kInfoEntryOnly;
                if (r.shape == kNone && (r.info & want) == want &&
                    static_cast<int>(r.info & kInfoLayer) == p.layer) {
                    crowd.state = kBeforeSphere;
                    crowd.before = r.center;
                    crowd.beforeRadius = r.radius;
                    crowd.beforeLo = r.lo;
                    crowd.beforeHi = r.hi;
                } else {
                    crowd.state = kBeforeOther;
                }
            }
        }
    }
}

void PhysicsWorld::Refresh(RefreshMode mode) {
    _dirty = false;
    _proxies.clear();
    _hot.clear();
    _crowd.clear();
    _large.clear();
    _extras.clear();
    _added.clear();
    _frames->Reset();
    const bool stepping = mode == RefreshMode::Swept;
    if (stepping) _entryCount = 0;
    const bool sweep = stepping && settings.continuousDetection;
    const float pad = std::max(settings.defaultContactOffset, 0.0f) * 0.5f;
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
    BuildGrid();
}

void PhysicsWorld::AddPending() {
    // Many changes at once: a rebuild answers the queries that follow faster.
    if (_extras.size() + _added.size() > _proxies.size() / 4 + 32) {
        Refresh(RefreshMode::Static);
        return;
    }
    _frames->Reset();
    const float pad = std::max(settings.defaultContactOffset, 0.0f) * 0.5f;
    for (Collider* c : _added) {
        if (!c->isActiveAndEnabled()) continue;
        const auto index = static_cast<size_t>(c->_proxyIndex);
        if (c->_proxyIndex >= 0 && index < _proxies.size() && _proxies[index].collider == c)
            continue;
        AddProxy(*c, false, false, pad);
        const auto added = static_cast<uint32_t>(_proxies.size() - 1);
        _hot[added].info |= kInfoExtra;
        _extras.push_back(added);
        _stamp.push_back(0);
    }
    _added.clear();
}

uint32_t PhysicsWorld::CellOf(float v, int axis) const {
    const float c = std::floor((v - _allMin[axis]) * _invCellSize);
    // Also catches NaN: a strange coordinate lands in the first cell.
    if (!(c >= 0.0f)) return 0;
    const auto top = static_cast<float>(_dims[axis] - 1);
    return static_cast<uint32_t>(c < top ? c : top);
}

void PhysicsWorld::BuildGrid() {
    const size_t n = _proxies.size();
    Reserve(_stamp, n);
    _stamp.assign(n, 0);
    _stampValue = 0;
    if (n == 0) {
        _dims[0] = _dims[1] = _dims[2] = 1;
        _cellStart.assign(2, 0);
        _entries.clear();
        return;
    }
    _allMin = _hot[0].lo;
    _allMax = _hot[0].hi;
    for (const Hot& h : _hot) {
        _allMin = glm::min(_allMin, h.lo);
        _allMax = glm::max(_allMax, h.hi);
    }
    const glm::vec3 spread = _allMax - _allMin;
    float extentSum = 0.0f;
    for (const Hot& h : _hot) {
        const glm::vec3 e = h.hi - h.lo;
        extentSum += std::max({e.x, e.y, e.z});
    }
    if (settings.cellSize > 0.0f) {
        _cellSize = settings.cellSize;
    } else {
        // About twice a typical collider, so that most sit in one to four cells, but never so
        // small that the grid has far more cells than colliders.
        const float typical = extentSum / static_cast<float>(n);
        float volume = 1.0f;
        int dims = 0;
        for (int a = 0; a < 3; ++a) {
            if (spread[a] > 2.0f * typical) {
                volume *= spread[a];
                ++dims;
            }
        }
        const float sparse = dims > 0 ? std::pow(volume / (8.0f * static_cast<float>(n)),
                                                 1.0f / static_cast<float>(dims))
                                      : 0.0f;
        _cellSize = std::max({2.0f * typical, sparse, 1e-3f});
    }
    // Cells per axis from the grid's corner at the low corner of everything: a flat battle at
    // z = 0 then fits one layer of cells instead of straddling two.
    const double cellCap = std::max(4096.0, 16.0 * static_cast<double>(n));
    for (int attempt = 0;; ++attempt) {
        _invCellSize = 1.0f / _cellSize;
        double cells = 1.0;
        bool fits = true;
        for (int a = 0; a < 3; ++a) {
            const double d = std::floor(static_cast<double>(spread[a]) * _invCellSize) + 1.0;
            fits = fits && std::isfinite(d) && d <= kMaxAxisCells;
            _dims[a] = fits ? static_cast<int32_t>(d) : 1;
            cells *= d;
        }
        if ((fits && cells <= cellCap) || attempt > 200) break;
        _cellSize *= 1.5f;
    }
    for (int a = 0; a < 3; ++a) _dims[a] = std::clamp(_dims[a], 1, kMaxAxisCells);
    // An axis the colliders hardly spread along (the depth of a flat battle) gets one layer of
    // cells: the few pairs that it would tell apart are told apart by their boxes.
    for (int a = 0; a < 3; ++a) {
        if (_dims[a] > 1 && _dims[a] <= 4 && _dims[(a + 1) % 3] * _dims[(a + 2) % 3] >= 16)
            _dims[a] = 1;
    }
    const size_t cellCount = static_cast<size_t>(_dims[0]) * static_cast<size_t>(_dims[1]) *
                             static_cast<size_t>(_dims[2]);
    Reserve(_cellStart, cellCount + 1);
    _cellStart.assign(cellCount + 1, 0);
    size_t entryTotal = 0;
    const auto nx = static_cast<uint32_t>(_dims[0]);
    const auto nxy = nx * static_cast<uint32_t>(_dims[1]);
    for (uint32_t i = 0; i < n; ++i) {
        Hot& h = _hot[i];
        const uint32_t x0 = CellOf(h.lo.x, 0), x1 = CellOf(h.hi.x, 0);
        const uint32_t y0 = CellOf(h.lo.y, 1), y1 = CellOf(h.hi.y, 1);
        const uint32_t z0 = CellOf(h.lo.z, 2), z1 = CellOf(h.hi.z, 2);
        h.cellLo = PackCell(x0, y0, z0) | ((h.info & kInfoCrowd) != 0 ? kCellCrowd : 0u);
        const uint64_t cells = uint64_t{x1 - x0 + 1} * (y1 - y0 + 1) * (z1 - z0 + 1);
        if (cells > kLargeCellLimit) {
            h.info |= kInfoLarge;
            _large.push_back(i);
            continue;
        }
        entryTotal += cells;
        for (uint32_t z = z0; z <= z1; ++z)
            for (uint32_t y = y0; y <= y1; ++y)
                for (uint32_t x = x0; x <= x1; ++x) ++_cellStart[z * nxy + y * nx + x + 1];
    }
    for (size_t c = 0; c < cellCount; ++c) _cellStart[c + 1] += _cellStart[c];
    Reserve(_entries, entryTotal);
    _entries.resize(entryTotal);
    // Filled from the back so that each cell keeps proxy order; the decrements leave every
    // start one cell early, shifted back below.
    for (uint32_t i = static_cast<uint32_t>(n); i-- > 0;) {
        const Hot& h = _hot[i];
        if ((h.info & kInfoLarge) != 0) continue;
        const uint32_t x0 = CellX(h.cellLo), x1 = CellOf(h.hi.x, 0);
        const uint32_t y0 = CellY(h.cellLo), y1 = CellOf(h.hi.y, 1);
        const uint32_t z0 = CellZ(h.cellLo), z1 = CellOf(h.hi.z, 2);
        for (uint32_t z = z0; z <= z1; ++z)
            for (uint32_t y = y0; y <= y1; ++y)
                for (uint32_t x = x0; x <= x1; ++x) {
                    _entries[--_cellStart[z * nxy + y * nx + x + 1]] =
                        Entry{h.lo, i, h.hi, h.cellLo};
                }
    }
    for (size_t c = 0; c < cellCount; ++c) _cellStart[c] = _cellStart[c + 1];
    _cellStart[cellCount] = static_cast<uint32_t>(entryTotal);
    // Each cell by its boxes' low x, so that the pair walk stops at the first box that starts to
    // the right of the one it pairs: a dense crowd then tests about the pairs whose boxes meet,
    // not every pair in the cell. Queries and the pair order do not depend on it (both sort).
    // A box whose start is not a number meets nothing: it goes last, where the walk stops anyway.
    auto startsLeftOf = [](const Entry& a, const Entry& b) {
        return !std::isnan(a.lo.x) && (std::isnan(b.lo.x) || a.lo.x < b.lo.x);
    };
    Entry* entries = _entries.data();
    for (size_t c = 0; c < cellCount; ++c) {
        Entry* first = entries + _cellStart[c];
        Entry* last = entries + _cellStart[c + 1];
        if (last - first < 2) continue;
        if (last - first > 24) {
            std::sort(first, last, startsLeftOf);
            continue;
        }
        for (Entry* e = first + 1; e < last; ++e) {
            const Entry moved = *e;
            Entry* to = e;
            for (; to > first && startsLeftOf(moved, *(to - 1)); --to) *to = *(to - 1);
            *to = moved;
        }
    }
}

void PhysicsWorld::TestPair(uint32_t i, uint32_t j) {
    const uint32_t pInfo = _hot[i].info;
    const uint32_t qInfo = _hot[j].info;
    if (((pInfo | qInfo) & kInfoTrigger) == 0) return;
    if ((pInfo & qInfo & kInfoLayerValid) != 0 &&
        (_ignoreMatrix[pInfo & kInfoLayer] >> (qInfo & kInfoLayer) & 1u) != 0) {
        return;
    }
    // The earlier made one first, so that the answer never hangs on where the grid met them.
    if (_proxies[j].serial < _proxies[i].serial) std::swap(i, j);
    const Proxy& p = _proxies[i];
    const Proxy& q = _proxies[j];
    if (p.object == q.object) return;
    const float margin = std::max(settings.defaultContactOffset, 0.0f);
    const bool moving = ((pInfo | qInfo) & kInfoMoving) != 0;
    if (!Meets(p.shape, p.motion, q.shape, q.motion, moving, margin)) return;
    const Contact contact{PairKey(p.serial, q.serial), p.collider, q.collider, 0.0f, i, j, false};
    if ((pInfo & qInfo & kInfoEntryOnly) == 0) {
        _found.push_back(contact);
        return;
    }
    ++_lastEntryOnlyTouches;
    if (TouchedAtLastStep(p, q)) return;
    _entered.push_back(contact);
    _entered.back().entryOnly = true;
}

// The test the last step made of the pair, made again on what it recorded: the same shapes, flags,
// layer matrix and margin give the same answer. `p` is the earlier made, as it was then.
bool PhysicsWorld::TouchedAtLastStep(const Proxy& p, const Proxy& q) const {
    if (p.previous == kNone || q.previous == kNone) return false;
    const Previous& a = _previous[p.previous];
    const Previous& b = _previous[q.previous];
    if ((a.info & b.info & kInfoEntryOnly) == 0 || ((a.info | b.info) & kInfoTrigger) == 0)
        return false;
    if ((_previousIgnore[a.info & kInfoLayer] >> (b.info & kInfoLayer) & 1u) != 0) return false;
    if (!_unbegun.empty() &&
        std::find(_unbegun.begin(), _unbegun.end(), PairKey(a.serial, b.serial)) != _unbegun.end())
        return false;
    // The last step tested only pairs whose boxes met.
    if (!BoxesMeet(a.lo, a.hi, b.lo, b.hi)) return false;
    if (a.shape == kNone && b.shape == kNone) {
        // What narrow::Overlap works out for two spheres, in the same order.
        const float r = a.radius + b.radius + _previousMargin;
        const glm::vec3 d = a.center - b.center;
        return glm::dot(d, d) <= r * r;
    }
    auto shapeOf = [this](const Previous& r) {
        if (r.shape != kNone) return _previousShapes[r.shape];
        PreviousShape s;
        s.shape.kind = ShapeKind::Sphere;
        s.shape.a = s.shape.b = r.center;
        s.shape.radius = r.radius;
        s.motion = glm::vec3(0.0f);
        return s;
    };
    const PreviousShape sa = shapeOf(a);
    const PreviousShape sb = shapeOf(b);
    return Meets(sa.shape, sa.motion, sb.shape, sb.motion, ((a.info | b.info) & kInfoMoving) != 0,
                 _previousMargin);
}

// The rest of TestPair for two crowd members whose boxes and spheres meet (FindCrowdPairs tests
// those), on their Crowd records alone.
void PhysicsWorld::CrowdPair(const Crowd& ci, const Crowd& cj, uint32_t i, uint32_t j) {
    if ((_ignoreMatrix[ci.layer] >> cj.layer & 1u) != 0 || ci.object == cj.object) return;
    ++_lastEntryOnlyTouches;
    if (cj.serial < ci.serial) std::swap(i, j);
    if (ci.state != kBeforeNone && cj.state != kBeforeNone) {
        bool touched;
        if (ci.state == kBeforeSphere && cj.state == kBeforeSphere) {
            const float rb = ci.beforeRadius + cj.beforeRadius + _previousMargin;
            const glm::vec3 db = ci.before - cj.before;
            touched =
                (_previousIgnore[ci.layer] >> cj.layer & 1u) == 0 &&
                BoxesMeet(ci.beforeLo, ci.beforeHi, cj.beforeLo, cj.beforeHi) &&
                glm::dot(db, db) <= rb * rb &&
                (_unbegun.empty() || std::find(_unbegun.begin(), _unbegun.end(),
                                               PairKey(ci.serial, cj.serial)) == _unbegun.end());
        } else {
            touched = TouchedAtLastStep(_proxies[i], _proxies[j]);
        }
        if (touched) return;
    }
    const Proxy& p = _proxies[i];
    const Proxy& q = _proxies[j];
    _entered.push_back(
        Contact{PairKey(p.serial, q.serial), p.collider, q.collider, 0.0f, i, j, true});
}

// The pairs of crowd members: each pair once, from the cell of the one that comes first, tested
// as the main grid tests a pair (boxes, then the spheres with the margin), so the same pairs touch.
void PhysicsWorld::FindCrowdPairs(float margin) {
    _crowdBoxes.clear();
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    float widest = 0.0f;
    for (uint32_t i = 0; i < _proxies.size(); ++i) {
        const Hot& h = _hot[i];
        if ((h.info & kInfoCrowd) == 0) continue;
        const Crowd& c = _crowd[i];
        // A member somewhere strange (not a finite number) meets nothing.
        const glm::vec3 e = h.hi - h.lo;
        if (!std::isfinite(e.x + e.y + e.z + c.center.x + c.center.y + c.center.z)) continue;
        lo = glm::min(lo, c.center);
        hi = glm::max(hi, c.center);
        widest = std::max({widest, e.x, e.y, e.z});
        _crowdBoxes.push_back(CrowdBox{h.lo, i, h.hi, 0});
    }
    const size_t n = _crowdBoxes.size();
    if (n < 2) return;
    // Two boxes meet only when their centres are closer than the widest box on every axis.
    float cell = std::max(widest * 1.001f, 1e-3f);
    const glm::vec3 spread = hi - lo;
    int32_t dims[3];
    for (int attempt = 0;; ++attempt) {
        double cells = 1.0;
        for (int a = 0; a < 3; ++a) {
            dims[a] = static_cast<int32_t>(
                std::min(std::floor(static_cast<double>(spread[a]) / cell) + 1.0, 1024.0));
            cells *= dims[a];
        }
        if (cells <= 4.0 * static_cast<double>(n) + 64.0 || attempt > 60) break;
        cell *= 1.5f;
    }
    const float inv = 1.0f / cell;
    auto cellOf = [&](float v, int a) {
        const float c = std::floor((v - lo[a]) * inv);
        return static_cast<int32_t>(std::clamp(c, 0.0f, static_cast<float>(dims[a] - 1)));
    };
    const size_t cellCount =
        static_cast<size_t>(dims[0]) * static_cast<size_t>(dims[1]) * static_cast<size_t>(dims[2]);
    Reserve(_crowdCellStart, cellCount + 1);
    _crowdCellStart.assign(cellCount + 1, 0);
    for (CrowdBox& b : _crowdBoxes) {
        const glm::vec3& c = _crowd[b.proxy].center;
        b.cell = static_cast<uint32_t>((cellOf(c.z, 2) * dims[1] + cellOf(c.y, 1)) * dims[0] +
                                       cellOf(c.x, 0));
        ++_crowdCellStart[b.cell + 1];
    }
    for (size_t c = 0; c < cellCount; ++c) _crowdCellStart[c + 1] += _crowdCellStart[c];
    Reserve(_crowdSorted, n);
    Reserve(_crowdSpheres, n);
    Reserve(_crowdRecords, n);
    _crowdSorted.resize(n);
    _crowdSpheres.resize(n);
    _crowdRecords.resize(n);
    uint32_t fullest = 0;
    for (const CrowdBox& b : _crowdBoxes) {
        const uint32_t at = _crowdCellStart[b.cell]++;
        _crowdSorted[at] = b;
        const Crowd& c = _crowd[b.proxy];
        _crowdSpheres[at] = glm::vec4(c.center, c.radius);
        _crowdRecords[at] = c;
    }
    for (size_t c = cellCount; c > 0; --c) {
        _crowdCellStart[c] = _crowdCellStart[c - 1];
        fullest = std::max(fullest, _crowdCellStart[c] - (c > 1 ? _crowdCellStart[c - 2] : 0u));
    }
    _crowdCellStart[0] = 0;
    _crowdHits.resize(fullest + 1);
    const CrowdBox* boxes = _crowdSorted.data();
    const glm::vec4* spheres = _crowdSpheres.data();
    const Crowd* records = _crowdRecords.data();
    uint32_t* hits = _crowdHits.data();
    auto pairUp = [&](uint32_t e, uint32_t fFirst, uint32_t fEnd) {
        const glm::vec4 sa = spheres[e];
        // Without a branch per candidate: in a dense crowd whether two meet is a coin toss.
        uint32_t count = 0;
        for (uint32_t f = fFirst; f < fEnd; ++f) {
            const glm::vec4 sb = spheres[f];
            // What narrow::Overlap works out for two spheres, in the same order.
            const float r = sa.w + sb.w + margin;
            const glm::vec3 d = glm::vec3(sa) - glm::vec3(sb);
            hits[count] = f;
            count += glm::dot(d, d) <= r * r ? 1u : 0u;
        }
        const CrowdBox& a = boxes[e];
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t f = hits[k];
            const CrowdBox& b = boxes[f];
            if (BoxesMeet(a.lo, a.hi, b.lo, b.hi))
                CrowdPair(records[e], records[f], a.proxy, b.proxy);
        }
    };
    for (int32_t z = 0; z < dims[2]; ++z)
        for (int32_t y = 0; y < dims[1]; ++y)
            for (int32_t x = 0; x < dims[0]; ++x) {
                const auto c = static_cast<uint32_t>((z * dims[1] + y) * dims[0] + x);
                const uint32_t start = _crowdCellStart[c];
                const uint32_t end = _crowdCellStart[c + 1];
                if (start == end) continue;
                for (uint32_t e = start; e + 1 < end; ++e) pairUp(e, e + 1, end);
                // The neighbours ahead of this cell: the rest of the 3×3×3 block around it pairs
                // up from theirs.
                for (int32_t dz = 0; dz <= 1; ++dz)
                    for (int32_t dy = dz == 0 ? 0 : -1; dy <= 1; ++dy)
                        for (int32_t dx = dz == 0 && dy == 0 ? 1 : -1; dx <= 1; ++dx) {
                            const int32_t nx = x + dx, ny = y + dy, nz = z + dz;
                            if (nx < 0 || ny < 0 || nx >= dims[0] || ny >= dims[1] ||
                                nz >= dims[2]) {
                                continue;
                            }
                            const auto o =
                                static_cast<uint32_t>((nz * dims[1] + ny) * dims[0] + nx);
                            const uint32_t oStart = _crowdCellStart[o];
                            const uint32_t oEnd = _crowdCellStart[o + 1];
                            if (oStart == oEnd) continue;
                            for (uint32_t e = start; e < end; ++e) pairUp(e, oStart, oEnd);
                        }
            }
}

void PhysicsWorld::RememberEntryOnly() {
    _previous.clear();
    _previousShapes.clear();
    for (uint32_t i = 0; i < _proxies.size(); ++i) {
        const uint32_t info = _hot[i].info;
        if ((info & kInfoEntryOnly) == 0) continue;
        const Proxy& p = _proxies[i];
        Previous& r = _previous.emplace_back(
            Previous{_hot[i].lo, _hot[i].hi, p.shape.a, p.shape.radius, p.serial, info, kNone});
        if (p.shape.kind != ShapeKind::Sphere || (info & kInfoMoving) != 0) {
            r.shape = static_cast<uint32_t>(_previousShapes.size());
            _previousShapes.push_back(PreviousShape{p.shape, p.motion});
        }
    }
    std::copy(std::begin(_ignoreMatrix), std::end(_ignoreMatrix), std::begin(_previousIgnore));
    _previousMargin = std::max(settings.defaultContactOffset, 0.0f);
    _unbegun.clear();
}

float PhysicsWorld::TimeOfImpact(const Contact& k) const {
    const Proxy& p = _proxies[k.proxyA];
    const Proxy& q = _proxies[k.proxyB];
    if (((_hot[k.proxyA].info | _hot[k.proxyB].info) & kInfoMoving) == 0) return 0.0f;
    const float margin = std::max(settings.defaultContactOffset, 0.0f);
    float toi = 0.0f;
    if (p.shape.kind == ShapeKind::Sphere || q.shape.kind != ShapeKind::Sphere) {
        narrow::SweptOverlap(p.shape, p.motion - q.motion, q.shape, margin, toi);
    } else {
        narrow::SweptOverlap(q.shape, q.motion - p.motion, p.shape, margin, toi);
    }
    return toi;
}

void PhysicsWorld::FindPairs() {
    _found.clear();
    _entered.clear();
    _lastEntryOnlyTouches = 0;
    const float margin = std::max(settings.defaultContactOffset, 0.0f);
    if (!_proxies.empty()) {
        const auto nx = static_cast<uint32_t>(_dims[0]);
        const auto ny = static_cast<uint32_t>(_dims[1]);
        const auto nz = static_cast<uint32_t>(_dims[2]);
        const Entry* entries = _entries.data();
        uint32_t cell = 0;
        for (uint32_t z = 0; z < nz; ++z) {
            for (uint32_t y = 0; y < ny; ++y) {
                for (uint32_t x = 0; x < nx; ++x, ++cell) {
                    const uint32_t start = _cellStart[cell];
                    const uint32_t end = _cellStart[cell + 1];
                    if (end - start < 2) continue;
                    for (uint32_t e = start; e + 1 < end; ++e) {
                        const Entry& a = entries[e];
                        const uint32_t crowd = a.cellLo & kCellCrowd;
                        const bool ax = CellX(a.cellLo) == x, ay = CellY(a.cellLo) == y,
                                   az = CellZ(a.cellLo) == z;
                        // The cell runs by low x: every later box starts at or right of a's
                        // start, and from the first that starts past a's end none meets it.
                        for (uint32_t f = e + 1; f < end && entries[f].lo.x <= a.hi.x; ++f) {
                            const Entry& b = entries[f];
                            // Two crowd members pair up in the crowd's own grid.
                            if ((b.cellLo & crowd) != 0) continue;
                            // A pair that shares several cells is tested in the one holding the
                            // low corner of their common box only: there one of the two starts
                            // on every axis.
                            if (!(ax || CellX(b.cellLo) == x) || !(ay || CellY(b.cellLo) == y) ||
                                !(az || CellZ(b.cellLo) == z)) {
                                continue;
                            }
                            if (BoxesMeet(a.lo, a.hi, b.lo, b.hi)) TestPair(a.proxy, b.proxy);
                        }
                    }
                }
            }
        }
        const Hot* hot = _hot.data();
        for (size_t li = 0; li < _large.size(); ++li) {
            const uint32_t l = _large[li];
            for (uint32_t i = 0; i < _proxies.size(); ++i) {
                // Two large proxies meet once: from the earlier one in the large list.
                if (i == l || ((hot[i].info & kInfoLarge) != 0 && i < l)) continue;
                if ((hot[i].info & hot[l].info & kInfoCrowd) != 0) continue;
                if (BoxesMeet(hot[l].lo, hot[l].hi, hot[i].lo, hot[i].hi)) TestPair(l, i);
            }
        }
    }
    FindCrowdPairs(margin);
    SortByKey(_found);
    _begins.clear();
    _ends.clear();
    size_t i = 0, j = 0;
    while (i < _found.size() || j < _contacts.size()) {
        if (j == _contacts.size() || (i < _found.size() && _found[i].key < _contacts[j].key)) {
            _begins.push_back(_found[i++]);
        } else if (i == _found.size() || _contacts[j].key < _found[i].key) {
            _ends.push_back(_contacts[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    _contacts.swap(_found);
    RememberEntryOnly();
    _begins.insert(_begins.end(), _entered.begin(), _entered.end());
    for (Contact& k : _begins) k.toi = TimeOfImpact(k);
    // What met first along its path is told first: a bullet meets the nearer zombie first.
    std::sort(_begins.begin(), _begins.end(), [](const Contact& x, const Contact& y) {
        return x.toi != y.toi ? x.toi < y.toi : x.key < y.key;
    });
    _lastBegins = static_cast<int>(_begins.size());
    _lastEnds = static_cast<int>(_ends.size());
}

// Radix sort, 16 bits a pass from the lowest: a dense crowd has tens of thousands of contacts a
// step, and a comparison sort of them cost as much as finding them. A pass whose digit is the
// same in every key is skipped (a battle's serials use far fewer than 32 bits). Keys are unique,
// so the order is the one any sort by key gives.
void PhysicsWorld::SortByKey(std::vector<Contact>& contacts) {
    if (contacts.size() < 256) {
        std::sort(contacts.begin(), contacts.end(),
                  [](const Contact& x, const Contact& y) { return x.key < y.key; });
        return;
    }
    uint64_t differ = 0;
    for (const Contact& k : contacts) differ |= k.key ^ contacts.front().key;
    _sortScratch.resize(contacts.size());
    _radixCounts.resize(65536);
    for (int shift = 0; shift < 64; shift += 16) {
        if ((differ >> shift & 0xFFFFu) == 0) continue;
        std::fill(_radixCounts.begin(), _radixCounts.end(), 0u);
        for (const Contact& k : contacts) ++_radixCounts[k.key >> shift & 0xFFFFu];
        uint32_t sum = 0;
        for (uint32_t& c : _radixCounts) {
            const uint32_t n = c;
            c = sum;
            sum += n;
        }
        for (const Contact& k : contacts)
            _sortScratch[_radixCounts[k.key >> shift & 0xFFFFu]++] = k;
        contacts.swap(_sortScratch);
    }
}

void PhysicsWorld::Deliver() {
    _delivering = true;
    for (size_t i = 0; i < _ends.size(); ++i) {
        const Contact k = _ends[i];
        if (!k.a || !k.b) continue;
        Notify(*k.a, *k.b, Callback::Exit);
        if (_ends[i].a) Notify(*k.b, *k.a, Callback::Exit);
    }
    for (size_t i = 0; i < _begins.size(); ++i) {
        const Contact k = _begins[i];
        if (!k.a || !k.b) continue;
        // A callback earlier in this step may have switched one of them off (a bullet that already
        // hit something); then this contact never began.
        if (!k.a->isActiveAndEnabled() || !k.b->isActiveAndEnabled()) {
            if (k.entryOnly) {
                _unbegun.push_back(k.key);
            } else {
                auto it =
                    std::lower_bound(_contacts.begin(), _contacts.end(), k.key,
                                     [](const Contact& c, uint64_t key) { return c.key < key; });
                if (it != _contacts.end() && it->key == k.key) _contacts.erase(it);
            }
            --_lastBegins;
            continue;
        }
        Notify(*k.a, *k.b, Callback::Enter);
        if (_begins[i].a) Notify(*k.b, *k.a, Callback::Enter);
    }
    if (settings.reportTriggerStay) {
        _stays = _contacts;
        for (size_t i = 0; i < _stays.size(); ++i) {
            const Contact k = _stays[i];
            if (!k.a || !k.b) continue;
            Notify(*k.a, *k.b, Callback::Stay);
            if (_stays[i].a) Notify(*k.b, *k.a, Callback::Stay);
        }
    }
    _delivering = false;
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

uint32_t PhysicsWorld::NextStamp() {
    if (++_stampValue == 0) {
        std::fill(_stamp.begin(), _stamp.end(), 0u);
        _stampValue = 1;
    }
    return _stampValue;
}

template <typename Visit>
void PhysicsWorld::ForEachCandidate(const glm::vec3& lo, const glm::vec3& hi, Visit&& visit) {
    if (_proxies.empty()) return;
    const Hot* hot = _hot.data();
    auto meets = [&](const Hot& h) {
        return (h.info & kInfoDead) == 0 && BoxesMeet(lo, hi, h.lo, h.hi);
    };
    // Proxies added since the grid was built may stand outside the box around the others.
    for (uint32_t x : _extras) {
        if (meets(hot[x])) visit(x);
    }
    uint32_t clo[3], chi[3];
    uint64_t cells = 1;
    for (int a = 0; a < 3; ++a) {
        if (hi[a] < _allMin[a] || lo[a] > _allMax[a]) return;
        clo[a] = CellOf(lo[a], a);
        chi[a] = CellOf(hi[a], a);
        cells *= uint64_t{chi[a] - clo[a] + 1};
    }
    if (cells > _proxies.size()) {
        for (uint32_t i = 0; i < _proxies.size(); ++i) {
            if ((hot[i].info & kInfoExtra) == 0 && meets(hot[i])) visit(i);
        }
        return;
    }
    const auto nx = static_cast<uint32_t>(_dims[0]);
    const auto nxy = nx * static_cast<uint32_t>(_dims[1]);
    for (uint32_t z = clo[2]; z <= chi[2]; ++z)
        for (uint32_t y = clo[1]; y <= chi[1]; ++y)
            for (uint32_t x = clo[0]; x <= chi[0]; ++x) {
                const uint32_t cell = z * nxy + y * nx + x;
                for (uint32_t e = _cellStart[cell]; e < _cellStart[cell + 1]; ++e) {
                    const Entry& h = _entries[e];
                    // Seen once: in the cell at the low corner of what the query and it share.
                    if ((CellX(h.cellLo) != x && x != clo[0]) ||
                        (CellY(h.cellLo) != y && y != clo[1]) ||
                        (CellZ(h.cellLo) != z && z != clo[2])) {
                        continue;
                    }
                    if (BoxesMeet(lo, hi, h.lo, h.hi) && (hot[h.proxy].info & kInfoDead) == 0)
                        visit(h.proxy);
                }
            }
    for (uint32_t l : _large) {
        if (meets(hot[l])) visit(l);
    }
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                std::vector<Collider*>& results, LayerMask mask,
                                QueryTriggerInteraction triggers) {
    results.clear();
    EnsureFresh();
    if (!(radius >= 0.0f)) return 0;
    const bool hitTriggers = HitsTriggers(triggers);
    WorldShape sphere;
    sphere.kind = ShapeKind::Sphere;
    sphere.a = sphere.b = center;
    sphere.radius = radius;
    ForEachCandidate(center - glm::vec3(radius), center + glm::vec3(radius), [&](uint32_t i) {
        if (!QueryTakes(_hot[i].info, mask, hitTriggers)) return;
        const Proxy& p = _proxies[i];
        if (narrow::Overlap(sphere, p.shape, 0.0f)) results.push_back(p.collider);
    });
    std::sort(results.begin(), results.end(),
              [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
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
    if (!(radius >= 0.0f) || results.empty()) return 0;
    const bool hitTriggers = HitsTriggers(triggers);
    WorldShape sphere;
    sphere.kind = ShapeKind::Sphere;
    sphere.a = sphere.b = center;
    sphere.radius = radius;
    size_t count = 0;
    ForEachCandidate(center - glm::vec3(radius), center + glm::vec3(radius), [&](uint32_t i) {
        if (!QueryTakes(_hot[i].info, mask, hitTriggers)) return;
        const Proxy& p = _proxies[i];
        if (!narrow::Overlap(sphere, p.shape, 0.0f)) return;
        // Keep the earliest-made ones when there are more than fit.
        if (count < results.size()) {
            results[count++] = p.collider;
            std::push_heap(
                results.begin(), results.begin() + static_cast<std::ptrdiff_t>(count),
                [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
        } else if (p.collider->serial() < results[0]->serial()) {
            auto cmp = [](const Collider* a, const Collider* b) {
                return a->serial() < b->serial();
            };
            std::pop_heap(results.begin(), results.end(), cmp);
            results[count - 1] = p.collider;
            std::push_heap(results.begin(), results.end(), cmp);
        }
    });
    std::sort(results.begin(), results.begin() + static_cast<std::ptrdiff_t>(count),
              [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
    return static_cast<int>(count);
}

void PhysicsWorld::CastRay(const Ray& ray, float maxDistance, LayerMask mask, bool hitTriggers,
                           bool all, std::vector<RaycastHit>& out) {
    out.clear();
    EnsureFresh();
    const glm::vec3 o = ray.origin;
    const float len = glm::length(ray.direction);
    if (_proxies.empty() || !(len > 0.0f) || !(maxDistance >= 0.0f)) return;
    const glm::vec3 u = ray.direction / len;
    RaycastHit best;
    bool found = false;
    auto test = [&](uint32_t i) {
        if ((_hot[i].info & kInfoDead) != 0) return;
        if (!QueryTakes(_hot[i].info, mask, hitTriggers)) return;
        const Proxy& p = _proxies[i];
        const auto hit = narrow::RayCast(o, u, p.shape);
        if (!hit || hit->distance > maxDistance) return;
        RaycastHit h{p.collider, o + u * hit->distance, hit->normal, hit->distance};
        if (all) {
            out.push_back(h);
        } else if (!found || h.distance < best.distance ||
                   (h.distance == best.distance &&
                    h.collider->serial() < best.collider->serial())) {
            best = h;
            found = true;
        }
    };
    const uint32_t stamp = NextStamp();
    for (uint32_t l : _large) {
        _stamp[l] = stamp;
        test(l);
    }
    for (uint32_t x : _extras) {
        _stamp[x] = stamp;
        test(x);
    }
    // Clip to the box around the grid: an unlimited ray ends where the colliders end.
    float t0 = 0.0f;
    float t1 = maxDistance;
    bool crosses = true;
    for (int a = 0; a < 3 && crosses; ++a) {
        if (std::abs(u[a]) < 1e-12f) {
            crosses = o[a] >= _allMin[a] && o[a] <= _allMax[a];
            continue;
        }
        float lo = (_allMin[a] - o[a]) / u[a];
        float hi = (_allMax[a] - o[a]) / u[a];
        if (lo > hi) std::swap(lo, hi);
        t0 = std::max(t0, lo);
        t1 = std::min(t1, hi);
        crosses = t0 <= t1;
    }
    if (crosses) {
        const glm::vec3 start = o + u * t0 - _allMin;  // from the grid's corner
        int32_t cell[3];
        int32_t step[3];
        float tMax[3];
        float tDelta[3];
        int64_t budget = 1;
        for (int a = 0; a < 3; ++a) {
            cell[a] = static_cast<int32_t>(CellOf(start[a] + _allMin[a], a));
            const auto endCell = static_cast<int32_t>(CellOf((o + u * t1)[a], a));
            budget += std::abs(static_cast<int64_t>(endCell) - cell[a]);
            if (u[a] > 0.0f) {
                step[a] = 1;
                tMax[a] = t0 + ((static_cast<float>(cell[a]) + 1.0f) * _cellSize - start[a]) / u[a];
                tDelta[a] = _cellSize / u[a];
            } else if (u[a] < 0.0f) {
                step[a] = -1;
                tMax[a] = t0 + (static_cast<float>(cell[a]) * _cellSize - start[a]) / u[a];
                tDelta[a] = -_cellSize / u[a];
            } else {
                step[a] = 0;
                tMax[a] = tDelta[a] = std::numeric_limits<float>::infinity();
            }
        }
        if (budget > static_cast<int64_t>(_proxies.size()) * 4 + 64) {
            // A long walk through mostly empty cells costs more than testing everything.
            for (uint32_t i = 0; i < _proxies.size(); ++i) {
                if (_stamp[i] != stamp) test(i);
            }
        } else {
            const int32_t nx = _dims[0];
            const int32_t nxy = nx * _dims[1];
            for (int64_t guard = 0; guard <= budget + 3; ++guard) {
                const auto c = static_cast<uint32_t>(cell[2] * nxy + cell[1] * nx + cell[0]);
                for (uint32_t e = _cellStart[c]; e < _cellStart[c + 1]; ++e) {
                    const uint32_t i = _entries[e].proxy;
                    if (_stamp[i] == stamp) continue;
                    _stamp[i] = stamp;
                    test(i);
                }
                const int a =
                    tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
                const float leave = tMax[a];
                // Nothing in a later cell can be nearer than a hit before this cell's far side.
                if (!all && found && best.distance <= leave) break;
                if (leave > t1) break;
                cell[a] += step[a];
                if (cell[a] < 0 || cell[a] >= _dims[a]) break;  // out of the box around everything
                tMax[a] += tDelta[a];
            }
        }
    }
    if (all) {
        std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) {
            return x.distance != y.distance ? x.distance < y.distance
                                            : x.collider->serial() < y.collider->serial();
        });
    } else if (found) {
        out.push_back(best);
    }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                                QueryTriggerInteraction triggers) {
    CastRay(ray, maxDistance, mask, HitsTriggers(triggers), false, _scratchHits);
    if (_scratchHits.empty()) return std::nullopt;
    return _scratchHits.front();
}

int PhysicsWorld::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance,
                             LayerMask mask, QueryTriggerInteraction triggers) {
    CastRay(ray, maxDistance, mask, HitsTriggers(triggers), true, hits);
    return static_cast<int>(hits.size());
}

}  // namespace engine
