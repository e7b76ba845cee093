/*
 * Checks what overlap queries and ray casts return: the right colliders, in creation order or
 * nearest first, filtered by layer mask and trigger choice, and current after colliders are added,
 * moved, switched or destroyed. The first tests use small hand-placed scenes whose distances can
 * be worked out on paper. The later ones fill the world with random shapes, call Step, and compare
 * contact counts and query results with a plain loop over the narrow phase. In those loops the
 * colliders and their shapes or motions share one index, so both lists must be filled in the same
 * order.
 */
#include <algorithm>
#include <limits>
#include <random>

#include "engine/physics/narrow_phase.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A query sphere of radius 2 at the origin reaches four of the five shapes: the near sides of c
// and a are 1.5 away, t begins at y = 1, b surrounds the centre, and "far" stays 49.5 away. The
// expected lists below rest on these numbers.
class OverlapQueries : public PhysicsFixture {
protected:
    OverlapQueries() {
        // Made in an order unlike their places, on two layers, one of them a trigger.
        c = &Sphere("c", {2, 0, 0}, 0.5f, false, 3);
        a = &Sphere("a", {-2, 0, 0}, 0.5f, false, 3);
        t = &Box("t", {0, 1.5f, 0}, {1, 1, 1}, true, 4);
        b = &Sphere("b", {0, 0, 0}, 0.5f, false, 4);
        Sphere("far", {50, 0, 0}, 0.5f, false, 3);
    }
    SphereCollider* a;
    SphereCollider* b;
    SphereCollider* c;
    BoxCollider* t;
};

TEST_F(OverlapQueries, ResultsComeInCreationOrder) {
    EXPECT_THAT(physics.OverlapSphere({0, 0, 0}, 2.0f), ElementsAre(c, a, t, b));
    physics.Step(0.016f);
    EXPECT_THAT(physics.OverlapSphere({0, 0, 0}, 2.0f), ElementsAre(c, a, t, b));
}

TEST_F(OverlapQueries, MasksAndTriggerChoiceFilter) {
    EXPECT_THAT(physics.OverlapSphere({0, 0, 0}, 2.0f, LayerMask::Of(3)), ElementsAre(c, a));
    EXPECT_THAT(physics.OverlapSphere({0, 0, 0}, 2.0f, LayerMask::Of(4)), ElementsAre(t, b));
    EXPECT_THAT(
        physics.OverlapSphere({0, 0, 0}, 2.0f, LayerMask::Of(4), QueryTriggerInteraction::Ignore),
        ElementsAre(b));
    // A call that leaves the trigger choice out follows this setting, while an explicit Ignore or
    // Collide overrides it. With the setting off, the same layer 4 query drops t, and Collide
    // brings it back.
    physics.settings.queriesHitTriggers = false;
    EXPECT_THAT(physics.OverlapSphere({0, 0, 0}, 2.0f, LayerMask::Of(4)), ElementsAre(b));
    EXPECT_THAT(
        physics.OverlapSphere({0, 0, 0}, 2.0f, LayerMask::Of(4), QueryTriggerInteraction::Collide),
        ElementsAre(t, b));
    EXPECT_THAT(physics.OverlapSphere({0, 0, 0}, 2.0f, LayerMask::None()), IsEmpty());
}

TEST_F(OverlapQueries, ShapesCountOnlyWhereTheyReallyAre) {
    // The box's corner region is inside its bounds but outside a sphere reaching only its box.
    EXPECT_THAT(physics.OverlapSphere({0.9f, 2.4f, 0}, 0.3f), IsEmpty());
    // The box corner nearest to both probes is (0.5, 2, 0). From (0.9, 2.4, 0) it is about 0.57
    // away, beyond the radius of 0.3; from (0.7, 2.2, 0) it is about 0.28 away, just within it.
    EXPECT_THAT(physics.OverlapSphere({0.7f, 2.2f, 0}, 0.3f), ElementsAre(t));
    // Both centres are 1.0 away, exactly the sum of the radii, so a strict less-than would lose
    // both spheres. The nearest point of t, (0.5, 1, 0), is about 1.12 away and stays out.
    EXPECT_THAT(physics.OverlapSphere({1.0f, 0, 0}, 0.5f), ElementsAre(c, b));  // touching counts
    // A negative radius finds nothing, even with the centre inside b. Squaring the summed radii,
    // -0.5, without looking at the sign would count b.
    EXPECT_THAT(physics.OverlapSphere({0, 0, 0}, -1.0f), IsEmpty());
}

