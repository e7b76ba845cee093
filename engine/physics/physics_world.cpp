#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/narrow_phase.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/trigger_listener.h"

namespace engine {

struct PhysicsWorld::Proxy {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    WorldShape shape;
    glm::vec3 motion{0.0f};
    glm::vec3 lo{0.0f};
    glm::vec3 hi{0.0f};
    int32_t cellLo[3] = {0, 0, 0};
    int32_t cellHi[3] = {0, 0, 0};
    uint32_t serial = 0;
    int layer = 0;
    bool trigger = false;
    bool moving = false;
    bool large = false;
};

namespace {
constexpr int kLargeCellLimit = 64;

uint32_t Hash(int32_t x, int32_t y, int32_t z) {
    return (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^
           (static_cast<uint32_t>(z) * 83492791u);
}

int32_t CellOf(float v, float inv) {
    const float c = std::floor(v * inv);
    return static_cast<int32_t>(std::clamp(c, -1.0e9f, 1.0e9f));
}

bool BoxesMeet(const glm::vec3& alo, const glm::vec3& ahi, const glm::vec3& blo, const glm::vec3& bhi) {
    return alo.x <= bhi.x && blo.x <= ahi.x && alo.y <= bhi.y && blo.y <= ahi.y && alo.z <= bhi.z &&
           blo.z <= ahi.z;
}

uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
}

enum class Callback { Enter = 0, Stay = 1, Exit = 2 };

void NotifyObject(GameObject& object, Collider& other, Callback kind) {
    // By index: a listener may add components.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        auto* listener = dynamic_cast<TriggerListener*>(c);
        if (!listener) continue;
        switch (kind) {
            case Callback::Enter: listener->OnTriggerEnter(other); break;
            case Callback::Stay: listener->OnTriggerStay(other); break;
            case Callback::Exit: listener->OnTriggerExit(other); break;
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

PhysicsWorld::PhysicsWorld() {
    _colliders.reserve(1024);
    _proxies.reserve(1024);
    _stamp.reserve(1024);
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : _colliders) c->_world = nullptr;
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
    _dirty = true;
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c._registryIndex < 0) return;
    const auto index = static_cast<size_t>(c._registryIndex);
    _colliders[index] = _colliders.back();
    _colliders[index]->_registryIndex = static_cast<int>(index);
    _colliders.pop_back();
    c._registryIndex = -1;
    c._world = nullptr;
    EraseContactsOf(c);
    _dirty = true;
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
    for (Rigidbody* body : _bodies) {
        if (body->isKinematic || !body->isActiveAndEnabled()) continue;
        glm::vec3 moved(0.0f);
        for (int i = 0; i < parts; ++i) {
            if (body->useGravity) body->velocity += settings.gravity * h;
            moved += body->velocity * h;
        }
        if (moved == glm::vec3(0.0f)) continue;
        Transform& t = body->transform();
        t.SetPosition(t.position() + moved);
        body->_displacement = moved;
        body->_displacementStep = _stepCount;
    }
}

void PhysicsWorld::Refresh(RefreshMode mode) {
    _dirty = false;
    _proxies.clear();
    _large.clear();
    const bool sweep = mode == RefreshMode::Swept && settings.continuousDetection;
    const float pad = std::max(settings.defaultContactOffset, 0.0f) * 0.5f;
    float extentSum = 0.0f;
    for (Collider* c : _colliders) {
        if (!c->isActiveAndEnabled()) continue;
        Proxy p;
        p.collider = c;
        p.object = &c->gameObject();
        p.shape = c->ComputeWorldShape();
        if (sweep) {
            Rigidbody* body = c->attachedRigidbody();
            if (body && body->_displacementStep == _stepCount) {
                p.motion = body->_displacement;
                p.moving = true;
            }
        }
        const Bounds b = p.shape.bounds();
        p.lo = b.min() - glm::vec3(pad);
        p.hi = b.max() + glm::vec3(pad);
        if (p.moving) {
            p.lo = glm::min(p.lo, p.lo - p.motion);
            p.hi = glm::max(p.hi, p.hi - p.motion);
        }
        p.serial = c->serial();
        p.layer = p.object->layer();
        p.trigger = c->isTrigger;
        const glm::vec3 e = p.hi - p.lo;
        extentSum += std::max({e.x, e.y, e.z});
        _proxies.push_back(p);
    }
    const size_t n = _proxies.size();
    _stamp.assign(n, 0);
    _stampValue = 0;
    if (n == 0) {
        _bucketStart.assign(2, 0);
        _entries.clear();
        _bucketMask = 0;
        return;
    }
    _allMin = _proxies[0].lo;
    _allMax = _proxies[0].hi;
    for (const Proxy& p : _proxies) {
        _allMin = glm::min(_allMin, p.lo);
        _allMax = glm::max(_allMax, p.hi);
    }
    if (settings.cellSize > 0.0f) {
        _cellSize = settings.cellSize;
    } else {
        // About two colliders per cell over the space they spread across (a flat battle spreads
        // over two axes), and never smaller than twice a typical collider.
        const float typical = extentSum / static_cast<float>(n);
        const glm::vec3 spread = _allMax - _allMin;
        float volume = 1.0f;
        int dims = 0;
        for (int a = 0; a < 3; ++a) {
            if (spread[a] > 2.0f * typical) {
                volume *= spread[a];
                ++dims;
            }
        }
        const float packed = dims > 0 ? std::pow(volume * 2.0f / static_cast<float>(n), 1.0f / static_cast<float>(dims)) : 0.0f;
        _cellSize = std::max({2.0f * typical, packed, 1e-3f});
    }
    _invCellSize = 1.0f / _cellSize;
    size_t cellTotal = 0;
    for (uint32_t i = 0; i < n; ++i) {
        Proxy& p = _proxies[i];
        int64_t cells = 1;
        for (int a = 0; a < 3; ++a) {
            p.cellLo[a] = CellOf(p.lo[a], _invCellSize);
            p.cellHi[a] = CellOf(p.hi[a], _invCellSize);
            cells *= static_cast<int64_t>(p.cellHi[a]) - p.cellLo[a] + 1;
        }
        p.large = cells > kLargeCellLimit;
        if (p.large) {
            _large.push_back(i);
        } else {
            cellTotal += static_cast<size_t>(cells);
        }
    }
    uint32_t buckets = 16;
    while (buckets < cellTotal * 2) buckets <<= 1;
    _bucketMask = buckets - 1;
    _bucketStart.assign(buckets + 1, 0);
    for (const Proxy& p : _proxies) {
        if (p.large) continue;
        for (int32_t z = p.cellLo[2]; z <= p.cellHi[2]; ++z)
            for (int32_t y = p.cellLo[1]; y <= p.cellHi[1]; ++y)
                for (int32_t x = p.cellLo[0]; x <= p.cellHi[0]; ++x) ++_bucketStart[(Hash(x, y, z) & _bucketMask) + 1];
    }
    for (uint32_t b = 0; b < buckets; ++b) _bucketStart[b + 1] += _bucketStart[b];
    _entries.resize(cellTotal);
    // Fill from the back of each bucket so that entries keep proxy order inside a bucket.
    for (uint32_t i = static_cast<uint32_t>(n); i-- > 0;) {
        const Proxy& p = _proxies[i];
        if (p.large) continue;
        for (int32_t z = p.cellLo[2]; z <= p.cellHi[2]; ++z)
            for (int32_t y = p.cellLo[1]; y <= p.cellHi[1]; ++y)
                for (int32_t x = p.cellLo[0]; x <= p.cellHi[0]; ++x) {
                    const uint32_t bucket = Hash(x, y, z) & _bucketMask;
                    _entries[--_bucketStart[bucket + 1]] = GridEntry{i, x, y, z};
                }
    }
    // The decrements left each start one bucket early; shift back.
    for (uint32_t b = 0; b < buckets; ++b) _bucketStart[b] = _bucketStart[b + 1];
    _bucketStart[buckets] = static_cast<uint32_t>(cellTotal);
}

void PhysicsWorld::TestPair(uint32_t i, uint32_t j) {
    const Proxy& p = _proxies[i];
    const Proxy& q = _proxies[j];
    if (!p.trigger && !q.trigger) return;
    if (p.object == q.object) return;
    if ((_ignoreMatrix[p.layer] >> q.layer & 1u) != 0) return;
    if (!BoxesMeet(p.lo, p.hi, q.lo, q.hi)) return;
    const float margin = std::max(settings.defaultContactOffset, 0.0f);
    float toi = 0.0f;
    bool hit;
    if (!p.moving && !q.moving) {
        hit = narrow::Overlap(p.shape, q.shape, margin);
    } else if (p.shape.kind == ShapeKind::Sphere || q.shape.kind != ShapeKind::Sphere) {
        hit = narrow::SweptOverlap(p.shape, p.motion - q.motion, q.shape, margin, toi);
    } else {
        hit = narrow::SweptOverlap(q.shape, q.motion - p.motion, p.shape, margin, toi);
    }
    if (!hit) return;
    const bool pFirst = p.serial < q.serial;
    _found.push_back(Contact{PairKey(p.serial, q.serial), pFirst ? p.collider : q.collider,
                             pFirst ? q.collider : p.collider, toi});
}

void PhysicsWorld::FindPairs() {
    _found.clear();
    const uint32_t buckets = _bucketMask + 1;
    if (!_proxies.empty()) {
        for (uint32_t b = 0; b < buckets; ++b) {
            const uint32_t start = _bucketStart[b];
            const uint32_t end = _bucketStart[b + 1];
            for (uint32_t e = start; e < end; ++e) {
                const GridEntry& ge = _entries[e];
                const Proxy& p = _proxies[ge.proxy];
                for (uint32_t f = e + 1; f < end; ++f) {
                    const GridEntry& gf = _entries[f];
                    if (gf.x != ge.x || gf.y != ge.y || gf.z != ge.z || gf.proxy == ge.proxy) continue;
                    const Proxy& q = _proxies[gf.proxy];
                    // A pair that shares several cells is tested in the one holding the low corner
                    // of their common box only.
                    const glm::vec3 corner = glm::max(p.lo, q.lo);
                    if (CellOf(corner.x, _invCellSize) != ge.x || CellOf(corner.y, _invCellSize) != ge.y ||
                        CellOf(corner.z, _invCellSize) != ge.z) {
                        continue;
                    }
                    TestPair(ge.proxy, gf.proxy);
                }
            }
        }
        for (size_t li = 0; li < _large.size(); ++li) {
            const uint32_t l = _large[li];
            for (uint32_t i = 0; i < _proxies.size(); ++i) {
                // Two large proxies meet once: from the earlier one in the large list.
                if (i == l || (_proxies[i].large && i < l)) continue;
                TestPair(l, i);
            }
        }
    }
    std::sort(_found.begin(), _found.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });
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
    // What met first along its path is told first: a bullet meets the nearer zombie first.
    std::sort(_begins.begin(), _begins.end(), [](const Contact& x, const Contact& y) {
        return x.toi != y.toi ? x.toi < y.toi : x.key < y.key;
    });
    _lastBegins = static_cast<int>(_begins.size());
    _lastEnds = static_cast<int>(_ends.size());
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
            auto it = std::lower_bound(_contacts.begin(), _contacts.end(), k.key,
                                       [](const Contact& c, uint64_t key) { return c.key < key; });
            if (it != _contacts.end() && it->key == k.key) _contacts.erase(it);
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
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        case QueryTriggerInteraction::UseGlobal: break;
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
    int32_t clo[3], chi[3];
    int64_t cells = 1;
    for (int a = 0; a < 3; ++a) {
        clo[a] = CellOf(std::max(lo[a], _allMin[a]), _invCellSize);
        chi[a] = CellOf(std::min(hi[a], _allMax[a]), _invCellSize);
        if (chi[a] < clo[a]) return;
        cells *= static_cast<int64_t>(chi[a]) - clo[a] + 1;
    }
    if (cells > static_cast<int64_t>(_proxies.size())) {
        for (uint32_t i = 0; i < _proxies.size(); ++i) {
            if (BoxesMeet(lo, hi, _proxies[i].lo, _proxies[i].hi)) visit(i);
        }
        return;
    }
    const uint32_t stamp = NextStamp();
    for (int32_t z = clo[2]; z <= chi[2]; ++z)
        for (int32_t y = clo[1]; y <= chi[1]; ++y)
            for (int32_t x = clo[0]; x <= chi[0]; ++x) {
                const uint32_t bucket = Hash(x, y, z) & _bucketMask;
                for (uint32_t e = _bucketStart[bucket]; e < _bucketStart[bucket + 1]; ++e) {
                    const GridEntry& g = _entries[e];
                    if (g.x != x || g.y != y || g.z != z || _stamp[g.proxy] == stamp) continue;
                    _stamp[g.proxy] = stamp;
                    if (BoxesMeet(lo, hi, _proxies[g.proxy].lo, _proxies[g.proxy].hi)) visit(g.proxy);
                }
            }
    for (uint32_t l : _large) {
        if (BoxesMeet(lo, hi, _proxies[l].lo, _proxies[l].hi)) visit(l);
    }
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                                LayerMask mask, QueryTriggerInteraction triggers) {
    results.clear();
    EnsureFresh();
    if (!(radius >= 0.0f)) return 0;
    const bool hitTriggers = HitsTriggers(triggers);
    WorldShape sphere;
    sphere.kind = ShapeKind::Sphere;
    sphere.a = sphere.b = center;
    sphere.radius = radius;
    ForEachCandidate(center - glm::vec3(radius), center + glm::vec3(radius), [&](uint32_t i) {
        const Proxy& p = _proxies[i];
        if (!mask.Contains(p.layer) || (p.trigger && !hitTriggers)) return;
        if (narrow::Overlap(sphere, p.shape, 0.0f)) results.push_back(p.collider);
    });
    std::sort(results.begin(), results.end(),
              [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
    return static_cast<int>(results.size());
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, mask, triggers);
    return out;
}

int PhysicsWorld::OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> results,
                                        LayerMask mask, QueryTriggerInteraction triggers) {
    EnsureFresh();
    if (!(radius >= 0.0f) || results.empty()) return 0;
    const bool hitTriggers = HitsTriggers(triggers);
    WorldShape sphere;
    sphere.kind = ShapeKind::Sphere;
    sphere.a = sphere.b = center;
    sphere.radius = radius;
    size_t count = 0;
    ForEachCandidate(center - glm::vec3(radius), center + glm::vec3(radius), [&](uint32_t i) {
        const Proxy& p = _proxies[i];
        if (!mask.Contains(p.layer) || (p.trigger && !hitTriggers)) return;
        if (!narrow::Overlap(sphere, p.shape, 0.0f)) return;
        // Keep the earliest-made ones when there are more than fit.
        if (count < results.size()) {
            results[count++] = p.collider;
            std::push_heap(results.begin(), results.begin() + static_cast<std::ptrdiff_t>(count),
                           [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
        } else if (p.collider->serial() < results[0]->serial()) {
            auto cmp = [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); };
            std::pop_heap(results.begin(), results.end(), cmp);
            results[count - 1] = p.collider;
            std::push_heap(results.begin(), results.end(), cmp);
        }
    });
    std::sort(results.begin(), results.begin() + static_cast<std::ptrdiff_t>(count),
              [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
    return static_cast<int>(count);
}

void PhysicsWorld::CastRay(const Ray& ray, float maxDistance, LayerMask mask, bool hitTriggers, bool all,
                           std::vector<RaycastHit>& out) {
    out.clear();
    EnsureFresh();
    const glm::vec3 o = ray.origin;
    const float len = glm::length(ray.direction);
    if (_proxies.empty() || !(len > 0.0f) || !(maxDistance >= 0.0f)) return;
    const glm::vec3 u = ray.direction / len;
    // Clip to the box around everything: an unlimited ray ends where the colliders end.
    float t0 = 0.0f;
    float t1 = maxDistance;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(u[a]) < 1e-12f) {
            if (o[a] < _allMin[a] || o[a] > _allMax[a]) return;
            continue;
        }
        float lo = (_allMin[a] - o[a]) / u[a];
        float hi = (_allMax[a] - o[a]) / u[a];
        if (lo > hi) std::swap(lo, hi);
        t0 = std::max(t0, lo);
        t1 = std::min(t1, hi);
        if (t0 > t1) return;
    }
    RaycastHit best;
    bool found = false;
    auto test = [&](uint32_t i) {
        const Proxy& p = _proxies[i];
        if (!mask.Contains(p.layer) || (p.trigger && !hitTriggers)) return;
        const auto hit = narrow::RayCast(o, u, p.shape);
        if (!hit || hit->distance > maxDistance) return;
        RaycastHit h{p.collider, o + u * hit->distance, hit->normal, hit->distance};
        if (all) {
            out.push_back(h);
        } else if (!found || h.distance < best.distance ||
                   (h.distance == best.distance && h.collider->serial() < best.collider->serial())) {
            best = h;
            found = true;
        }
    };
    const uint32_t stamp = NextStamp();
    for (uint32_t l : _large) {
        _stamp[l] = stamp;
        test(l);
    }
    const glm::vec3 start = o + u * t0;
    int32_t cell[3];
    int32_t step[3];
    float tMax[3];
    float tDelta[3];
    int64_t budget = 1;
    for (int a = 0; a < 3; ++a) {
        cell[a] = CellOf(start[a], _invCellSize);
        const int32_t endCell = CellOf((o + u * t1)[a], _invCellSize);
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
        for (int64_t guard = 0; guard <= budget + 3; ++guard) {
            const uint32_t bucket = Hash(cell[0], cell[1], cell[2]) & _bucketMask;
            for (uint32_t e = _bucketStart[bucket]; e < _bucketStart[bucket + 1]; ++e) {
                const GridEntry& g = _entries[e];
                if (g.x != cell[0] || g.y != cell[1] || g.z != cell[2] || _stamp[g.proxy] == stamp) continue;
                _stamp[g.proxy] = stamp;
                test(g.proxy);
            }
            const int a = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
            const float leave = tMax[a];
            // Nothing in a later cell can be nearer than a hit before this cell's far side.
            if (!all && found && best.distance <= leave) break;
            if (leave > t1) break;
            cell[a] += step[a];
            tMax[a] += tDelta[a];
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

int PhysicsWorld::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, LayerMask mask,
                             QueryTriggerInteraction triggers) {
    CastRay(ray, maxDistance, mask, HitsTriggers(triggers), true, hits);
    return static_cast<int>(hits.size());
}

}  // namespace engine
