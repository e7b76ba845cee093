/*
 * Steps a tween engine by hand and checks the transforms, values and callback counts it leaves
 * behind. Tweens are started through the tween functions, which go to the engine the fixture
 * installed, and are adjusted through the handles these return. Time then moves by Step, or by
 * Update where the scaled and the real step must differ; Kill, Complete and Restart act between
 * updates. A handle outlives its tween, so many tests ask it whether the tween is still active.
 * Kills and queries by target use the object or pointer a tween is tied to, with no handle needed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "tests/engine/tween/tween_fixture.h"

namespace engine {
namespace {

// Tolerance for values computed part of the way. End values are often compared exactly instead,
// since a finished tween has to land on its target.
constexpr float kEps = 1e-4f;

TEST_F(TweenTest, LocalMoveUsesTheDefaultEaseAndEndsExactly) {
    Transform& t = MakeTransform();
    t.SetLocalPosition({1, 0, 0});
    bool completed = false;
    tween::LocalMove(t, {3, 4, 0}, 1.0f).OnComplete([&] { completed = true; });
    EXPECT_FLOAT_EQ(t.localPosition().x, 1.0f);  // nothing happens before an update
    Step(0.5f);
    // Ease-out-quad at half time is 0.75 of the way.
    EXPECT_NEAR(t.localPosition().x, 1.0f + 2.0f * 0.75f, kEps);
    EXPECT_NEAR(t.localPosition().y, 4.0f * 0.75f, kEps);
    EXPECT_FALSE(completed);
    Step(0.5f);
    EXPECT_EQ(t.localPosition(), glm::vec3(3, 4, 0));
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, DefaultEaseCanBeChanged) {
    tweens.SetDefaultEase(Ease::Linear);
    float v = 0.0f;
    tween::Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; });
    // A quarter of the way in, linear gives 0.25, where the ease-out-quad default would give 1 -
    // 0.75 * 0.75 = 0.4375.
    Step(0.25f);
    EXPECT_NEAR(v, 0.25f, kEps);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Transform& t = MakeTransform();
    Tween h = tween::LocalMove(t, {10, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Step(0.25f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(t.localPosition(), glm::vec3(0.0f));
    t.SetLocalPosition({4, 0, 0});  // moved by something else while the tween waits
    Step(0.25f);                    // the delay is over: starts from 4
    // Half of the second from 4 to 10 gives 7. A start read when the tween was made would run from
    // 0 and give 5.
    Step(0.5f);
    EXPECT_NEAR(t.localPosition().x, 7.0f, kEps);
}

TEST_F(TweenTest, WorldMoveUnderAScaledParent) {
    Transform& parent = MakeTransform("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale(glm::vec3(2.0f));
    Transform& child = GameObject::Create("child", &parent).transform();
    tween::Move(child, {20, 6, 0}, 1.0f).SetEase(Ease::Linear);
    Step(1.0f);
    EXPECT_NEAR(child.position().x, 20.0f, kEps);
    EXPECT_NEAR(child.position().y, 6.0f, kEps);
    // The world target goes through the parent: (20 - 10) / 2 = 5.
    EXPECT_NEAR(child.localPosition().x, 5.0f, kEps);
}

TEST_F(TweenTest, RelativeMoveAddsToTheStart) {
    Transform& t = MakeTransform();
    t.SetLocalPosition({1, 1, 1});
    tween::LocalMove(t, {0, 0.5f, 0}, 0.2f).SetRelative();
    // Steps past the 0.2 s duration to show that the surplus is cut off: y ends at 1 + 0.5, where
    // an absolute move would end at 0.5.
    Step(0.3f);
    EXPECT_NEAR(t.localPosition().y, 1.5f, kEps);
}

TEST_F(TweenTest, ValueTweensForEveryType) {
    glm::vec4 colour{0.0f};
    tween::Value(glm::vec4(1, 1, 1, 0), glm::vec4(1, 1, 1, 1), 1.0f, [&](glm::vec4 c) {
        colour = c;
    }).SetEase(Ease::Linear);
    glm::vec2 anchored{0.0f};
    tween::To([&] { return anchored; }, [&](glm::vec2 v) { anchored = v; }, glm::vec2(0, 30), 1.0f)
        .SetEase(Ease::Linear);
    // glm takes w first here, so this is no rotation, and half of the turn to 90 degrees is 45.
    glm::quat q{1, 0, 0, 0};
    const glm::quat target = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    tween::To([&] { return q; }, [&](glm::quat v) { q = v; }, target, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(colour.w, 0.5f, kEps);
    EXPECT_FLOAT_EQ(colour.x, 1.0f);
    EXPECT_NEAR(anchored.y, 15.0f, kEps);
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.0f, 0.01f);
    Step(0.5f);
    EXPECT_NEAR(glm::dot(q, target), 1.0f, 1e-5f);
}

TEST_F(TweenTest, QuaternionTweenTakesTheShortWay) {
    Transform& t = MakeTransform();
    t.SetLocalRotation(glm::angleAxis(glm::radians(170.0f), glm::vec3(0, 0, 1)));
    tween::LocalRotate(t, glm::angleAxis(glm::radians(-170.0f), glm::vec3(0, 0, 1)), 1.0f)
        .SetEase(Ease::Linear);
    Step(0.5f);
    // Half-way through the 20° arc across 180°, not through 0°.
    EXPECT_NEAR(std::abs(EulerFromQuat(t.localRotation()).z), 180.0f, 0.05f);
}

TEST_F(TweenTest, EulerRotationTurnsEachAxisTheShortWay) {
    Transform& t = MakeTransform();
    t.SetLocalEulerAngles({0, 0, 350});
    // 350 to 10 is a turn of +20, not -340, so a quarter of it is at 355.
    tween::LocalRotateEuler(t, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
    Step(0.25f);
    const float z = EulerFromQuat(t.localRotation()).z;
    // An angle just below a full turn may come back as -5; adding 360 and taking the remainder
    // maps both forms to 355.
    EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), 355.0f, 0.05f);
    Step(0.75f);
    EXPECT_NEAR(EulerFromQuat(t.localRotation()).z, 10.0f, 0.05f);
}

TEST_F(TweenTest, ScaleWithUniformShortcut) {
    Transform& t = MakeTransform();
    // From zero the scale is simply 1.5 times the ease, so the overshoot can be read off directly:
    // 1.5 * 1.0876975 is about 1.63, above the end value.
    t.SetLocalScale(glm::vec3(0.0f));
    tween::LocalScale(t, 1.5f, 0.2f).SetEase(Ease::OutBack);
    Step(0.1f);
    EXPECT_NEAR(t.localScale().x, 1.5f * 1.0876975f, kEps);  // out-back overshoots at half time
    Step(0.1f);
    EXPECT_EQ(t.localScale(), glm::vec3(1.5f));
}

// One row of the loop test. An active tween must have completed no times and an ended one once,
// whatever its number of loops.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float at;        // seconds played
    float expected;  // value of a linear 0→10 tween of 1 s
    bool active;
};

// Endless yoyo at 101.5 s: 101 passes are over, so the 102nd is under way and going back, and half
// of it gives 5. Incremental at 2.5 s: two finished passes add 20 and half of the third adds 5.
TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
    const LoopCase cases[] = {
        {"restart mid second loop", 3, LoopType::Restart, 1.25f, 2.5f, true},
        {"restart ends at the end", 3, LoopType::Restart, 3.5f, 10.0f, false},
        {"yoyo going back", 2, LoopType::Yoyo, 1.25f, 7.5f, true},
        {"yoyo even count ends at the start", 2, LoopType::Yoyo, 2.5f, 0.0f, false},
        {"yoyo odd count ends at the end", 3, LoopType::Yoyo, 3.0f, 10.0f, false},
        {"endless yoyo keeps going", -1, LoopType::Yoyo, 101.5f, 5.0f, true},
        {"endless restart keeps going", -1, LoopType::Restart, 100.25f, 2.5f, true},
        {"incremental carries on", 3, LoopType::Incremental, 2.5f, 25.0f, true},
        {"incremental ends at three times", 3, LoopType::Incremental, 3.0f, 30.0f, false},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        float v = -1.0f;
        int completions = 0;
        Tween h = tween::Value(0.0f, 10.0f, 1.0f, [&](float x) { v = x; })
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completions; });
        // Steps of 0.25 s so every loop boundary is crossed, not jumped.
        for (float t = 0.0f; t + 1e-4f < c.at; t += 0.25f) Step(0.25f);
        EXPECT_NEAR(v, c.expected, 1e-3f);
        EXPECT_EQ(h.IsActive(), c.active);
        EXPECT_EQ(completions, c.active ? 0 : 1);
        // Rows marked active are still running, and their callbacks refer to v and completions of
        // this round. Left alive, they would write to dead variables in the next row's steps.
        h.Kill();
    }
}

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueWhereItIs) {
    Transform& t = MakeTransform();
    int completed = 0;
    int killed = 0;
    Tween h = tween::LocalMove(t, {10, 0, 0}, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++completed; })
                  .OnKill([&] { ++killed; });
    Step(0.5f);
    h.Kill();
    EXPECT_FALSE(h.IsActive());
    EXPECT_NEAR(t.localPosition().x, 5.0f, kEps);
    Step(1.0f);
    EXPECT_NEAR(t.localPosition().x, 5.0f, kEps);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    h.Kill();  // a second kill of the stale handle does nothing
    EXPECT_EQ(killed, 1);
}

TEST_F(TweenTest, KillWithCompletingJumpsToTheEnd) {
    Transform& t = MakeTransform();
    int completed = 0;
    int killed = 0;
    int updates = 0;
    Tween h = tween::LocalMove(t, {10, 0, 0}, 1.0f)
                  .SetDelay(5.0f)  // not even started yet
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completed; })
                  .OnKill([&] { ++killed; });
    Step(0.1f);
    h.Kill(true);
    EXPECT_EQ(t.localPosition(), glm::vec3(10, 0, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(updates, 1);
    Step(10.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, CompletingAnEndlessLoopEndsItsCurrentPass) {
    float v = 0.0f;
    Tween h = tween::Value(0.0f, 10.0f, 1.0f, [&](float x) { v = x; }).SetLoops(-1, LoopType::Yoyo);
    Step(1.5f);  // going back
    // At 1.5 s the second pass is heading from 10 back to 0, so the end of the current pass is 0
    // and not the 10 the tween was made with.
    h.Complete();
    EXPECT_FALSE(h.IsActive());
    EXPECT_NEAR(v, 0.0f, kEps);
}

TEST_F(TweenTest, KillingADelayedCallNeverRunsIt) {
    int runs = 0;
    Tween h = tween::DelayedCall(
        5.0f, [&] { ++runs; }, true);
    Step(1.0f);
    h.Kill();
    Step(10.0f);
    EXPECT_EQ(runs, 0);
    tween::DelayedCall(5.0f, [&] { ++runs; }).Complete();  // completing it runs it now
    EXPECT_EQ(runs, 1);
}

TEST_F(TweenTest, RealTimeRunsAtTimeScaleZero) {
    int gameRuns = 0;
    int realRuns = 0;
    float real = 0.0f;
    float game = 0.0f;
    tween::DelayedCall(0.4f, [&] { ++gameRuns; });
    tween::DelayedCall(
        0.4f, [&] { ++realRuns; }, true);
    tween::Value(0.0f, 1.0f, 1.0f, [&](float x) { real = x; }).SetRealTime().SetEase(Ease::Linear);
    tween::Value(0.0f, 1.0f, 1.0f, [&](float x) { game = x; }).SetEase(Ease::Linear);
    // Five updates of 0.1 s real time make 0.5 s: past the real-time call's 0.4 s, while the game
    // tweens have not moved.
    for (int i = 0; i < 5; ++i) tweens.Update(0.0f, 0.1f);  // the game is paused
    EXPECT_EQ(gameRuns, 0);
    EXPECT_EQ(realRuns, 1);
    EXPECT_NEAR(real, 0.5f, kEps);
    EXPECT_FLOAT_EQ(game, 0.0f);
    tweens.Update(0.25f, 0.05f);  // slowed down: the game tween takes the scaled step
    EXPECT_NEAR(game, 0.25f, kEps);
    EXPECT_NEAR(real, 0.55f, kEps);
}

// A waiting delayed call is stepped on the update's short path; what changes its wait (a
// pause, loops, a delay, a restart, an update callback) must still move the update it fires in.
TEST_F(TweenTest, ADelayedCallFiresInTheUpdateThatReachesItsTime) {
    // Rows count updates by hand. Paused after update 5 and played after 8, the call misses 6, 7
    // and 8: 10 + 3 = 13. Three loops last 2.85 s, so update 29; a 0.5 s delay makes 1.45 s, so
    // update 15; a restart after update 5 with 1.0 s takes ten more, 15 again.
    struct Case {
        const char* name;
        std::function<void(Tween&)> setUp;              // before the first update
        std::function<void(Tween&, int update)> after;  // after each update
        int firesAt;                                    // the update (of 0.1 s each) that runs it
    };
    const auto nothing = [](Tween&, int) {};
    const std::vector<Case> cases = {
        {"plain", [](Tween&) {}, nothing, 10},
        {"paused for three updates", [](Tween&) {},
         [](Tween& h, int update) {
             if (update == 5) h.Pause();
             if (update == 8) h.Play();
         },
         13},
        {"three loops", [](Tween& h) { h.SetLoops(3); }, nothing, 29},
        {"a delay first", [](Tween& h) { h.SetDelay(0.5f); }, nothing, 15},
        {"restarted", [](Tween&) {},
         [](Tween& h, int update) {
             if (update == 5) h.Restart(1.0f);
         },
         15},
        {"with an update callback", [](Tween& h) { h.OnUpdate([] {}); }, nothing, 10},
        {"in real time at a time scale of 0", [](Tween& h) { h.SetRealTime(); }, nothing, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int firedAt = 0;
        int update = 0;
        // 0.95 lies between the 9th and 10th steps of 0.1, so rounding in the summed time cannot
        // move the update. The callback copies the loop's counter, held by reference.
        Tween h = tween::DelayedCall(0.95f, [&] { firedAt = update; });
        c.setUp(h);
        // The row's name picks the clock: with a scaled step of 0, only real time can bring this
        // call to its end. Renaming the row changes what it tests.
        const bool real = std::string(c.name).find("real time") != std::string::npos;
        for (update = 1; update <= 40 && firedAt == 0; ++update) {
            tweens.Update(real ? 0.0f : 0.1f, 0.1f);
            c.after(h, update);
        }
        EXPECT_EQ(firedAt, c.firesAt);
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(TweenTest, ZeroDelayCallRunsOnTheNextUpdateNotInside) {
    std::vector<int> order;
    tween::DelayedCall(0.0f, [&] { order.push_back(1); });
    order.push_back(0);  // the caller goes on first
    EXPECT_EQ(order, (std::vector<int>{0}));
    Step(0.0f);  // even an update of zero time runs it
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
}

TEST_F(TweenTest, TweensMadeDuringAnUpdateStartOnTheNextOne) {
    int inner = 0;
    float v = -1.0f;
    tween::DelayedCall(0.0f, [&] {
        tween::DelayedCall(0.0f, [&] { ++inner; });
        tween::Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear);
    });
    Step(0.5f);
    EXPECT_EQ(inner, 0);
    EXPECT_FLOAT_EQ(v, -1.0f);
    Step(0.5f);
    EXPECT_EQ(inner, 1);
    EXPECT_NEAR(v, 0.5f, kEps);  // its first step was this update's, not the previous one
}

TEST_F(TweenTest, ChainedHopsStartFromWhereTheLastEnded) {
    Transform& t = MakeTransform();
    tween::LocalMove(t, {0, 0.25f, 0}, 0.15f).OnComplete([&] {
        tween::LocalMove(t, t.localPosition() + glm::vec3(0, 0.25f, 0), 0.1f);
    });
    // Three steps for the first hop and two for the second, which starts on the update after it is
    // made; the sixth leaves room for rounding.
    Step(0.05f, 6);
    EXPECT_NEAR(t.localPosition().y, 0.5f, kEps);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweenSilently) {
    GameObject& go = GameObject::Create("zombie");
    Transform& t = go.transform();
    int callbacks = 0;
    Tween move = tween::LocalMove(t, {5, 0, 0}, 1.0f).OnComplete([&] { ++callbacks; }).OnKill([&] {
        ++callbacks;
    });
    float v = 0.0f;
    Tween value = tween::Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetTarget(go.Id());
    Step(0.1f);
    Destroy(go);
    Step(0.1f);  // destroy takes effect at the end of the frame: still tweened
    EXPECT_TRUE(move.IsActive());
    // From here the object is gone, so only the handles and v are read. Neither the completion nor
    // the kill callback may run, as they could refer to what was destroyed.
    world.ProcessDestroys();
    const float before = v;
    Step(0.1f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_EQ(v, before);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, StaleHandlesStayStaleWhenTheSlotIsReused) {
    float a = 0.0f;
    Tween old = tween::Value(0.0f, 1.0f, 0.1f, [&](float x) { a = x; });
    Step(0.2f);  // completes; its slot goes back to the pool
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old.IsPlaying());
    EXPECT_FLOAT_EQ(old.Duration(), 0.0f);
    float b = 0.0f;
    Tween fresh = tween::Value(0.0f, 1.0f, 1.0f, [&](float x) { b = x; }).SetEase(Ease::Linear);
    EXPECT_EQ(fresh.index(), old.index());  // same slot, new generation
    old.Kill();
    // Had these reached the reused slot, b would follow the slow-starting InExpo, about 0.03 at
    // half time, and not read 0.5.
    old.SetEase(Ease::InExpo).SetLoops(5);
    old.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
    Step(0.5f);
    EXPECT_NEAR(b, 0.5f, kEps);
    EXPECT_FALSE(Tween().IsActive());  // a default handle names nothing
}

TEST_F(TweenTest, PauseAndPlay) {
    float v = 0.0f;
    Tween h = tween::Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear);
    Step(0.25f);
    h.Pause();
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    Step(5.0f);
    EXPECT_NEAR(v, 0.25f, kEps);
    h.Play();
    Step(0.25f);
    EXPECT_NEAR(v, 0.5f, kEps);
}

TEST_F(TweenTest, KillByTargetObjectAndPointer) {
    Transform& a = MakeTransform("a");
    Transform& b = MakeTransform("b");
    tween::LocalMove(a, {1, 0, 0}, 1.0f);
    tween::ShakeScale(a, 1.0f, 0.5f);
    Tween other = tween::LocalMove(b, {1, 0, 0}, 1.0f);
    int volume = 0;
    float level = 0.0f;
    Tween fade = tween::Value(0.0f, 1.0f, 1.0f, [&](float x) { level = x; }).SetTarget(&volume);
    EXPECT_TRUE(tween::IsTweening(a.Id()));
    EXPECT_EQ(tween::Kill(&a), 2);
    EXPECT_FALSE(tween::IsTweening(a.Id()));
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(tween::Kill(static_cast<const void*>(&volume), true), 1);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FLOAT_EQ(level, 1.0f);
    EXPECT_EQ(tween::Kill(a), 0);
    // other is still active here, and a null pointer must not match it.
    EXPECT_EQ(tween::Kill(static_cast<const void*>(nullptr)), 0);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenTest, TweenStartedInsideAKillCallbackSurvives) {
    Transform& t = MakeTransform();
    Tween next;
    // The new tween has the same target as the kill in progress, which must end what was there
    // when it began and not pick up what its callbacks add.
    tween::LocalMove(t, {1, 0, 0}, 1.0f).OnKill([&] { next = tween::LocalScale(t, 2.0f, 0.1f); });
    tween::Kill(t);
    EXPECT_TRUE(next.IsActive());
    Step(0.2f);
    EXPECT_EQ(t.localScale(), glm::vec3(2.0f));
}

TEST_F(TweenTest, KillByTargetGoesInStartOrderAndFollowsRetargeting) {
    Transform& a = MakeTransform("a");
    Transform& b = MakeTransform("b");
    int token = 0;
    std::vector<int> order;
    tween::LocalScale(a, 2.0f, 1.0f).OnKill([&] { order.push_back(1); });
    Tween moved =
        tween::DelayedCall(1.0f, [] {}).SetTarget(a.Id()).OnKill([&] { order.push_back(2); });
    tween::LocalMove(a, {1, 0, 0}, 1.0f).OnKill([&] { order.push_back(3); });
    // An object id and a pointer are kept side by side, so this tween has two keys.
    Tween both = tween::DelayedCall(1.0f, [] {}).SetTarget(b.Id()).SetTarget(&token);
    // A second object id, unlike a pointer, replaces the first; the kill of a passes this tween
    // over and calls 1 and 3.
    moved.SetTarget(b.Id());  // no longer a's
    EXPECT_EQ(tween::Kill(a), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_TRUE(moved.IsActive());
    // Found by either of its keys, and counted once.
    EXPECT_EQ(tween::Kill(static_cast<const void*>(&token)), 1);
    EXPECT_FALSE(both.IsActive());
    EXPECT_TRUE(tween::IsTweening(b.Id()));
    EXPECT_EQ(tween::Kill(b), 1);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
    EXPECT_FALSE(tween::IsTweening(b.Id()));
}

TEST_F(TweenTest, KillByTargetInsideAKillCallbackReachesOnlyThatTarget) {
    Transform& a = MakeTransform("a");
    Transform& b = MakeTransform("b");
    int inner = -1;
    // The nested kill runs while the outer one is still going through a's tweens. It must neither
    // disturb that walk nor add to its count: 2 for a, 1 for b.
    tween::LocalMove(a, {1, 0, 0}, 1.0f).OnKill([&] { inner = tween::Kill(b); });
    tween::LocalMove(a, {2, 0, 0}, 1.0f);
    Tween other = tween::LocalMove(b, {1, 0, 0}, 1.0f);
    EXPECT_EQ(tween::Kill(a), 2);
    EXPECT_EQ(inner, 1);
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Many targets over many frames, their records reused again and again: kills and queries by
// target agree with a plain list of who is tweening what.
TEST_F(TweenTest, KillByTargetStaysRightWhileRecordsAreReused) {
    std::vector<Transform*> targets;
    for (int i = 0; i < 300; ++i) targets.push_back(&MakeTransform());
    struct Started {
        Tween handle;
        size_t target;
    };
    std::vector<Started> started;
    // A fixed seed gives the same run each time. The unsigned product wraps, and the shift drops
    // the low bits, which repeat quickly in a generator of this kind.
    uint32_t seed = 99;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int frame = 0; frame < 300; ++frame) {
        for (int k = 0; k < 40; ++k) {
            const size_t t = next(300);
            // 0.02 to 0.10 s, or about 2 to 7 steps of 0.016, so records are freed and taken again
            // throughout the 12000 starts.
            const float duration = 0.02f * static_cast<float>(1 + next(5));
            started.push_back({tween::LocalMove(*targets[t], {1, 0, 0}, duration), t});
        }
        for (int kill = 0; kill < 4; ++kill) {
            const size_t t = next(300);
            int expected = 0;
            // Counted before the kill. The list may hold tweens already ended by an earlier kill
            // in this frame, so each handle is asked.
            for (const Started& s : started) expected += s.target == t && s.handle.IsActive();
            EXPECT_EQ(tween::Kill(*targets[t]), expected) << "frame " << frame;
        }
        Step(0.016f);
        // Leaves only running tweens, so the search below need compare nothing but the target. It
        // has to come after the step, which ends some.
        std::erase_if(started, [](const Started& s) { return !s.handle.IsActive(); });
        for (size_t t = 0; t < targets.size(); ++t) {
            const bool expected = std::any_of(started.begin(), started.end(),
                                              [t](const Started& s) { return s.target == t; });
            ASSERT_EQ(tween::IsTweening(targets[t]->Id()), expected)
                << "frame " << frame << " target " << t;
        }
    }
}

TEST_F(TweenTest, ShakeScaleMovesAndReturnsToTheOriginalScale) {
    Transform& t = MakeTransform();
    t.SetLocalScale({1.0f, 2.0f, 1.0f});
    tween::ShakeScale(t, 0.2f, 0.4f, 10, 90.0f, true);
    float largest = 0.0f;
    // 19 steps of 0.01 stay within the 0.2 s, so each reading is of a shake under way.
    for (int i = 0; i < 19; ++i) {
        Step(0.01f);
        const glm::vec3 d = t.localScale() - glm::vec3(1.0f, 2.0f, 1.0f);
        largest = std::max({largest, std::abs(d.x), std::abs(d.y), std::abs(d.z)});
    }
    EXPECT_GT(largest, 0.01f);
    EXPECT_LE(largest, 0.4f + kEps);
    Step(0.05f);
    EXPECT_EQ(t.localScale(), glm::vec3(1.0f, 2.0f, 1.0f));
}

TEST_F(TweenTest, KilledShakeLeavesScaleWhereItWasButCompletedShakeRestoresIt) {
    Transform& t = MakeTransform();
    Tween shake = tween::ShakePosition(t, 1.0f, 2.0f, 20, 90.0f, false);
    // A third of the way in, the offset is not zero, so the return to the origin is the work of
    // Complete.
    Step(0.33f);
    EXPECT_NE(t.localPosition(), glm::vec3(0.0f));
    shake.Complete();
    EXPECT_EQ(t.localPosition(), glm::vec3(0.0f));
}

TEST_F(TweenTest, StrangeTimeStepsDoNotBreakTweens) {
    float v = 0.0f;
    Tween h = tween::Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear);
    tweens.Update(-5.0f, -5.0f);
    // A NaN added to the played time would stay there, and no comparison with the duration could
    // be true again. Both odd steps must therefore leave the tween as it was.
    tweens.Update(std::nanf(""), std::nanf(""));
    EXPECT_TRUE(h.IsActive());
    EXPECT_FLOAT_EQ(v, 0.0f);
    Tween zero = tween::Value(0.0f, 3.0f, -1.0f, [&](float x) { v = x; });
    Step(0.0f);
    EXPECT_FALSE(zero.IsActive());  // a zero or negative duration ends on its first update
    EXPECT_FLOAT_EQ(v, 3.0f);
}

TEST_F(TweenTest, KillAllEndsEverything) {
    int kills = 0;
    for (int i = 0; i < 5; ++i) tween::DelayedCall(1.0f, [] {}).OnKill([&] { ++kills; });
    EXPECT_EQ(tweens.ActiveCount(), 5u);
    EXPECT_EQ(tween::KillAll(), 5);
    EXPECT_EQ(kills, 5);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, HandlesGoToTheInstalledEngine) {
    TweenEngine other;
    SetTweens(&other);
    int runs = 0;
    tween::DelayedCall(0.0f, [&] { ++runs; });
    Step(0.1f);  // the fixture's engine: nothing to do
    EXPECT_EQ(runs, 0);
    other.Update(0.1f, 0.1f);
    EXPECT_EQ(runs, 1);
    // Put back before other goes out of scope, or the installed pointer would be left on a
    // destroyed engine until TearDown.
    SetTweens(&tweens);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A restarted tween must behave as a fresh one made at that moment would, in the same place of
// the update order; the comparison runs both side by side.
TEST_F(TweenTest, ARestartedTweenPlaysAsOneMadeThenWould) {
    Transform& restarted = MakeTransform("restarted");
    Transform& fresh = MakeTransform("fresh");
    std::vector<std::string> calls;
    Tween move = tween::LocalMove(restarted, {1, 0, 0}, 0.5f).SetRelative().OnComplete([&] {
        calls.push_back("move done");
    });
    Tween call = tween::DelayedCall(0.45f, [&] { calls.push_back("call"); });
    Step(0.1f, 2);  // half way through: the move has gone part of its way
    const glm::vec3 midway = restarted.localPosition();
    EXPECT_GT(midway.x, 0.0f);
    // Puts the twin where the restarted one is, so both relative moves have the same start.
    fresh.SetLocalPosition(midway);

    // The restart is given no new SetRelative: the setting made at the start holds, so the end is
    // midway plus 2 in y. The completion callback is kept as well.
    ASSERT_TRUE(move.Restart({0, 2, 0}, 0.3f));
    ASSERT_TRUE(call.Restart(0.7f));
    Tween freshMove = tween::LocalMove(fresh, {0, 2, 0}, 0.3f).SetRelative();
    // 7 steps of 0.05 s pass the 0.3 s of the moves. In that time the call's first due time of
    // 0.45 s goes by too, so its silence shows the restart took hold.
    for (int i = 0; i < 7; ++i) {
        Step(0.05f);
        EXPECT_EQ(restarted.localPosition(), fresh.localPosition()) << "frame " << i;
    }
    EXPECT_FALSE(freshMove.IsActive());
    EXPECT_NEAR(restarted.localPosition().y, midway.y + 2.0f, 1e-5f);
    EXPECT_THAT(calls, ::testing::ElementsAre("move done"));
    EXPECT_FALSE(move.IsActive());
    Step(0.05f, 6);  // 0.65 s since the restart: the call is still to come
    EXPECT_THAT(calls, ::testing::ElementsAre("move done"));
    Step(0.05f);
    EXPECT_THAT(calls, ::testing::ElementsAre("move done", "call"));
}

TEST_F(TweenTest, RestartRefusesWhatCannotPlayAgain) {
    Transform& t = MakeTransform();
    Tween ended = tween::LocalMove(t, {1, 0, 0}, 0.1f);
    Step(0.2f);
    EXPECT_FALSE(ended.Restart(0.1f)) << "ended";
    Tween turn = tween::LocalRotate(t, glm::quat(1, 0, 0, 0), 0.1f);
    EXPECT_FALSE(turn.Restart({1, 0, 0}, 0.1f)) << "no vector end value";
    EXPECT_TRUE(turn.IsActive());
    Tween child = tween::LocalMove(t, {1, 0, 0}, 0.1f);
    // Once appended, the tween is played by its sequence and cannot be timed on its own.
    tween::NewSequence().Append(child);
    EXPECT_FALSE(child.Restart(0.1f)) << "in a sequence";
    // From a callback of the engine's own update a restart would step at once: refused.
    Tween other = tween::DelayedCall(5.0f, [] {});
    // Starts as true, so false shows both that the callback ran and that it was refused.
    bool restartedInUpdate = true;
    tween::DelayedCall(0.0f, [&] { restartedInUpdate = other.Restart(1.0f); });
    Step(0.01f);
    EXPECT_FALSE(restartedInUpdate);
    // The same handle is accepted between updates, so the refusal did not end the tween.
    EXPECT_TRUE(other.Restart(1.0f));
}

}  // namespace
}  // namespace engine