TEST_F(OverlapQueries, CallerBuffersAreFilledWithoutSurprises) {
    // The vector starts with stale entries, which the query must replace rather than append to.
    std::vector<Collider*> results{a, a, a};
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 2.0f, results), 4);
    EXPECT_THAT(results, ElementsAre(c, a, t, b));

    // A short buffer keeps the earliest made, in order.
    Collider* buffer[2] = {};
    // The return value is the number of entries written, 2, not the 4 colliders in reach.
    EXPECT_EQ(physics.OverlapSphereNonAlloc({0, 0, 0}, 2.0f, buffer), 2);
    EXPECT_EQ(buffer[0], c);
    EXPECT_EQ(buffer[1], a);
}

TEST_F(OverlapQueries, NewAndSwitchedCollidersAreSeenAtOnce) {
    auto& fresh = Sphere("fresh", {0, -1.2f, 0}, 0.3f);
    // No Step or SyncTransforms stands between creating the sphere and asking for it, so the query
    // itself has to take in the change. The same goes for the two switches below.
    EXPECT_THAT(physics.OverlapSphere({0, -1.2f, 0}, 0.1f), ElementsAre(&fresh));
    fresh.SetEnabled(false);
    EXPECT_THAT(physics.OverlapSphere({0, -1.2f, 0}, 0.1f), IsEmpty());
    b->gameObject().SetActive(false);
    EXPECT_THAT(physics.OverlapSphere({0, 0, 0}, 2.0f), ElementsAre(c, a, t));
}

TEST_F(OverlapQueries, MovesByHandShowAfterSyncOrStep) {
    a->transform().SetPosition({0, -5, 0});
    // Moves by hand are only checked after SyncTransforms or Step. What a query returns between
    // the move and either call is left open here.
    physics.SyncTransforms();
    EXPECT_THAT(physics.OverlapSphere({0, -5, 0}, 0.1f), ElementsAre(a));
    c->transform().SetPosition({0, -7, 0});
    physics.Step(0.016f);
    EXPECT_THAT(physics.OverlapSphere({0, -7, 0}, 0.1f), ElementsAre(c));
}

// One row of the ray table. With expected set to nullptr the test stops after checking for a miss,
// so distance and normal are ignored. The hit point has no field because it follows from the ray
// and the distance.
struct RayCase {
    const char* name;
    Ray ray;
    float maxDistance;
    LayerMask mask;
    const char* expected;  // nullptr: a miss
    float distance;
    glm::vec3 normal;
};

// The ball, crate and hidden sphere stand in line along z with their near sides at 9, 19 and 29.
// The pill stands upright at x = 5, and its height of 3 includes the round caps, so its top is at
// y = 1.5. The distant sphere begins 999 up.
class Raycasts : public PhysicsFixture {
protected:
    Raycasts() {
        Sphere("ball", {0, 0, 10}, 1.0f, false, 1);
        Box("crate", {0, 0, 20}, {2, 2, 2}, false, 9);
        // Layer names live outside the fixture, so the destructor has to reset them or this one
        // would still be set for later tests.
        Layers::SetLayerName(9, "Crates");
        auto& pill = Object("pill", {5, 0, 0}, 3).AddComponent<CapsuleCollider>();
        pill.radius = 0.5f;
        pill.height = 3.0f;
        Sphere("hidden", {0, 0, 30}, 1.0f, false, Layers::IgnoreRaycast);
        Sphere("distant", {0, 1000, 0}, 1.0f, false, 1);
    }
    ~Raycasts() override { Layers::ResetNames(); }
};

