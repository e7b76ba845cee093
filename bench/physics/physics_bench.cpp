// A busy battle's physics, ours against Box2D on the same work (and a dense moving crowd, further
// down): 2,000 fast small bullets, 400
// zombies and 20 blades, all trigger volumes (sensors), plus 1,000 sphere overlaps and 1,000 ray
// casts per step. Box2D runs in the XY plane; ours in 3D with z = 0. Bullets do not meet bullets
// (layer matrix here, category bits there); queries look for zombies and blades only, as the guns
// and slots do. Before timing, both run the same steps and the pairs that begin contact and the
// query answers must match step by step, for both variants: unswept against plain Box2D, swept
// against Box2D with its bullet flag on the bullets. Box2D does not sweep sensors, so the swept
// variant may find more pairs than it; each of those must be a bullet whose path in that step
// crossed its target, and none may be missing.
//
// Box2D finds contacts at the start of a step, before it moves anything; ours after moving. Ours
// therefore starts with a step of zero length, so step k of both looks at the same positions.
// Bullets that leave the field come back on the other side; the field has an empty margin wider
// than a step's travel, so where that happens nothing can be touched.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "bench/common/alloc_counter.h"
#include "bench/common/ratio_report.h"
#include "engine/core/game_object.h"
#include "engine/core/trigger_listener.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

constexpr int kBullets = 2000;
constexpr int kZombies = 400;
constexpr int kBlades = 20;
constexpr int kQueries = 1000;
constexpr int kRays = 1000;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kHalfWidth = 24.0f;  // bullets wrap here
constexpr float kBottom = -4.0f;
constexpr float kTop = 84.0f;
constexpr float kInnerHalfWidth = 17.0f;  // zombies, blades and queries stay inside
constexpr float kInnerBottom = 3.0f;
constexpr float kInnerTop = 77.0f;
constexpr int kBulletLayer = 16;
constexpr int kZombieLayer = 17;
constexpr int kBladeLayer = 18;
constexpr uint16_t kBulletBit = 0x1, kZombieBit = 0x2, kBladeBit = 0x4;
constexpr float kBulletSpeed = 20.0f;

struct Body {
    float x, y, r, vx, vy;
};

struct Query {
    float x, y, r;
    float rx, ry, dx, dy;  // ray origin and unit direction
};

struct Scenario {
    std::vector<Body> bodies;  // bullets first, then zombies, then blades
    std::vector<Query> queries;
};

Scenario MakeScenario() {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> bx(-kHalfWidth, kHalfWidth);
    std::uniform_real_distribution<float> by(kBottom, kTop);
    std::uniform_real_distribution<float> ux(-kInnerHalfWidth, kInnerHalfWidth);
    std::uniform_real_distribution<float> uy(kInnerBottom, kInnerTop);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    Scenario s;
    for (int i = 0; i < kBullets; ++i) {
        const float a = angle(rng);
        s.bodies.push_back(
            {bx(rng), by(rng), 0.05f, std::cos(a) * kBulletSpeed, std::sin(a) * kBulletSpeed});
    }
    for (int i = 0; i < kZombies; ++i) s.bodies.push_back({ux(rng), uy(rng), 0.4f, 0, 0});
    for (int i = 0; i < kBlades; ++i) s.bodies.push_back({ux(rng), uy(rng), 1.0f, 0, 0});
    // Box2D reports nothing for a ray that starts inside a circle, ours a hit at distance 0; rays
    // start outside every target so that the answers can be compared.
    auto insideTarget = [&s](float x, float y) {
        for (size_t i = kBullets; i < s.bodies.size(); ++i) {
            const Body& b = s.bodies[i];
            if ((x - b.x) * (x - b.x) + (y - b.y) * (y - b.y) <= b.r * b.r) return true;
        }
        return false;
    };
    for (int i = 0; i < kQueries; ++i) {
        const float a = angle(rng);
        Query q{ux(rng), uy(rng), 3.0f, ux(rng), uy(rng), std::cos(a), std::sin(a)};
        while (insideTarget(q.rx, q.ry)) {
            q.rx = ux(rng);
            q.ry = uy(rng);
        }
        s.queries.push_back(q);
    }
    return s;
}

