/*
 * Steps a small physics world by hand and compares what trigger listeners hear, what queries
 * return and where bodies end up with values worked out from the shapes. A test places colliders
 * through the fixture, attaches logs that record the callbacks, then calls physics.Step, which
 * moves the bodies and reports contacts that began or ended. A change to a collider, a layer or a
 * setting is therefore checked after the next step. Parameterized suites repeat one scenario over
 * ways to end a contact, shapes to sweep through and crowds checked against a brute-force test.
 */
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/narrow_phase.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A trigger at the origin and a solid sphere 5 away, both of radius 0.5, so their shapes meet once
// the centres are less than 1.0 apart. Tests move only the wall and read both logs. The logs add
// up over a whole test, so a second contact shows as a second entry.
class TriggerContacts : public PhysicsFixture {
protected:
    TriggerContacts()
        : zombie(Sphere("zombie", {0, 0, 0}, 0.5f, true)),
          wall(Sphere("wall", {5, 0, 0}, 0.5f, false)),
          zombieLog(zombie.gameObject().AddComponent<ContactLog>()),
          wallLog(wall.gameObject().AddComponent<ContactLog>()) {}

    void MoveWall(glm::vec3 p) { wall.transform().SetPosition(p); }

    // The colliders are declared before the logs because members are initialized in this order,
    // and each log is added to the object of one of these colliders.
    SphereCollider& zombie;
    SphereCollider& wall;
    ContactLog& zombieLog;
    ContactLog& wallLog;
};

TEST_F(TriggerContacts, EnterReachesBothObjectsOncePerContactAndAgainAfterParting) {
    physics.Step(0.016f);
    EXPECT_THAT(zombieLog.enters, IsEmpty());

    // The centres are 0.8 apart and the radii add up to 1.0, so the spheres overlap by 0.2.
    MoveWall({0.8f, 0, 0});
    physics.Step(0.016f);
    physics.Step(0.016f);  // still touching: nothing new
    EXPECT_THAT(zombieLog.enters, ElementsAre("wall"));
    EXPECT_THAT(wallLog.enters, ElementsAre("zombie"));
    EXPECT_EQ(physics.contactCount(), 1);

    MoveWall({3, 0, 0});
    physics.Step(0.016f);
    EXPECT_THAT(zombieLog.exits, ElementsAre("wall"));
    EXPECT_THAT(wallLog.exits, ElementsAre("zombie"));
    EXPECT_EQ(physics.contactCount(), 0);

    // On the diagonal the distance is sqrt(0.25 + 0.25), about 0.71, so the spheres touch again.
    // The contact that ended must be forgotten, or this would pass for one that is still going on.
    MoveWall({0.5f, 0.5f, 0});
    physics.Step(0.016f);
    EXPECT_THAT(zombieLog.enters, ElementsAre("wall", "wall"));
    EXPECT_THAT(wallLog.enters, ElementsAre("zombie", "zombie"));
}

TEST_F(TriggerContacts, TwoSolidCollidersMakeNoContact) {
    // The wall is solid from the start, so with this neither side is a trigger. At 0.2 apart the
    // overlap is deep, and a missing contact can only come from that rule.
    zombie.isTrigger = false;
    MoveWall({0.2f, 0, 0});
    physics.Step(0.016f);
    EXPECT_THAT(zombieLog.enters, IsEmpty());
    EXPECT_THAT(wallLog.enters, IsEmpty());
}

TEST_F(TriggerContacts, StayIsReportedOnlyWhenAskedFor) {
    MoveWall({0.5f, 0, 0});
    physics.Step(0.016f);
    EXPECT_THAT(zombieLog.stays, IsEmpty());
    // Switched on while the contact is already under way: the next step must report a stay for it
    // without a new enter.
    physics.settings.reportTriggerStay = true;
    physics.Step(0.016f);
    EXPECT_THAT(zombieLog.stays, ElementsAre("wall"));
    EXPECT_THAT(wallLog.stays, ElementsAre("zombie"));
}