TEST_F(Raycasts, NearestHitMaskAndLength) {
    const float inf = std::numeric_limits<float>::infinity();
    // Distances run to the surface, not the centre: the ray falling on the pill goes from y = 10
    // to 1.5, which gives 8.5. A length of exactly 9 still hits the ball. A ray starting inside a
    // shape reports distance 0 and a normal pointing back along the ray, and a zero direction is a
    // plain miss.
    const RayCase cases[] = {
        {"nearest of a line of shapes",
         Ray({0, 0, 0}, {0, 0, 1}),
         inf,
         LayerMask::All(),
         "ball",
         9.0f,
         {0, 0, -1}},
        {"mask skips the nearer one",
         Ray({0, 0, 0}, {0, 0, 1}),
         inf,
         LayerMask::Of(9),
         "crate",
         19.0f,
         {0, 0, -1}},
        {"a layer by name",
         Ray({0, 0, 0}, {0, 0, 1}),
         inf,
         LayerMask::GetMask("Crates"),
         "crate",
         19.0f,
         {0, 0, -1}},
        {"too short", Ray({0, 0, 0}, {0, 0, 1}), 8.5f, LayerMask::All(), nullptr, 0, {}},
        {"exactly long enough",
         Ray({0, 0, 0}, {0, 0, 1}),
         9.0f,
         LayerMask::All(),
         "ball",
         9.0f,
         {0, 0, -1}},
        {"unlimited reaches far",
         Ray({0, 0, 0}, {0, 1, 0}),
         inf,
         LayerMask::All(),
         "distant",
         999.0f,
         {0, -1, 0}},
        {"capsule side",
         Ray({0, 1, 0}, {1, 0, 0}),
         inf,
         LayerMask::All(),
         "pill",
         4.5f,
         {-1, 0, 0}},
        {"capsule cap",
         Ray({5, 10, 0}, {0, -1, 0}),
         inf,
         LayerMask::All(),
         "pill",
         8.5f,
         {0, 1, 0}},
        {"box from the side",
         Ray({10, 0.5f, 20}, {-1, 0, 0}),
         inf,
         LayerMask::All(),
         "crate",
         9.0f,
         {1, 0, 0}},
        {"ignore-raycast layer is skipped by default",
         Ray({0, 0, 25}, {0, 0, 1}),
         inf,
         LayerMask::DefaultRaycastLayers(),
         nullptr,
         0,
         {}},
        {"unless asked for",
         Ray({0, 0, 25}, {0, 0, 1}),
         inf,
         LayerMask::All(),
         "hidden",
         4.0f,
         {0, 0, -1}},
        {"starting inside",
         Ray({0, 0, 10.2f}, {0, 0, 1}),
         inf,
         LayerMask::All(),
         "ball",
         0.0f,
         {0, 0, -1}},
        {"pointing away", Ray({0, 0, -1}, {0, 0, -1}), inf, LayerMask::All(), nullptr, 0, {}},
        {"passing beside", Ray({3, 0, 0}, {0, 0, 1}), inf, LayerMask::All(), nullptr, 0, {}},
        {"no direction", Ray({0, 0, 0}, {0, 0, 0}), inf, LayerMask::All(), nullptr, 0, {}},
    };
    for (const RayCase& rc : cases) {
        SCOPED_TRACE(rc.name);
        const auto hit = physics.Raycast(rc.ray, rc.maxDistance, rc.mask);
        if (!rc.expected) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        // The lines below dereference hit, so a wrong miss has to stop here. ASSERT leaves the
        // whole test, and the remaining rows are then not run.
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->gameObject().name(), rc.expected);
        EXPECT_NEAR(hit->distance, rc.distance, 1e-3f);
        EXPECT_NEAR(glm::distance(hit->normal, rc.normal), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(hit->point, rc.ray.GetPoint(rc.distance)), 0.0f, 1e-3f);
    }
}