// Bullets that leave the field come back on the other side, as if fired again.
bool Wrap(float& x, float& y) {
    bool moved = false;
    if (x > kHalfWidth) x -= 2 * kHalfWidth, moved = true;
    if (x < -kHalfWidth) x += 2 * kHalfWidth, moved = true;
    if (y > kTop) y -= kTop - kBottom, moved = true;
    if (y < kBottom) y += kTop - kBottom, moved = true;
    return moved;
}

using Pair = std::pair<int, int>;  // body indices, lower first

// Writes down, for the bodies of one battle, the pairs that began contact.
class PairRecorder : public engine::Component, public engine::TriggerListener {
public:
    int index = 0;
    std::vector<Pair>* begun = nullptr;

    void OnTriggerEnter(engine::Collider& other) override {
        const PairRecorder* peer = other.gameObject().GetComponent<PairRecorder>();
        if (peer && begun && index < peer->index) begun->emplace_back(index, peer->index);
    }
};

struct QueryTotals {
    long overlaps = 0;
    long rayHits = 0;
};

class OurBattle {
public:
    explicit OurBattle(const Scenario& s, bool sweep) : _scenario(s) {
        engine::SetPhysics(&_physics);
        _physics.settings.defaultContactOffset = 0.0f;
        _physics.settings.continuousDetection = sweep;
        _physics.IgnoreLayerCollision(kBulletLayer, kBulletLayer);
        for (size_t i = 0; i < s.bodies.size(); ++i) {
            const Body& b = s.bodies[i];
            engine::GameObject& go = engine::GameObject::Create("b");
            go.SetLayer(i < kBullets              ? kBulletLayer
                        : i < kBullets + kZombies ? kZombieLayer
                                                  : kBladeLayer);
            go.transform().SetPosition({b.x, b.y, 0});
            auto& c = go.AddComponent<engine::SphereCollider>();
            c.radius = b.r;
            c.isTrigger = true;
            auto& recorder = go.AddComponent<PairRecorder>();
            recorder.index = static_cast<int>(i);
            recorder.begun = &_begun;
            if (i < kBullets) {
                auto& rb = go.AddComponent<engine::Rigidbody>();
                rb.useGravity = false;
                rb.velocity = {b.vx, b.vy, 0};
                _bullets.push_back(&go.transform());
            }
        }
        _results.reserve(256);
        engine::SetPhysics(nullptr);
        _physics.Step(0.0f);
        _firstBegins = _physics.lastStepBeginCount();
        _firstPairs = _begun;
    }

    int Step(QueryTotals& totals) {
        _begun.clear();
        _before.clear();
        for (const engine::Transform* t : _bullets) _before.push_back(t->position());
        _physics.Step(kDt);
        const int begins = _physics.lastStepBeginCount();
        for (engine::Transform* t : _bullets) {
            glm::vec3 p = t->position();
            if (Wrap(p.x, p.y)) t->SetPosition(p);
        }
        for (const Query& q : _scenario.queries) {
            totals.overlaps += _physics.OverlapSphere({q.x, q.y, 0}, q.r, _results, kTargets);
            if (_physics.Raycast(engine::Ray({q.rx, q.ry, 0}, {q.dx, q.dy, 0}), 200.0f, kTargets)) {
                ++totals.rayHits;
            }
        }
        return begins;
    }

    int firstBegins() const { return _firstBegins; }
    const std::vector<Pair>& firstPairs() const { return _firstPairs; }
    // The pairs that began in the last step, and where each bullet stood before it.
    const std::vector<Pair>& begunPairs() const { return _begun; }
    glm::vec3 bulletBefore(int i) const { return _before[static_cast<size_t>(i)]; }

private:
    static constexpr engine::LayerMask kTargets =
        engine::LayerMask::Of(kZombieLayer) | engine::LayerMask::Of(kBladeLayer);
    const Scenario& _scenario;
    int _firstBegins = 0;
    std::vector<Pair> _firstPairs;
    std::vector<Pair> _begun;
    std::vector<glm::vec3> _before;
    engine::PhysicsWorld _physics;
    engine::World _world;
    std::vector<engine::Transform*> _bullets;
    std::vector<engine::Collider*> _results;
};

class BeginCounter : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override {
        ++begins;
        const auto a = static_cast<int>(contact->GetFixtureA()->GetUserData().pointer) - 1;
        const auto b = static_cast<int>(contact->GetFixtureB()->GetUserData().pointer) - 1;
        begun.emplace_back(std::min(a, b), std::max(a, b));
    }
    int begins = 0;
    std::vector<Pair> begun;
};