TEST_F(TriggerContacts, ContactMarginCountsNearbyShapesAsTouching) {
    MoveWall({1.04f, 0, 0});  // 0.04 apart
    physics.settings.defaultContactOffset = 0.01f;
    physics.Step(0.016f);
    EXPECT_THAT(zombieLog.enters, IsEmpty());
    // The wall has not moved. Only the margin grew past the gap of 0.04, so the setting has to
    // count in the next step for colliders that stand still too.
    physics.settings.defaultContactOffset = 0.05f;
    physics.Step(0.016f);
    EXPECT_THAT(zombieLog.enters, ElementsAre("wall"));
}

TEST_F(TriggerContacts, LayerMatrixCanKeepTwoLayersApart) {
    zombie.gameObject().SetLayer(15);
    wall.gameObject().SetLayer(3);
    // Set as (15, 3), then read and lifted as (3, 15): the order of the two layers must not
    // matter.
    physics.IgnoreLayerCollision(15, 3);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(3, 15));
    MoveWall({0.5f, 0, 0});
    physics.Step(0.016f);
    EXPECT_THAT(zombieLog.enters, IsEmpty());
    physics.IgnoreLayerCollision(3, 15, false);
    // Neither sphere moved since the last step, so lifting the rule alone must let the contact
    // begin.
    physics.Step(0.016f);
    EXPECT_THAT(zombieLog.enters, ElementsAre("wall"));
}

// Both stand still for many steps, so the broad phase keeps them where it filed them; each
// change to one of them must still begin and end the contact in the step it happens.
struct StillChange {
    const char* name;
    // Both functions get the wall. touch must undo part completely, since the test expects the
    // same contact back.
    std::function<void(SphereCollider&)> part;   // from touching to apart
    std::function<void(SphereCollider&)> touch;  // and back
};

class StillColliderChanges : public TriggerContacts,
                             public ::testing::WithParamInterface<StillChange> {};

TEST_P(StillColliderChanges, EndsAndBeginsTheContactInTheStepItHappens) {
    // Matters to the ChangedLayer case, which sends the wall to layer 9 while the zombie stays
    // where it is. The other cases leave the layers alone.
    physics.IgnoreLayerCollision(0, 9);
    MoveWall({0.8f, 0, 0});
    for (int i = 0; i < 3; ++i) physics.Step(0.016f);
    ASSERT_EQ(physics.contactCount(), 1);
    GetParam().part(wall);
    physics.Step(0.016f);
    EXPECT_EQ(physics.contactCount(), 0);
    EXPECT_THAT(zombieLog.exits, ElementsAre("wall"));
    // One more step apart lets the wall settle in its changed state, so that the way back is also
    // a change to something standing still.
    physics.Step(0.016f);
    GetParam().touch(wall);
    physics.Step(0.016f);
    EXPECT_EQ(physics.contactCount(), 1);
    // The first entry is from the steps before the change, the second from touch.
    EXPECT_THAT(zombieLog.enters, ElementsAre("wall", "wall"));
}

INSTANTIATE_TEST_SUITE_P(
    All, StillColliderChanges,
    ::testing::Values(StillChange{"Moved",
                                  [](SphereCollider& c) {
                                      c.transform().SetPosition({3, 0, 0});
                                  },
                                  [](SphereCollider& c) {
                                      c.transform().SetPosition({0.8f, 0, 0});
                                  }},
                      StillChange{"Resized", [](SphereCollider& c) { c.radius = 0.1f; },
                                  [](SphereCollider& c) { c.radius = 0.5f; }},
                      StillChange{"TurnedOff", [](SphereCollider& c) { c.SetEnabled(false); },
                                  [](SphereCollider& c) { c.SetEnabled(true); }},
                      StillChange{"ChangedLayer",
                                  [](SphereCollider& c) { c.gameObject().SetLayer(9); },
                                  [](SphereCollider& c) { c.gameObject().SetLayer(0); }}),
    [](const ::testing::TestParamInfo<StillChange>& info) { return info.param.name; });

// Ways to take one side out of the contact. DisableOther acts on the wall and the rest act on the
// zombie's side, which decides whose log can be expected to hear the exit.
enum class Switch {
    DisableTrigger = 0,
    DisableOther = 1,
    DeactivateObject = 2,
    DeactivateParent = 3
};