TEST_F(Raycasts, AllHitsNearestFirst) {
    std::vector<RaycastHit> hits;
    // The third hit counts only because the mask is All; the hidden sphere is on the IgnoreRaycast
    // layer.
    EXPECT_EQ(physics.RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), hits,
                                 std::numeric_limits<float>::infinity(), LayerMask::All()),
              3);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].transform().gameObject().name(), "ball");
    EXPECT_EQ(hits[1].transform().gameObject().name(), "crate");
    EXPECT_EQ(hits[2].transform().gameObject().name(), "hidden");
}

TEST(PlaneTest, RayMeetsPlaneInFrontOnly) {
    // The normal comes first, then a point on the plane, which puts it at z = 5. The rays below
    // run towards it, away from it and parallel to it, and only the first gets a distance.
    const Plane p({0, 0, 1}, {0, 0, 5});
    EXPECT_FLOAT_EQ(*p.Raycast(Ray({1, 2, 0}, {0, 0, 1})), 5.0f);
    EXPECT_FALSE(p.Raycast(Ray({1, 2, 0}, {0, 0, -1})).has_value());
    EXPECT_FALSE(p.Raycast(Ray({1, 2, 0}, {1, 0, 0})).has_value());
}

// The broad phase must never change an answer: compare with testing every shape.
TEST_F(PhysicsFixture, GridAnswersMatchTestingEverything) {
    // The fixed seed gives the same crowd on each run of one build, so a failure can be repeated.
    // An added or moved draw changes the values that come after it.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-20.0f, 20.0f);
    std::uniform_real_distribution<float> size(0.05f, 2.0f);
    std::vector<Collider*> all;
    for (int i = 0; i < 300; ++i) {
        // Depth is squeezed to -4..4 while the other axes span -20..20, which packs the shapes
        // closer and makes overlaps more likely.
        const glm::vec3 p(pos(rng), pos(rng), pos(rng) * 0.2f);
        const std::string name = "c" + std::to_string(i);
        // The kind follows i % 4 and the trigger flag i % 3. As 4 and 3 share no factor, each kind
        // gets both triggers and solids: spheres 0 and 12 are triggers, 4 and 8 are not.
        switch (i % 4) {
            case 0:
                all.push_back(&Sphere(name, p, size(rng), i % 3 == 0));
                break;
            case 1:
                all.push_back(&Box(name, p, {size(rng), size(rng), size(rng)}, i % 3 == 0));
                break;
            case 2: {
                auto& cap = Object(name, p).AddComponent<CapsuleCollider>();
                cap.radius = size(rng) * 0.5f;
                // The height can be as small as 0.15 while the radius goes up to 1, so a capsule
                // may be drawn shorter than its own diameter.
                cap.height = size(rng) * 3.0f;
                cap.isTrigger = i % 3 == 0;
                cap.transform().SetLocalRotation(
                    glm::angleAxis(pos(rng), glm::normalize(glm::vec3(1, 2, 3))));
                all.push_back(&cap);
                break;
            }
            default:
                all.push_back(&Box(name, p, {60.0f, 0.5f, 0.5f}, i % 3 == 0));
                break;  // long: too big for the grid
        }
    }
    physics.Step(0.016f);
    std::vector<WorldShape> shapes;
    // Taken after the step, so the plain loop judges the placement the world is in now. shapes[i]
    // belongs to all[i].
    for (Collider* c : all) shapes.push_back(c->ComputeWorldShape());

    int pairs = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = i + 1; j < all.size(); ++j) {
            // A pair counts only if at least one side is a trigger; two overlapping solids add
            // nothing to contactCount in this scene. Starting j past i visits each pair once.
            if ((all[i]->isTrigger || all[j]->isTrigger) &&
                narrow::Overlap(shapes[i], shapes[j], 0.0f))
                ++pairs;
        }
    }
    EXPECT_EQ(physics.contactCount(), pairs);
    // This is the first step in this world, so each contact it finds has just begun and both
    // counts agree.
    EXPECT_EQ(physics.lastStepBeginCount(), pairs);

    for (int q = 0; q < 200; ++q) {
        const glm::vec3 centre(pos(rng), pos(rng), pos(rng) * 0.2f);
        const float radius = size(rng) * 2.0f;
        WorldShape probe;
        // A segment with both ends on one point, thickened by a radius, is a sphere.
        probe.a = probe.b = centre;
        probe.radius = radius;
        std::vector<Collider*> expected;
        for (size_t i = 0; i < all.size(); ++i) {
            if (narrow::Overlap(probe, shapes[i], 0.0f)) expected.push_back(all[i]);
        }
        // The colliders were gathered in creation order, so expected has that order too, and
        // comparing the vectors checks order as well as content.
        EXPECT_EQ(physics.OverlapSphere(centre, radius), expected);

        const glm::vec3 dir =
            glm::normalize(glm::vec3(pos(rng), pos(rng), pos(rng)) + glm::vec3(0.01f));
        float best = std::numeric_limits<float>::infinity();
        for (const WorldShape& s : shapes) {
            // Only the distance is compared, not the collider, because a ray that starts inside
            // several shapes meets them all at distance 0.
            if (auto h = narrow::RayCast(centre, dir, s)) best = std::min(best, h->distance);
        }
        const auto hit = physics.Raycast(Ray(centre, dir), std::numeric_limits<float>::infinity(),
                                         LayerMask::All());
        if (std::isinf(best)) {
            EXPECT_FALSE(hit.has_value());
        } else {
            ASSERT_TRUE(hit.has_value());
            // The tolerance grows with the distance, as float error does: a hit at 19 may be off
            // by 0.002.
            EXPECT_NEAR(hit->distance, best, 1e-4f * (1.0f + best));
        }
    }
}