class OverlapCallback : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* f) override {
        if ((f->GetFilterData().categoryBits & (kZombieBit | kBladeBit)) == 0) return true;
        if (b2TestOverlap(&probe, 0, f->GetShape(), 0, probeXf, f->GetBody()->GetTransform()))
            ++count;
        return true;
    }
    b2CircleShape probe;
    b2Transform probeXf;
    long count = 0;
};

class ClosestRay : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
        if ((f->GetFilterData().categoryBits & (kZombieBit | kBladeBit)) == 0) return -1.0f;
        hit = true;
        return fraction;
    }
    bool hit = false;
};

class Box2DBattle {
public:
    // `bullets`: the bullets carry Box2D's bullet flag (continuous collision).
    explicit Box2DBattle(const Scenario& s, bool bullets = false)
        : _scenario(s), _world(b2Vec2(0, 0)) {
        _world.SetAllowSleeping(false);
        _world.SetContactListener(&_listener);
        for (size_t i = 0; i < s.bodies.size(); ++i) {
            const Body& b = s.bodies[i];
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(b.x, b.y);
            def.linearVelocity.Set(b.vx, b.vy);
            def.gravityScale = 0.0f;
            def.bullet = bullets && i < kBullets;
            b2Body* body = _world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = b.r;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.isSensor = true;
            fd.density = 1.0f;
            fd.userData.pointer = i + 1;
            if (i < kBullets) {
                fd.filter.categoryBits = kBulletBit;
                fd.filter.maskBits = kZombieBit | kBladeBit;
            } else {
                fd.filter.categoryBits = i < kBullets + kZombies ? kZombieBit : kBladeBit;
                fd.filter.maskBits = 0xFFFF;
            }
            body->CreateFixture(&fd);
            if (i < kBullets) _bullets.push_back(body);
        }
    }

    int Step(QueryTotals& totals) {
        _listener.begins = 0;
        _listener.begun.clear();
        _world.Step(kDt, 8, 3);
        for (b2Body* b : _bullets) {
            b2Vec2 p = b->GetPosition();
            if (Wrap(p.x, p.y)) b->SetTransform(p, 0.0f);
        }
        for (const Query& q : _scenario.queries) {
            OverlapCallback overlap;
            overlap.probe.m_radius = q.r;
            overlap.probeXf.Set(b2Vec2(q.x, q.y), 0.0f);
            b2AABB box;
            box.lowerBound.Set(q.x - q.r, q.y - q.r);
            box.upperBound.Set(q.x + q.r, q.y + q.r);
            _world.QueryAABB(&overlap, box);
            totals.overlaps += overlap.count;
            ClosestRay ray;
            _world.RayCast(&ray, b2Vec2(q.rx, q.ry),
                           b2Vec2(q.rx + q.dx * 200.0f, q.ry + q.dy * 200.0f));
            if (ray.hit) ++totals.rayHits;
        }
        return _listener.begins;
    }

    const std::vector<Pair>& begunPairs() const { return _listener.begun; }

private:
    const Scenario& _scenario;
    b2World _world;
    BeginCounter _listener;
    std::vector<b2Body*> _bullets;
};

const Scenario& TheScenario() {
    static const Scenario s = MakeScenario();
    return s;
}

// Whether bullet `bullet`, moving from `from` by one step of its velocity, came within reach of
// body `target` on the way.
bool PathMeets(const Scenario& s, int bullet, glm::vec3 from, int target) {
    const Body& b = s.bodies[static_cast<size_t>(bullet)];
    const Body& t = s.bodies[static_cast<size_t>(target)];
    const glm::vec2 p(from.x, from.y);
    const glm::vec2 d = glm::vec2(b.vx, b.vy) * kDt;
    const glm::vec2 c(t.x, t.y);
    const float along = std::clamp(glm::dot(c - p, d) / glm::dot(d, d), 0.0f, 1.0f);
    const float reach = b.r + t.r;
    return glm::dot(p + d * along - c, p + d * along - c) <= reach * reach * 1.0001f;
}