class SwitchedOff : public TriggerContacts, public ::testing::WithParamInterface<Switch> {
protected:
    // Takes the chosen side out with true and puts it back with false, so one test can go both
    // ways.
    void Apply(bool off) {
        switch (GetParam()) {
            case Switch::DisableTrigger:
                zombie.SetEnabled(!off);
                break;
            case Switch::DisableOther:
                wall.SetEnabled(!off);
                break;
            case Switch::DeactivateObject:
                zombie.gameObject().SetActive(!off);
                break;
            case Switch::DeactivateParent:
                parent.SetActive(!off);
                break;
        }
    }
    // Runs after the members are built, so parent exists by now. The zombie is hung below it in
    // all four cases, though only DeactivateParent makes use of that.
    void SetUp() override { zombie.transform().SetParent(&parent.transform()); }
    GameObject& parent = GameObject::Create("parent");
};

TEST_P(SwitchedOff, NeverFiresWhileOff) {
    Apply(true);
    // Deep inside the trigger's reach, since 0.3 is well below 1.0. Only the switch can keep the
    // contact from beginning.
    MoveWall({0.3f, 0, 0});
    physics.Step(0.016f);
    physics.Step(0.016f);
    EXPECT_THAT(zombieLog.enters, IsEmpty());
    EXPECT_THAT(wallLog.enters, IsEmpty());
    // The probe would meet both spheres if both were on: its centre is 0.3 from the zombie's and 0
    // from the wall's, with 0.6 to spare for each. One result shows that queries skip the
    // switched-off side as well.
    EXPECT_EQ(physics.OverlapSphere({0.3f, 0, 0}, 0.1f).size(), 1u);  // the one still on
}