TEST_F(OverlapQueries, CollidersSwitchedBetweenQueriesAreSeenOnceAndOnlyWhileOn) {
    physics.Step(0.016f);
    EXPECT_THAT(physics.OverlapSphere({0, 0, 0}, 2.0f), ElementsAre(c, a, t, b));
    b->SetEnabled(false);
    EXPECT_THAT(physics.OverlapSphere({0, 0, 0}, 2.0f), ElementsAre(c, a, t));
    // Back on somewhere else: seen once, where it stands now.
    b->transform().SetPosition({0, -1.2f, 0});
    // b is switched on twice with no query in between, so a list that gained an entry at each
    // switch would return it twice. It was also moved while off, with no SyncTransforms, so
    // switching on has to pick up the new place.
    b->SetEnabled(true);
    b->SetEnabled(false);
    b->SetEnabled(true);
    EXPECT_THAT(physics.OverlapSphere({0, -1.2f, 0}, 0.1f), ElementsAre(b));
    EXPECT_THAT(physics.OverlapSphere({0, 0, 0}, 2.0f), ElementsAre(c, a, t, b));
    // The underside of b is now at y = -1.7, so the ray rising from -5 meets it after 3.3, before
    // it could reach t.
    const auto down = physics.Raycast(Ray({0, -5, 0}, {0, 1, 0}), 100.0f, LayerMask::All());
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->collider, b);

    // Destroyed after the grid was built: never handed out again.
    Destroy(b->gameObject());
    world.ProcessDestroys();
    EXPECT_THAT(physics.OverlapSphere({0, 0, 0}, 2.0f), ElementsAre(c, a, t));
    EXPECT_FALSE(physics.Raycast(Ray({0, -5, 0}, {0, 1, 0}), 3.0f, LayerMask::All()).has_value());
}

TEST_F(PhysicsFixture, ANewColliderFarOutsideEverythingIsFoundByQueries) {
    Sphere("home", {0, 0, 0}, 0.5f);
    physics.Step(0.016f);
    auto& far = Sphere("far", {500, 300, 0}, 0.5f);
    // At the last step the only collider was near the origin, so this one lies far outside the
    // region known then. Neither query may clip its search to that region. The ray below starts at
    // y = 290 and meets the sphere after 9.5.
    EXPECT_THAT(physics.OverlapSphere({500, 300, 0}, 0.1f), ElementsAre(&far));
    const auto hit = physics.Raycast(Ray({500, 290, 0}, {0, 1, 0}), 100.0f, LayerMask::All());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &far);
}