std::vector<Pair> Sorted(std::vector<Pair> pairs) {
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// Same work, same pairs: stops the program when the two disagree. Returns whether they match.
bool CheckSamePairs(bool sweep) {
    const Scenario& s = TheScenario();
    OurBattle ours(s, sweep);
    Box2DBattle peer(s, sweep);
    QueryTotals ourTotals, peerTotals;
    constexpr int kSteps = 300;
    // Entry k of both lists looks at the positions after k moves: ours of step k, Box2D's of
    // step k + 1 (it finds contacts before moving).
    std::vector<Pair> ourPairs = Sorted(ours.firstPairs());
    long total = 0, onlyOurs = 0, onlyPeer = 0, crossed = 0;
    for (int i = 0; i < kSteps; ++i) {
        peer.Step(peerTotals);
        const std::vector<Pair> peerPairs = Sorted(peer.begunPairs());
        std::vector<Pair> extra, missing;
        std::set_difference(ourPairs.begin(), ourPairs.end(), peerPairs.begin(), peerPairs.end(),
                            std::back_inserter(extra));
        std::set_difference(peerPairs.begin(), peerPairs.end(), ourPairs.begin(), ourPairs.end(),
                            std::back_inserter(missing));
        total += static_cast<long>(peerPairs.size());
        onlyOurs += static_cast<long>(extra.size());
        onlyPeer += static_cast<long>(missing.size());
        if (i > 0 && sweep) {
            // The pairs found in our step i that Box2D's positions never showed touching.
            for (const Pair& p : extra) {
                if (p.first < kBullets &&
                    PathMeets(s, p.first, ours.bulletBefore(p.first), p.second))
                    ++crossed;
            }
        }
        ours.Step(ourTotals);
        ourPairs = Sorted(ours.begunPairs());
    }
    std::printf(
        "pair check, %s, over %d steps: %ld pairs began in Box2D; only ours %ld (%ld of them "
        "bullets crossing their target within a step), only Box2D %ld; overlaps %ld vs %ld, "
        "ray hits %ld vs %ld\n",
        sweep ? "swept vs Box2D bullets" : "unswept vs Box2D", kSteps, total, onlyOurs, crossed,
        onlyPeer, ourTotals.overlaps, peerTotals.overlaps, ourTotals.rayHits, peerTotals.rayHits);
    const bool pairsAgree = sweep ? onlyPeer == 0 && crossed == onlyOurs : onlyOurs + onlyPeer == 0;
    return pairsAgree && total > 0 && ourTotals.overlaps == peerTotals.overlaps &&
           ourTotals.rayHits == peerTotals.rayHits;
}

void BM_OurPhysicsStep(benchmark::State& state) {
    OurBattle battle(TheScenario(), state.range(0) != 0);
    QueryTotals totals;
    for (int i = 0; i < 30; ++i) battle.Step(totals);  // grow every buffer to its working size
    long begins = 0;
    bench::AllocationScope allocations;
    for (auto _ : state) begins += battle.Step(totals);
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["begins_per_step"] =
        static_cast<double>(begins) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(totals);
}
BENCHMARK(BM_OurPhysicsStep)->Arg(0)->Arg(1)->ArgName("swept")->Unit(benchmark::kMillisecond);

void BM_Box2DStep(benchmark::State& state) {
    Box2DBattle battle(TheScenario(), state.range(0) != 0);
    QueryTotals totals;
    for (int i = 0; i < 30; ++i) battle.Step(totals);
    long begins = 0;
    bench::AllocationScope allocations;
    for (auto _ : state) begins += battle.Step(totals);
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["begins_per_step"] =
        static_cast<double>(begins) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(totals);
}
BENCHMARK(BM_Box2DStep)->Arg(0)->Arg(1)->ArgName("bullets")->Unit(benchmark::kMillisecond);

// A dense crowd as a burst of zombies makes it: trigger spheres packed on a strip 5.6 wide and
// 1.5 tall, each shuffled a little every step so that pairs keep parting and meeting, with the
// crowd's layer keeping every contact (0) or only entries (1). The same crowd, moved the same way
// (the same random numbers in the same order), also runs in Box2D as sensors on bodies placed
// each step; with no contact margin both must find the same pairs begin in every step.
constexpr float kCrowdHalfWidth = 2.8f;
constexpr float kCrowdHeight = 1.5f;

float CrowdRadius(int i) { return 0.35f + 0.05f * static_cast<float>(i % 3); }

class DenseCrowd {
public:
    DenseCrowd(int members, bool entryOnly, float margin = 0.01f, bool record = false) : _rng(3) {
        engine::SetPhysics(&_physics);
        _physics.settings.defaultContactOffset = margin;
        if (entryOnly) _physics.SetEntryOnlyLayer(kZombieLayer);
        std::uniform_real_distribution<float> x(-kCrowdHalfWidth, kCrowdHalfWidth);
        std::uniform_real_distribution<float> y(0.0f, kCrowdHeight);
        for (int i = 0; i < members; ++i) {
            engine::GameObject& go = engine::GameObject::Create("z");
            go.SetLayer(kZombieLayer);
            go.transform().SetPosition({x(_rng), y(_rng), 0.0f});
            auto& c = go.AddComponent<engine::SphereCollider>();
            c.radius = CrowdRadius(i);
            c.isTrigger = true;
            if (record) {
                auto& recorder = go.AddComponent<PairRecorder>();
                recorder.index = i;
                recorder.begun = &_begun;
            }
            _members.push_back(&go.transform());
        }
        engine::SetPhysics(nullptr);
    }

    int Step() {
        _begun.clear();
        std::uniform_real_distribution<float> jitter(-0.03f, 0.03f);
        for (engine::Transform* t : _members) {
            const glm::vec3 p = t->position();
            t->SetPosition({std::clamp(p.x + jitter(_rng), -kCrowdHalfWidth, kCrowdHalfWidth),
                            std::clamp(p.y + jitter(_rng), 0.0f, kCrowdHeight), 0.0f});
        }
        _physics.Step(kDt);
        return _physics.lastStepBeginCount();
    }

    int touching() const {
        return _physics.contactCount() + _physics.lastStepEntryOnlyTouchCount();
    }
    const std::vector<Pair>& begunPairs() const { return _begun; }
    glm::vec3 position(int i) const { return _members[static_cast<size_t>(i)]->position(); }

private:
    std::mt19937 _rng;
    engine::PhysicsWorld _physics;
    engine::World _world;
    std::vector<engine::Transform*> _members;
    std::vector<Pair> _begun;
};

class Box2DCrowd {
public:
    explicit Box2DCrowd(int members) : _rng(3), _world(b2Vec2(0, 0)) {
        _world.SetContactListener(&_listener);
        _world.SetAllowSleeping(false);
        std::uniform_real_distribution<float> x(-kCrowdHalfWidth, kCrowdHalfWidth);
        std::uniform_real_distribution<float> y(0.0f, kCrowdHeight);
        for (int i = 0; i < members; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.gravityScale = 0.0f;
            const float px = x(_rng);
            const float py = y(_rng);
            def.position.Set(px, py);
            b2Body* body = _world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = CrowdRadius(i);
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.isSensor = true;
            fd.userData.pointer = static_cast<uintptr_t>(i + 1);
            body->CreateFixture(&fd);
            _bodies.push_back(body);
        }
    }

    int Step() {
        _listener.begins = 0;
        _listener.begun.clear();
        std::uniform_real_distribution<float> jitter(-0.03f, 0.03f);
        for (b2Body* b : _bodies) {
            const b2Vec2 p = b->GetPosition();
            const float px = std::clamp(p.x + jitter(_rng), -kCrowdHalfWidth, kCrowdHalfWidth);
            const float py = std::clamp(p.y + jitter(_rng), 0.0f, kCrowdHeight);
            b->SetTransform(b2Vec2(px, py), 0.0f);
        }
        _world.Step(kDt, 1, 1);
        return _listener.begins;
    }

    const std::vector<Pair>& begunPairs() const { return _listener.begun; }

private:
    std::mt19937 _rng;
    b2World _world;
    BeginCounter _listener;
    std::vector<b2Body*> _bodies;
};

// The dense crowd in both worlds for a number of steps: the pairs that begin must be the same in
// every step, but for pairs standing so nearly at touching distance, then or at the step before,
// that the two tests fall either way (Box2D's distance test has a tolerance of its own, 1.2e-6).
bool CheckSameCrowdPairs(int members) {
    DenseCrowd ours(members, true, 0.0f, true);
    Box2DCrowd peer(members);
    constexpr int kSteps = 120;
    long total = 0, differ = 0, ties = 0;
    std::vector<glm::vec3> was(static_cast<size_t>(members));
    for (int step = 0; step < kSteps; ++step) {
        for (int i = 0; i < members; ++i) was[static_cast<size_t>(i)] = ours.position(i);
        ours.Step();
        peer.Step();
        const std::vector<Pair> a = Sorted(ours.begunPairs());
        const std::vector<Pair> b = Sorted(peer.begunPairs());
        std::vector<Pair> apart;
        std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(),
                                      std::back_inserter(apart));
        total += static_cast<long>(b.size());
        for (const Pair& p : apart) {
            const glm::vec3 d = ours.position(p.first) - ours.position(p.second);
            const float reach = CrowdRadius(p.first) + CrowdRadius(p.second);
            const glm::vec3 before =
                was[static_cast<size_t>(p.first)] - was[static_cast<size_t>(p.second)];
            // Near touching now, or at the step before (then one of the two saw no begin).
            if (std::abs(glm::length(d) - reach) < 1e-4f ||
                std::abs(glm::length(before) - reach) < 1e-4f) {
                ++ties;
            } else {
                ++differ;
                std::printf("step %d: pair %d-%d began in %s only, %g apart (%g before)\n", step,
                            p.first, p.second,
                            std::binary_search(a.begin(), a.end(), p) ? "ours" : "Box2D",
                            glm::length(d) - reach, glm::length(before) - reach);
            }
        }
    }
    std::printf(
        "pair check, dense crowd of %d, over %d steps: %ld pairs began in Box2D; %ld differ; %ld "
        "more stood at touching distance (within 1e-4) then or a step before\n",
        members, kSteps, total, differ, ties);
    return total > 0 && differ == 0;
}

