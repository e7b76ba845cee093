/*
 * Steps an Animator by hand and checks which state plays and how far it has got. A controller
 * supplies states and transitions; triggers and bools set on the animator are looked at in the
 * next Advance, so the tests set, step and then read. The fixture tests share one four-state
 * controller, while the table of transition cases builds a small one for each case.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/animator.h"

namespace engine {
namespace {

AnimatorControllerPtr ZombieController() {
    auto c = std::make_shared<AnimatorController>();
    // Each state gives its name, its length in seconds and whether it loops, followed by a number
    // that is 1 throughout. The order matters: the first state is the one that plays at the start.
    c->states = {{"Walk", 1.0f, true, 1.0f},
                 {"Hit", 0.5f, false, 1.0f},
                 {"Die", 2.0f, false, 1.0f},
                 {"Emoji", 1.0f, false, 1.0f}};
    // Each transition gives source, target, trigger, bool, the value wanted of that bool, and
    // whether the source must have played to its end. An empty trigger or bool name means no such
    // condition; "Any" matches whichever state is playing.
    c->transitions = {
        {"Any", "Die", "Die", "", true, false},
        {"Walk", "Hit", "Hit", "", true, false},
        {"Hit", "Walk", "", "", true, true},
        {"Walk", "Emoji", "", "Happy", true, false},
    };
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() { animator.controller = ZombieController(); }
    // Declared before the animator because members are built in order, and GameObject::Create
    // below needs the world to exist.
    World world;
    Animator& animator = GameObject::Create("zombie").AddComponent<Animator>();
};

TEST_F(AnimatorTest, StartsInTheFirstStateAndCountsNormalisedTime) {
    EXPECT_EQ(animator.currentStateName(), "Walk");
    animator.Advance(0.25f);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.25f);
    animator.Advance(1.0f);  // looping states keep counting
    // Not wrapped back to 0.25: the whole part counts finished loops.
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 1.25f);
    EXPECT_EQ(animator.currentStateName(), "Walk");
}

TEST_F(AnimatorTest, TriggersFireTheirTransitionOnceAndAreUsedUp) {
    // The hash and the name reach the same trigger; the test uses both.
    static const int kDie = Animator::StringToHash("Die");
    animator.SetTrigger(kDie);
    animator.Advance(0.01f);
    EXPECT_EQ(animator.currentStateName(), "Die");
    EXPECT_FALSE(animator.IsTriggerSet(kDie));
    // The step that takes the transition is not counted into the new state, which begins at
    // exactly 0.
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.0f);
    // A second trigger while already there does not restart the state.
    animator.Advance(0.5f);
    animator.SetTrigger("Die");
    animator.Advance(0.0f);
    // 0.5 s of a 2 s state is 0.25. A restart would have put it back to 0.
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, StateEndsLeadOnAndResetTriggersDoNothing) {
    animator.SetTrigger("Hit");
    // Even a step of zero seconds tests the transitions.
    animator.Advance(0.0f);
    EXPECT_EQ(animator.currentStateName(), "Hit");
    // 0.4 s of 0.5 s, so the transition that waits for the end must not fire yet.
    animator.Advance(0.4f);
    EXPECT_EQ(animator.currentStateName(), "Hit");
    animator.Advance(0.1f);  // 0.5 s: played through
    EXPECT_EQ(animator.currentStateName(), "Walk");

    animator.SetTrigger("Hit");
    // Taken back before any Advance has seen it, so no transition fires.
    animator.ResetTrigger("Hit");
    animator.Advance(0.1f);
    EXPECT_EQ(animator.currentStateName(), "Walk");
}

TEST_F(AnimatorTest, SpeedZeroPausesAndBoolsDriveTransitions) {
    animator.speed = 0.0f;
    // 3 s at speed 0 add nothing.
    animator.Advance(3.0f);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.0f);
    animator.speed = 1.0f;
    animator.SetBool("Happy", true);
    EXPECT_TRUE(animator.GetBool("Happy"));
    animator.Advance(0.1f);
    EXPECT_EQ(animator.currentStateName(), "Emoji");
    animator.SetFloat("Blend", 0.5f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Blend"), 0.5f);
    // A float that was never set reads as 0.
    EXPECT_FLOAT_EQ(animator.GetFloat("Unknown"), 0.0f);
}

TEST_F(AnimatorTest, PlayJumpsByNameAndUnknownNamesChangeNothing) {
    // No parameter is set in this test, so the jumps come from Play itself and not from a
    // transition.
    EXPECT_TRUE(animator.Play("Emoji", 0, 0.0f));
    EXPECT_TRUE(animator.IsInState("Emoji"));
    EXPECT_TRUE(animator.Play("Die", -1, 0.5f));
    // The last argument of Play is the normalised time to start at.
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.5f);
    EXPECT_FALSE(animator.Play("Dance"));
    EXPECT_EQ(animator.currentStateName(), "Die");
}

// Every condition of a transition must hold, whatever order they are tested in; one that fails
// leaves its trigger set for a later frame.
TEST(AnimatorTransitions, FireOnlyWhenEveryConditionHolds) {
    struct Case {
        const char* name;
        AnimatorTransition transition;
        const char* trigger;  // set before the step ("" for none)
        float step;           // seconds advanced; the first state lasts 1 s
        const char* state;    // after the step
        // Whether the trigger is still set after the step; checked only where the case sets one.
        bool triggerLeft;
    };
    // Idle plays first, so 0.5 s falls before its end and 1.0 s exactly on it. An empty source
    // matches like "Any", as the case that wants "Fast" false shows: it leaves Idle, and an unset
    // bool counts as false. A transition without any condition stays put.
    const Case cases[] = {
        {"trigger to a state that does not exist",
         {"", "Nowhere", "Go", "", true, false},
         "Go",
         0.1f,
         "Idle",
         true},
        {"trigger and end, before the end",
         {"Idle", "Run", "Go", "", true, true},
         "Go",
         0.5f,
         "Idle",
         true},
        {"trigger and end, at the end",
         {"Idle", "Run", "Go", "", true, true},
         "Go",
         1.0f,
         "Run",
         false},
        {"end without the trigger", {"Idle", "Run", "Go", "", true, true}, "", 1.0f, "Idle", false},
        {"from another state", {"Run", "Idle", "Go", "", true, false}, "Go", 0.1f, "Idle", true},
        {"from any state into the one playing",
         {"Any", "Idle", "Go", "", true, false},
         "Go",
         0.1f,
         "Idle",
         true},
        {"bool that is not set", {"", "Run", "", "Fast", true, false}, "", 0.1f, "Idle", false},
        {"bool wanted false and unset",
         {"", "Run", "", "Fast", false, false},
         "",
         0.1f,
         "Run",
         false},
        {"no condition at all", {"", "Run", "", "", true, false}, "", 0.1f, "Idle", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto controller = std::make_shared<AnimatorController>();
        controller->states = {{"Idle", 1.0f, false, 1.0f}, {"Run", 1.0f, true, 1.0f}};
        controller->transitions = {c.transition};
        Animator& animator = GameObject::Create("a").AddComponent<Animator>();
        animator.controller = controller;
        // Tests the first character: an empty name means the case sets no trigger.
        if (*c.trigger) animator.SetTrigger(c.trigger);
        animator.Advance(c.step);
        EXPECT_EQ(animator.currentStateName(), c.state);
        if (*c.trigger) {
            EXPECT_EQ(animator.IsTriggerSet(Animator::StringToHash(c.trigger)), c.triggerLeft);
        }
    }
}

TEST(AnimatorWithoutController, IgnoresEverything) {
    World world;
    // No controller is assigned, so there are no states: the current name is empty and Play finds
    // nothing to jump to.
    auto& a = GameObject::Create("bare").AddComponent<Animator>();
    a.SetTrigger("Attack");
    a.Advance(1.0f);
    EXPECT_EQ(a.currentStateName(), "");
    EXPECT_FALSE(a.Play("Attack"));
}

}  // namespace
}  // namespace engine