TEST_F(PhysicsFixture, ManyCollidersSwitchedAtOnceAreAllSeen) {
    std::vector<SphereCollider*> spheres;
    for (int i = 0; i < 200; ++i) {
        spheres.push_back(&Sphere("s" + std::to_string(i), {static_cast<float>(i), 0, 0}, 0.25f));
    }
    physics.Step(0.016f);
    for (int i = 0; i < 200; i += 2) spheres[static_cast<size_t>(i)]->SetEnabled(false);
    // The query covers x from -100 to 300 and the row runs from 0 to 199, so the count is simply
    // the number of enabled spheres.
    EXPECT_EQ(physics.OverlapSphere({100, 0, 0}, 200.0f).size(), 100u);
    for (int i = 0; i < 200; i += 2) spheres[static_cast<size_t>(i)]->SetEnabled(true);
    const auto all = physics.OverlapSphere({100, 0, 0}, 200.0f);
    ASSERT_EQ(all.size(), 200u);
    // The half that was switched off and on again must be back in its place by serial, not listed
    // after the half that stayed on.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const Collider* x, const Collider* y) {
        return x->serial() < y->serial();
    }));
}

// Colliders deep in turned and unevenly scaled hierarchies, several under one parent: what the
// world finds matches testing every shape as ComputeWorldShape places it.
TEST_F(PhysicsFixture, NestedCollidersAreWhereTheirShapesSayTheyAre) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-6.0f, 6.0f);
    std::uniform_real_distribution<float> unit(0.5f, 1.5f);
    std::uniform_real_distribution<float> turn(-3.0f, 3.0f);
    std::vector<Transform*> parents;
    for (int i = 0; i < 6; ++i) {
        // Parents 0 and 1 are roots, 2 and 3 hang under 0, and 4 and 5 under 1: for i = 5, 5 / 2 -
        // 1 is 1. The colliders below add one more level.
        Transform* up = i >= 2 ? parents[static_cast<size_t>(i / 2 - 1)] : nullptr;
        GameObject& p =
            Object("parent" + std::to_string(i), {pos(rng), pos(rng), pos(rng) * 0.3f}, 0, up);
        p.transform().SetLocalRotation(
            glm::angleAxis(turn(rng), glm::normalize(glm::vec3(1, 2, 3))));
        // A turned child under an unevenly scaled parent gets sheared, so its place in the world
        // is no longer a plain position, turn and scale.
        p.transform().SetLocalScale({unit(rng), unit(rng), unit(rng)});
        parents.push_back(&p.transform());
    }
    std::vector<Collider*> all;
    for (int i = 0; i < 120; ++i) {
        GameObject& go = Object("c" + std::to_string(i), {}, 0,
                                parents[static_cast<size_t>(i) % parents.size()]);
        go.transform().SetLocalPosition({pos(rng), pos(rng), pos(rng) * 0.3f});
        go.transform().SetLocalRotation(glm::angleAxis(turn(rng), glm::vec3(0, 0, 1)));
        Collider* c = nullptr;
        if (i % 3 == 0) {
            auto& s = go.AddComponent<SphereCollider>();
            s.radius = unit(rng) * 0.5f;
            c = &s;
        } else if (i % 3 == 1) {
            auto& box = go.AddComponent<BoxCollider>();
            box.size = {unit(rng), unit(rng), unit(rng)};
            c = &box;
        } else {
            auto& cap = go.AddComponent<CapsuleCollider>();
            cap.radius = unit(rng) * 0.3f;
            cap.height = unit(rng) * 2.0f;
            c = &cap;
        }
        c->isTrigger = i % 2 == 0;
        all.push_back(c);
    }
    // Steps the world, then compares contacts and sphere queries with the plain loop. The shapes
    // are computed anew on each call because the parents move in between, and rng carries on, so
    // the second call uses other probes. The begin count is left out, since pairs may already be
    // touching by then.
    auto check = [&] {
        physics.Step(0.016f);
        std::vector<WorldShape> shapes;
        for (Collider* c : all) shapes.push_back(c->ComputeWorldShape());
        int pairs = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            for (size_t j = i + 1; j < all.size(); ++j) {
                if ((all[i]->isTrigger || all[j]->isTrigger) &&
                    narrow::Overlap(shapes[i], shapes[j], 0.0f))
                    ++pairs;
            }
        }
        // With no pairs at all the next comparison would hold without proving anything.
        EXPECT_GT(pairs, 0);
        EXPECT_EQ(physics.contactCount(), pairs);
        for (int q = 0; q < 100; ++q) {
            const glm::vec3 centre(pos(rng) * 2.0f, pos(rng) * 2.0f, pos(rng) * 0.5f);
            WorldShape probe;
            probe.a = probe.b = centre;
            probe.radius = unit(rng) * 2.0f;
            std::vector<Collider*> expected;
            for (size_t i = 0; i < all.size(); ++i) {
                if (narrow::Overlap(probe, shapes[i], 0.0f)) expected.push_back(all[i]);
            }
            EXPECT_EQ(physics.OverlapSphere(centre, probe.radius), expected);
        }
    };
    check();
    // The parents move, turn and grow between steps; their children follow in the next one.
    for (Transform* p : parents) {
        p->SetLocalPosition(p->localPosition() + glm::vec3(pos(rng), pos(rng), 0) * 0.3f);
        p->SetLocalRotation(p->localRotation() * glm::angleAxis(0.7f, glm::vec3(0, 0, 1)));
        // Scales multiply down the tree: parent 2 grows by 1.2 itself and by 1.2 through parent 0,
        // which makes 1.44 for its colliders.
        p->SetLocalScale(p->localScale() * 1.2f);
    }
    check();
}