void BM_DenseCrowdStep(benchmark::State& state) {
    DenseCrowd crowd(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (int i = 0; i < 10; ++i) crowd.Step();
    long begins = 0;
    bench::AllocationScope allocations;
    for (auto _ : state) begins += crowd.Step();
    state.counters["touching_pairs"] = crowd.touching();
    state.counters["begins_per_step"] =
        static_cast<double>(begins) / static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DenseCrowdStep)
    ->ArgsProduct({{1000, 2000, 4000}, {0, 1}})
    ->ArgNames({"members", "entryOnly"})
    ->Unit(benchmark::kMillisecond);

// The crowd against Box2D on the same work: no margin, entry-only on our side (what the
// zombies' layer is), the members moved the same way in both.
template <typename Crowd>
void CrowdSteps(benchmark::State& state, Crowd& crowd) {
    for (int i = 0; i < 10; ++i) crowd.Step();
    long begins = 0;
    for (auto _ : state) begins += crowd.Step();
    state.counters["begins_per_step"] =
        static_cast<double>(begins) / static_cast<double>(state.iterations());
}

void BM_OurDenseCrowd(benchmark::State& state) {
    DenseCrowd crowd(static_cast<int>(state.range(0)), true, 0.0f);
    CrowdSteps(state, crowd);
}
BENCHMARK(BM_OurDenseCrowd)
    ->Arg(1000)
    ->Arg(2000)
    ->ArgName("members")
    ->Unit(benchmark::kMillisecond);

void BM_Box2DDenseCrowd(benchmark::State& state) {
    Box2DCrowd crowd(static_cast<int>(state.range(0)));
    CrowdSteps(state, crowd);
}
BENCHMARK(BM_Box2DDenseCrowd)
    ->Arg(1000)
    ->Arg(2000)
    ->ArgName("members")
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const bool unswept = CheckSamePairs(false);
    const bool swept = CheckSamePairs(true);
    const bool crowd = CheckSameCrowdPairs(1000);
    if (!unswept || !swept || !crowd) {
        std::printf("contact pairs differ from Box2D\n");
        return 1;
    }
    return bench::RunWithRatios(
        argc, argv,
        {{"battle physics step vs Box2D", "BM_OurPhysicsStep/swept:0", "BM_Box2DStep/bullets:0"},
         {"battle physics step, swept, vs Box2D with bullets", "BM_OurPhysicsStep/swept:1",
          "BM_Box2DStep/bullets:1"},
         {"dense moving crowd of 1,000 vs Box2D", "BM_OurDenseCrowd/members:1000",
          "BM_Box2DDenseCrowd/members:1000"},
         {"dense moving crowd of 2,000 vs Box2D", "BM_OurDenseCrowd/members:2000",
          "BM_Box2DDenseCrowd/members:2000"}});
}
