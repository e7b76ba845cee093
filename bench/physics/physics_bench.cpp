// A busy battle's physics, ours against Box2D on the same work: 2,000 fast small bullets, 400
// zombies and 20 blades, all trigger volumes (sensors), plus 1,000 sphere overlaps and 1,000 ray
// casts per step. Box2D runs in the XY plane; ours in 3D with z = 0. Bullets do not meet bullets
// (layer matrix here, category bits there); queries look for zombies and blades only, as the guns
// and slots do. Before timing, both run the same steps and the begin-contact counts and query
// answers must match step by step.
//
// Box2D finds contacts at the start of a step, before it moves anything; ours after moving. Ours
// therefore starts with a step of zero length, so step k of both looks at the same positions.
// Bullets that leave the field come back on the other side; the field has an empty margin wider
// than a step's travel, so where that happens nothing can be touched.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "bench/common/alloc_counter.h"
#include "bench/common/ratio_report.h"
#include "engine/core/game_object.h"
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
    }

    int Step(QueryTotals& totals) {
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

private:
    static constexpr engine::LayerMask kTargets =
        engine::LayerMask::Of(kZombieLayer) | engine::LayerMask::Of(kBladeLayer);
    const Scenario& _scenario;
    int _firstBegins = 0;
    engine::PhysicsWorld _physics;
    engine::World _world;
    std::vector<engine::Transform*> _bullets;
    std::vector<engine::Collider*> _results;
};

class BeginCounter : public b2ContactListener {
public:
    void BeginContact(b2Contact*) override { ++begins; }
    int begins = 0;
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
    explicit Box2DBattle(const Scenario& s) : _scenario(s), _world(b2Vec2(0, 0)) {
        _world.SetAllowSleeping(false);
        _world.SetContactListener(&_listener);
        for (size_t i = 0; i < s.bodies.size(); ++i) {
            const Body& b = s.bodies[i];
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(b.x, b.y);
            def.linearVelocity.Set(b.vx, b.vy);
            def.gravityScale = 0.0f;
            b2Body* body = _world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = b.r;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.isSensor = true;
            fd.density = 1.0f;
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

// Same work, same answers: stops the program when the two disagree.
void CheckSameContacts() {
    OurBattle ours(TheScenario(), false);
    Box2DBattle peer(TheScenario());
    QueryTotals ourTotals, peerTotals;
    constexpr int kSteps = 120;
    std::vector<int> ourBegins{ours.firstBegins()}, peerBegins;
    for (int i = 0; i < kSteps; ++i) {
        ourBegins.push_back(ours.Step(ourTotals));
        peerBegins.push_back(peer.Step(peerTotals));
    }
    long total = 0;
    int mismatches = 0;
    // Entry k of both lists looks at the positions after k moves.
    for (int i = 0; i < kSteps; ++i) {
        total += ourBegins[static_cast<size_t>(i)];
        if (ourBegins[static_cast<size_t>(i)] != peerBegins[static_cast<size_t>(i)]) ++mismatches;
    }
    std::printf(
        "contact check over %d steps: %ld begin contacts, %d steps differ; overlaps %ld vs %ld, "
        "ray hits %ld vs %ld\n",
        kSteps, total, mismatches, ourTotals.overlaps, peerTotals.overlaps, ourTotals.rayHits,
        peerTotals.rayHits);
    if (mismatches != 0 || total == 0 || ourTotals.overlaps != peerTotals.overlaps ||
        ourTotals.rayHits != peerTotals.rayHits) {
        std::printf("contact sets differ from Box2D\n");
        std::exit(1);
    }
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
    Box2DBattle battle(TheScenario());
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
BENCHMARK(BM_Box2DStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    CheckSameContacts();
    return bench::RunWithRatios(
        argc, argv,
        {{"battle physics step vs Box2D", "BM_OurPhysicsStep/swept:0", "BM_Box2DStep"},
         {"battle physics step, swept, vs Box2D", "BM_OurPhysicsStep/swept:1", "BM_Box2DStep"}});
}