TEST_P(SwitchedOff, EndsTheContactAndBeginsAgainWhenBackOn) {
    MoveWall({0.3f, 0, 0});
    physics.Step(0.016f);
    ASSERT_EQ(physics.contactCount(), 1);
    Apply(true);
    physics.Step(0.016f);
    EXPECT_EQ(physics.contactCount(), 0);
    // The side that is still live hears that the contact ended.
    const size_t liveExits =
        GetParam() == Switch::DisableOther ? zombieLog.exits.size() : wallLog.exits.size();
    // Only the live side's log is checked, so what the switched-off side hears is left open.
    EXPECT_EQ(liveExits, 1u);
    Apply(false);
    physics.Step(0.016f);
    // One enter from before the switch and one from after it, at both ends: a side that was off
    // must hear the new contact like the other.
    EXPECT_EQ(zombieLog.enters.size(), 2u);
    EXPECT_EQ(wallLog.enters.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(All, SwitchedOff,
                         ::testing::Values(Switch::DisableTrigger, Switch::DisableOther,
                                           Switch::DeactivateObject, Switch::DeactivateParent));

TEST_F(TriggerContacts, ADestroyedColliderLeavesNoContactBehind) {
    MoveWall({0.3f, 0, 0});
    physics.Step(0.016f);
    ASSERT_EQ(physics.contactCount(), 1);
    Destroy(wall.gameObject());
    // Carries out the destroy that was asked for above. The count must drop here already, before
    // another step runs.
    world.ProcessDestroys();
    EXPECT_EQ(physics.contactCount(), 0);
    physics.Step(0.016f);
    // Unlike a collider that is switched off, a destroyed one ends its contact without an exit for
    // the survivor.
    EXPECT_THAT(zombieLog.exits, IsEmpty());
    EXPECT_EQ(physics.colliderCount(), 1u);
}

// Asks, at each contact it hears, to be called once the step's callbacks are done, as a listener
// that acts once a step on what several contacts told it.
class StepSummary : public Component, public TriggerListener {
public:
    // Several listeners can share one list, which shows the order of calls between objects. It
    // must be set before the first contact, as the callbacks use it unchecked.
    std::vector<std::string>* calls = nullptr;
    int heard = 0;
    void OnTriggerEnter(Collider& other) override {
        calls->push_back(gameObject().name() + "<" + other.gameObject().name());
        // Only the first contact since the last delivery asks. OnTriggersDelivered sets the count
        // back to 0, which arms this again for a later step.
        if (heard++ == 0) Physics().AfterDelivery(*this);
    }
    void OnTriggersDelivered() override {
        calls->push_back(gameObject().name() + " after " + std::to_string(heard));
        heard = 0;
    }
};

TEST_F(PhysicsFixture, AListenerAskingAfterTheStepIsCalledOnceAfterEveryCallbackOfIt) {
    std::vector<std::string> calls;
    SphereCollider& hub = Sphere("hub", {0, 0, 0}, 0.5f, true);
    auto& summary = hub.gameObject().AddComponent<StepSummary>();
    summary.calls = &calls;
    // n1 and n2 each overlap the hub, at 0.6 from it, but are 1.2 apart and do not meet each
    // other. The hub therefore hears exactly two contacts.
    Sphere("n1", {0.6f, 0, 0}, 0.5f, true).gameObject().AddComponent<ContactLog>();
    Sphere("n2", {-0.6f, 0, 0}, 0.5f, true);
    physics.Step(0.016f);
    EXPECT_THAT(calls, ElementsAre("hub<n1", "hub<n2", "hub after 2"));

    // Not asked again: a step that tells nothing new calls nothing.
    calls.clear();
    // Both contacts go on, but no enter comes, so nothing asks for the call after the step.
    physics.Step(0.016f);
    EXPECT_THAT(calls, IsEmpty());

    // Asked outside a step: called at once.
    summary.heard = 5;
    physics.AfterDelivery(summary);
    EXPECT_THAT(calls, ElementsAre("hub after 5"));

    // A cancelled call never comes, and the others of the step still do.
    calls.clear();
    // At 0.9 above the hub it meets that one alone: n1 and n2 are sqrt(0.36 + 0.81), about 1.08,
    // away.
    SphereCollider& late = Sphere("late", {0, 0.9f, 0}, 0.5f, true);
    auto& cancelled =
        Sphere("gone", {0, 5, 0}, 0.5f, true).gameObject().AddComponent<StepSummary>();
    cancelled.calls = &calls;
    late.gameObject().AddComponent<StepSummary>().calls = &calls;
    // Brought to 0.9 below the hub before the step, so that it meets the hub and asks for its call
    // like the others.
    cancelled.transform().SetPosition({0, -0.9f, 0});
    // Withdraws the victim's call from inside a callback, while the step is still telling its
    // contacts.
    struct Canceller : Component, TriggerListener {
        PhysicsWorld* world = nullptr;
        TriggerListener* victim = nullptr;
        void OnTriggerEnter(Collider&) override { world->CancelAfterDelivery(*victim); }
    };
    // Reaches only "gone": the centres are 0.55 apart and the radii add up to 0.6. The hub is 1.45
    // away, too far for 0.5 + 0.1.
    auto& canceller =
        Sphere("canceller", {0, -1.45f, 0}, 0.1f, true).gameObject().AddComponent<Canceller>();
    canceller.world = &physics;
    canceller.victim = &cancelled;
    physics.Step(0.016f);
    // "gone" hears both its contacts, yet there is no "gone after" entry. The hub counts 2 and not
    // 7 because its call outside a step set the count back to 0.
    EXPECT_THAT(calls,
                ::testing::UnorderedElementsAre("hub<late", "hub<gone", "late<hub", "gone<hub",
                                                "gone<canceller", "hub after 2", "late after 1"));
}

TEST_F(PhysicsFixture, ListenersOnTheBodyObjectHearTheCollidersBelowIt) {
    GameObject& bullet = Object("bullet", {0, 0, 0});
    bullet.AddComponent<Rigidbody>().useGravity = false;
    auto& log = bullet.AddComponent<ContactLog>();
    // The collider sits on the child, while the body and the log are on the parent. The contact
    // has to be passed up to the body's object.
    GameObject& tip = Object("tip", {0, 0, 0}, 0, &bullet.transform());
    tip.AddComponent<SphereCollider>().isTrigger = true;
    // The tip's centre lies inside this sphere, 0.2 from its centre with a radius of 0.3, so they
    // overlap whatever radius the tip has by default.
    Sphere("zombie", {0.2f, 0, 0}, 0.3f);
    physics.Step(0.016f);
    EXPECT_THAT(log.enters, ElementsAre("zombie"));
}

TEST_F(PhysicsFixture, RigidBodiesMoveByVelocityAndGravity) {
    auto& falling = Object("falling").AddComponent<Rigidbody>();
    auto& flying = Object("flying").AddComponent<Rigidbody>();
    flying.useGravity = false;
    flying.velocity = {10, 0, 0};
    auto& pinned = Object("pinned").AddComponent<Rigidbody>();
    pinned.isKinematic = true;
    pinned.velocity = {10, 0, 0};

    physics.Step(0.5f);
    EXPECT_NEAR(falling.velocity.y, -9.81f * 0.5f, 1e-4f);
    // The velocity is updated first and the new value moves the body: -4.905 * 0.5 = -2.4525. The
    // exact fall would be half of that, about -1.226.
    EXPECT_NEAR(falling.transform().position().y, -9.81f * 0.25f, 1e-4f);
    EXPECT_NEAR(flying.transform().position().x, 5.0f, 1e-5f);
    EXPECT_EQ(flying.lastStepDisplacement(), glm::vec3(5, 0, 0));
    EXPECT_EQ(pinned.transform().position(), glm::vec3(0.0f));

    // More parts per step follow the curve more closely: x = g t^2 / 2 in the limit.
    physics.settings.substeps = 100;
    falling.velocity = glm::vec3(0.0f);
    falling.transform().SetPosition(glm::vec3(0.0f));
    physics.Step(1.0f);
    // With 100 parts the fall is 9.81 * 101 / 200, about 4.954, against the exact 4.905. The error
    // of 0.049 fits the tolerance, while a single part would be off by 4.9.
    EXPECT_NEAR(falling.transform().position().y, -9.81f * 0.5f, 0.06f);

    // Its velocity is still 10 along x, so any time that passed in the next two steps would show.
    flying.transform().SetPosition(glm::vec3(0.0f));
    physics.Step(-1.0f);  // a clock that runs backwards moves nothing
    physics.Step(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(flying.transform().position(), glm::vec3(0.0f));
}

TEST_F(PhysicsFixture, BodiesUnderATurnedScaledParentMoveByTheirWorldVelocity) {
    GameObject& pool = Object("pool", {3, -100, 0});
    // The turn and the uneven scale make local and world axes differ, so a world velocity added
    // straight to a local position would send the bodies the wrong way and too far or too short.
    pool.transform().SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    pool.transform().SetLocalScale({2.0f, 0.5f, 1.0f});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 3; ++i) {
        GameObject& bullet = Object("bullet", {static_cast<float>(i), 0, 0}, 0, &pool.transform());
        auto& body = bullet.AddComponent<Rigidbody>();
        body.useGravity = false;
        // Gives (0, 12), (6, 12) and (12, 12). The last one must move by (3, 3) in world space in
        // 0.25 seconds.
        body.velocity = {static_cast<float>(i) * 6.0f, 12.0f, 0};
        bodies.push_back(&body);
    }
    std::vector<glm::vec3> before;
    for (Rigidbody* b : bodies) before.push_back(b->transform().position());
    physics.Step(0.25f);
    for (size_t i = 0; i < bodies.size(); ++i) {
        const glm::vec3 moved = bodies[i]->transform().position() - before[i];
        EXPECT_NEAR(glm::distance(moved, bodies[i]->velocity * 0.25f), 0.0f, 1e-4f) << i;
    }
}

TEST_F(PhysicsFixture, ALayerNumberOutsideTheTableStillMakesContacts) {
    // Layer 0 ignores itself here, so a layer of 40 that was read as 0 would lose the contact
    // expected below.
    physics.IgnoreLayerCollision(0, 0);
    auto& odd = Sphere("odd", {0, 0, 0}, 0.5f, true);
    odd.gameObject().SetLayer(40);
    auto& log = Sphere("plain", {0.5f, 0, 0}, 0.5f).gameObject().AddComponent<ContactLog>();
    physics.Step(0.016f);
    EXPECT_THAT(log.enters, ElementsAre("odd"));
    // The probe overlaps only "odd", 0.4 from its centre; "plain" is 0.9 away.
    EXPECT_THAT(physics.OverlapSphere({-0.4f, 0, 0}, 0.05f, LayerMask::All()),
                IsEmpty());  // masks hold 0..31 only
}

struct SweepCase {
    const char* name;
    ShapeKind target;
    bool bulletIsCapsule;
};

// The bullet starts at 0 and ends the step at 10, with the target at 5. At both ends of the step
// it is more than 4 units clear, so only a test of the path between them can find the hit.
class FastBullet : public PhysicsFixture, public ::testing::WithParamInterface<SweepCase> {
protected:
    Collider& Target() {
        GameObject& go = Object("target", {5, 0, 0});
        switch (GetParam().target) {
            case ShapeKind::Sphere: {
                auto& s = go.AddComponent<SphereCollider>();
                s.radius = 0.05f;
                return s;
            }
            case ShapeKind::Capsule: {
                auto& c = go.AddComponent<CapsuleCollider>();
                c.radius = 0.03f;
                c.height = 2.0f;
                return c;
            }
            // Leaves the switch for the code below it, so that the function ends in a return for
            // any kind.
            case ShapeKind::Box:
                break;
        }
        auto& b = go.AddComponent<BoxCollider>();
        b.size = {0.02f, 1, 1};
        return b;
    }
    Rigidbody& Bullet() {
        GameObject& go = Object("bullet", {0, 0, 0});
        if (GetParam().bulletIsCapsule) {
            auto& c = go.AddComponent<CapsuleCollider>();
            c.radius = 0.05f;
            c.height = 0.3f;
            // Lies along the flight. The height includes the round caps, so it reaches 0.15 to
            // either side of its centre.
            c.direction = CapsuleDirection::X;
            c.isTrigger = true;
        } else {
            auto& s = go.AddComponent<SphereCollider>();
            s.radius = 0.05f;
            s.isTrigger = true;
        }
        auto& body = go.AddComponent<Rigidbody>();
        body.useGravity = false;
        body.velocity = {600, 0, 0};  // 10 units in one step: far past the target
        return body;
    }
};

TEST_P(FastBullet, HitsWhatItCrossesWithinOneStep) {
    auto& log = Target().gameObject().AddComponent<ContactLog>();
    Bullet();
    physics.Step(1.0f / 60.0f);
    EXPECT_THAT(log.enters, ElementsAre("bullet"));
    // Past it and away: the contact ends in the next step.
    physics.Step(1.0f / 60.0f);
    // The second step runs from 10 to 20, which leaves the target behind.
    EXPECT_THAT(log.exits, ElementsAre("bullet"));
}

TEST_P(FastBullet, WithoutSweepingItPassesUnseen) {
    // With the sweep off only the places at the end of a step are compared. This also proves that
    // the hit in the test above comes from the sweep.
    physics.settings.continuousDetection = false;
    auto& log = Target().gameObject().AddComponent<ContactLog>();
    Bullet();
    physics.Step(1.0f / 60.0f);
    EXPECT_THAT(log.enters, IsEmpty());
}

TEST_P(FastBullet, PlacingItByHandIsNotASweep) {
    auto& log = Target().gameObject().AddComponent<ContactLog>();
    Rigidbody& body = Bullet();
    body.velocity = glm::vec3(0.0f);
    physics.Step(1.0f / 60.0f);
    // The jump from 0 to 10 spans the target just as the flight does, but with no velocity. The
    // sweep must follow the motion a step gives the body, not the difference between two
    // positions.
    body.transform().SetPosition({10, 0, 0});  // taken from a pool and put at a muzzle
    physics.Step(1.0f / 60.0f);
    EXPECT_THAT(log.enters, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FastBullet,
    ::testing::Values(SweepCase{"ThinBox", ShapeKind::Box, false},
                      SweepCase{"SmallSphere", ShapeKind::Sphere, false},
                      SweepCase{"ThinCapsule", ShapeKind::Capsule, false},
                      SweepCase{"CapsuleBulletThroughBox", ShapeKind::Box, true},
                      SweepCase{"CapsuleBulletThroughSphere", ShapeKind::Sphere, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The path from 0 to 10 crosses both targets, touching the near one at 4 - 0.35 = 3.65 and the far
// one at 7.65. Contacts must be told in the order they are reached, and the bullet's reaction to
// the first must stop the second from being told or counted.
TEST_F(PhysicsFixture, ABulletThatStopsAtItsFirstHitOnlyHitsTheNearerTarget) {
    // The far target is made first, so creation order alone would pick it.
    auto& farLog = Sphere("far", {8, 0, 0}, 0.3f).gameObject().AddComponent<ContactLog>();
    auto& nearLog = Sphere("near", {4, 0, 0}, 0.3f).gameObject().AddComponent<ContactLog>();
    GameObject& bullet = Object("bullet");
    bullet.AddComponent<SphereCollider>().isTrigger = true;
    bullet.GetComponent<SphereCollider>()->radius = 0.05f;
    auto& body = bullet.AddComponent<Rigidbody>();
    body.useGravity = false;
    body.velocity = {600, 0, 0};
    bullet.AddComponent<ContactLog>().disableOnEnter = true;

    physics.Step(1.0f / 60.0f);
    EXPECT_THAT(nearLog.enters, ElementsAre("bullet"));
    EXPECT_THAT(farLog.enters, IsEmpty());
    EXPECT_EQ(physics.contactCount(), 1);
}

TEST_F(PhysicsFixture, WorldShapesFollowParentsRotationAndScale) {
    GameObject& parent = Object("parent", {10, 0, 0});
    parent.transform().SetLocalScale(glm::vec3(2.0f));
    parent.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    GameObject& child = Object("child", {0, 0, 0}, 0, &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});

    auto& sphere = child.AddComponent<SphereCollider>();
    sphere.radius = 0.5f;
    const WorldShape s = sphere.ComputeWorldShape();
    // The child's (1, 0, 0) is doubled to (2, 0, 0), turned to (0, 2, 0) and moved by the parent's
    // (10, 0, 0).
    EXPECT_NEAR(glm::distance(s.a, glm::vec3(10, 2, 0)), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(s.radius, 1.0f);

    auto& capsule = child.AddComponent<CapsuleCollider>();
    capsule.radius = 0.25f;
    capsule.height = 2.0f;
    capsule.direction = CapsuleDirection::X;  // local X turns into world Y
    const WorldShape c = capsule.ComputeWorldShape();
    EXPECT_FLOAT_EQ(c.radius, 0.5f);
    // The height of 2 doubles to 4. Taking off a cap of 0.5 at each end leaves 3 between the two
    // end points.
    EXPECT_NEAR(std::abs(c.a.y - c.b.y), 4.0f - 2 * 0.5f, 1e-5f);
    EXPECT_NEAR(c.a.x, 10.0f, 1e-5f);

    auto& box = child.AddComponent<BoxCollider>();
    box.size = {1, 2, 3};
    box.center = {0, 1, 0};  // local +Y turns into world -X
    const Bounds b = box.bounds();
    // The box centre (0, 1, 0) doubles and turns to (-2, 0, 0), which is added to the child's (10,
    // 2, 0). The size doubles to (2, 4, 6), and the quarter turn swaps x and y.
    EXPECT_NEAR(glm::distance(b.center, glm::vec3(8, 2, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(b.size(), glm::vec3(4, 2, 6)), 0.0f, 1e-4f);

    // Queries see the placement too: the sphere, not where its local numbers alone would put it.
    physics.SyncTransforms();
    // A radius of 0 asks about a point. It is 0.9 from the sphere's centre, inside the world
    // radius of 1 but outside the local 0.5.
    const auto found = physics.OverlapSphere({10, 2.9f, 0}, 0.0f);
    ASSERT_EQ(found.size(), 2u);  // the sphere and the capsule
    // The results are expected in the order the colliders were added.
    EXPECT_EQ(found[0], &sphere);
    EXPECT_EQ(found[1], &capsule);
}

TEST_F(PhysicsFixture, AGrownParentGrowsItsTriggers) {
    GameObject& blade = Object("blade", {0, 0, 0});
    auto& capsule = blade.AddComponent<CapsuleCollider>();
    capsule.radius = 1.0f;
    capsule.isTrigger = true;
    auto& log = Sphere("zombie", {1.3f, 0, 0}, 0.2f).gameObject().AddComponent<ContactLog>();
    physics.Step(0.016f);
    EXPECT_THAT(log.enters, IsEmpty());
    // The zombie's nearest point is 1.3 - 0.2 = 1.1 away. The radius of 1.0 falls short of it and
    // 1.5 reaches it, though neither object moves.
    blade.transform().SetLocalScale(glm::vec3(1.5f));
    physics.Step(0.016f);
    EXPECT_THAT(log.enters, ElementsAre("blade"));
}

// A crowd piled into a few grid cells (as zombies pile at the wall) next to a sparse field: every
// pair whose shapes meet enters exactly once, at both ends, and nothing else does, step after step
// while the crowd shuffles. One member stands at a position that is not a number and meets nothing.
struct CrowdCase {
    const char* name;
    // Another 60 members are spread over the field on top of these.
    int crowd;
    int piles;  // the crowd split evenly between them
    float pileWidth;
    float radius;
};

class DenseCrowd : public PhysicsFixture, public ::testing::WithParamInterface<CrowdCase> {};

TEST_P(DenseCrowd, EnterReachesExactlyThePairsThatMeet) {
    const CrowdCase& c = GetParam();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pile(0.0f, c.pileWidth);
    std::uniform_real_distribution<float> field(-40.0f, 40.0f);
    std::uniform_real_distribution<float> shuffle(-0.3f, 0.3f);
    std::vector<SphereCollider*> all;
    std::vector<ContactLog*> logs;
    std::vector<glm::vec3> pileCorners;
    for (int p = 0; p < c.piles; ++p) pileCorners.emplace_back(field(rng), field(rng), 0.0f);
    // The first members go to the piles in turn, so with 30 piles member 31 joins pile 1. The rest
    // are scattered over the field.
    for (int i = 0; i < c.crowd + 60; ++i) {
        const bool piled = i < c.crowd;
        const glm::vec3 at = piled ? pileCorners[static_cast<size_t>(i % c.piles)] +
                                         glm::vec3(pile(rng), pile(rng), 0.0f)
                                   : glm::vec3(field(rng), field(rng), 0.0f);
        auto& s = Sphere("m" + std::to_string(i), at, piled ? c.radius : 0.5f, true);
        all.push_back(&s);
        logs.push_back(&s.gameObject().AddComponent<ContactLog>());
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Index 3 belongs to the crowd in every case, so the bad position is mixed in with dense
    // neighbours.
    all[3]->transform().SetPosition({nan, 1.0f, 0.0f});
    // The pairs that met in the step before. Only a pair missing from here should enter.
    std::set<std::pair<size_t, size_t>> touching;
    for (int step = 0; step < 4; ++step) {
        for (auto& log : logs) log->enters.clear();
        physics.Step(1.0f / 60.0f);
        std::set<std::pair<size_t, size_t>> now;
        // Multisets, since a plain set would hide an enter that was told twice.
        std::vector<std::multiset<std::string>> expected(all.size());
        for (size_t i = 0; i < all.size(); ++i) {
            for (size_t j = i + 1; j < all.size(); ++j) {
                // Worked out after the step and before the shuffle below, so these are the shapes
                // the step has seen.
                if (!narrow::Overlap(all[i]->ComputeWorldShape(), all[j]->ComputeWorldShape(),
                                     0.0f)) {
                    continue;
                }
                now.insert({i, j});
                // Still counted in now, and so in the contact count, but its enter was told in an
                // earlier step.
                if (touching.count({i, j}) != 0) continue;
                expected[i].insert(all[j]->gameObject().name());
                expected[j].insert(all[i]->gameObject().name());
            }
        }
        // Keeps the test from passing on a layout where hardly anything meets: a crowd of 240
        // needs at least 120 pairs.
        ASSERT_GE(now.size() * 2, static_cast<size_t>(c.crowd)) << "the crowd should be dense";
        EXPECT_EQ(physics.contactCount(), static_cast<int>(now.size())) << "step " << step;
        for (size_t i = 0; i < all.size(); ++i) {
            const std::multiset<std::string> got(logs[i]->enters.begin(), logs[i]->enters.end());
            EXPECT_EQ(got, expected[i]) << all[i]->gameObject().name() << " at step " << step;
        }
        // Replaced, not merged, so that a pair which parts and meets again is expected to enter
        // again.
        touching = now;
        // Only the crowd moves. The field stands still, so each later step mixes changed and
        // unchanged colliders.
        for (int i = 0; i < c.crowd; ++i) {
            if (i == 3) continue;
            Transform& t = all[static_cast<size_t>(i)]->transform();
            t.SetPosition(t.position() + glm::vec3(shuffle(rng), shuffle(rng), 0.0f));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Crowds, DenseCrowd,
                         ::testing::Values(CrowdCase{"ManySmallPiles", 240, 30, 3.0f, 0.4f},
                                           CrowdCase{"OnePileOverManyCells", 400, 1, 6.0f, 0.45f},
                                           CrowdCase{"BigShapesInATightPile", 200, 2, 1.5f, 0.6f}),
                         [](const ::testing::TestParamInfo<CrowdCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace engine::testing