// Bullets sweeping through a crowd: the grid over their swept boxes misses no pair.
TEST_F(PhysicsFixture, MovingBodiesFindEveryPairTestingEverythingWould) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-15.0f, 15.0f);
    std::uniform_real_distribution<float> speed(-900.0f, 900.0f);
    std::vector<Collider*> all;
    std::vector<glm::vec3> motion;
    constexpr float kDt = 1.0f / 60.0f;
    for (int i = 0; i < 250; ++i) {
        // The first 150 are tiny trigger bullets and the other 100 a solid crowd standing still.
        // At up to 900 per second a bullet covers 15 units per axis in one step, far more than its
        // 0.1 width, so a test of end positions alone would miss pairs.
        auto& s = Sphere("s" + std::to_string(i), {pos(rng), pos(rng), 0}, i < 150 ? 0.05f : 0.4f,
                         i < 150);
        glm::vec3 v(0.0f);
        if (i < 150) {
            auto& body = s.gameObject().AddComponent<Rigidbody>();
            // Gravity would change the velocity, and v * kDt would no longer be the path
            // travelled.
            body.useGravity = false;
            body.velocity = v = {speed(rng), speed(rng), 0};
        }
        all.push_back(&s);
        motion.push_back(v * kDt);
    }
    physics.Step(kDt);
    int pairs = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = i + 1; j < all.size(); ++j) {
            if (!all[i]->isTrigger && !all[j]->isTrigger) continue;
            float toi = 0.0f;
            // Subtracting the motions lets the second shape count as standing still. Bullets at
            // 300 and -300 along x move 5 and -5 in this step, so the sweep is 10 long. The time
            // of impact is not used.
            if (narrow::SweptOverlap(all[i]->ComputeWorldShape(), motion[i] - motion[j],
                                     all[j]->ComputeWorldShape(), 0.0f, toi)) {
                ++pairs;
            }
        }
    }
    EXPECT_GT(pairs, 0);
    EXPECT_EQ(physics.contactCount(), pairs);
}

}  // namespace
}  // namespace engine::testing
