/*
 * Checks how a sequence lays tweens, gaps and callbacks on one timeline and plays them as a single
 * unit. Each test builds a sequence, advances time by hand with Step and reads the variables its
 * tweens write to. Those variables start at -1, outside the 0 to 1 range of the tweens, so an
 * untouched value shows that a tween has not begun. Later tests cover loops, killing, completing,
 * refused tweens and nesting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "tests/engine/tween/tween_fixture.h"

namespace engine {
namespace {

constexpr float kEps = 1e-4f;

class SequenceTest : public TweenTest {
protected:
    // The linear ease makes the value equal to the share of the duration that has passed. The
    // tween writes through a reference, so out must outlive it.
    Tween Linear(float& out, float from, float to, float duration) {
        return tween::Value(from, to, duration, [&out](float v) { out = v; }).SetEase(Ease::Linear);
    }
    void Log(const std::string& what) { log.push_back(what); }
    std::vector<std::string> log;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
    float a = -1, b = -1, c = -1, d = -1;
    Sequence s = tween::NewSequence();
    s.Append(Linear(a, 0, 1, 1.0f))           // 0 .. 1
        .Append(Linear(b, 0, 1, 1.0f))        // 1 .. 2
        .Join(Linear(c, 0, 1, 0.5f))          // 1 .. 1.5, with b
        .Insert(0.5f, Linear(d, 0, 1, 1.0f))  // 0.5 .. 1.5
        .AppendInterval(0.5f)                 // ends at 2.5
        .AppendCallback([&] { Log("end"); })
        .InsertCallback(0.25f, [&] { Log("quarter"); });
    s.OnComplete([&] { Log("complete"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    Step(0.25f);
    EXPECT_NEAR(a, 0.25f, kEps);
    EXPECT_FLOAT_EQ(b, -1.0f);  // not started yet: untouched
    EXPECT_FLOAT_EQ(d, -1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"quarter"}));
    // At 1.25 s a is done, b is 0.25 s into its second, c is halfway through its 0.5 s and d has
    // run 0.75 s.
    Step(1.0f);  // 1.25
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.25f, kEps);
    EXPECT_NEAR(c, 0.5f, kEps);
    EXPECT_NEAR(d, 0.75f, kEps);
    Step(1.0f);  // 2.25: in the trailing interval
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(s.IsActive());
    Step(0.25f);  // 2.5
    // Both fall on 2.5 s: the callback on the timeline runs before the sequence's own completion
    // callback.
    EXPECT_EQ(log, (std::vector<std::string>{"quarter", "end", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PrependIntervalDelaysEverything) {
    float a = -1;
    Sequence s = tween::NewSequence();
    s.Append(Linear(a, 0, 1, 1.0f))
        .InsertCallback(0.0f, [&] { Log("start"); })
        .PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    // The callback inserted at time 0 moves along with the tween, so at 0.25 s neither has
    // happened. At 0.75 s the tween is 0.25 s in.
    Step(0.25f);
    EXPECT_FLOAT_EQ(a, -1.0f);
    EXPECT_TRUE(log.empty());
    Step(0.5f);
    EXPECT_NEAR(a, 0.25f, kEps);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
}

TEST_F(SequenceTest, CallbackAtTimeZeroRunsOnTheFirstUpdateNotWhenBuilt) {
    Sequence s = tween::NewSequence();
    s.AppendCallback([&] { Log("first"); });
    EXPECT_TRUE(log.empty());
    // A step of zero length is enough to reach a callback at time 0.
    Step(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, AppendedMovesStartWhereThePreviousEnded) {
    Transform& t = MakeTransform();
    Sequence s = tween::NewSequence();
    s.Append(tween::LocalMove(t, {0, -160, 0}, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] {
            t.SetLocalPosition({0, 500, 0});
        })
        .Append(tween::LocalMove(t, {0, 0, 0}, 0.5f).SetEase(Ease::Linear));
    Step(0.25f);
    EXPECT_NEAR(t.localPosition().y, -80.0f, kEps);
    // At 0.5 s the callback sets y to 500, and the second move then starts from there. Halfway to
    // 0 it is at 250; a start value read while building would have been 0.
    Step(0.5f);
    EXPECT_NEAR(t.localPosition().y, 250.0f, kEps);  // read 500 when it started
    Step(0.25f);
    EXPECT_NEAR(t.localPosition().y, 0.0f, kEps);
}

TEST_F(SequenceTest, DelayAndLoopsOfAChildCountInsideItsSlot) {
    float a = -1, b = -1;
    Sequence s = tween::NewSequence();
    // The slot is the delay plus both passes: 0.5 + 2 * 0.5 = 1.5 s.
    s.Append(Linear(a, 0, 1, 0.5f).SetDelay(0.5f).SetLoops(2, LoopType::Yoyo))  // 0 .. 1.5
        .Append(Linear(b, 0, 1, 1.0f));                                         // 1.5 .. 2.5
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    // The delay used up 0.5 s, which leaves 0.25 s of the first 0.5 s pass.
    Step(0.75f);
    EXPECT_NEAR(a, 0.5f, kEps);
    Step(0.5f);  // 1.25: coming back
    EXPECT_NEAR(a, 0.5f, kEps);
    Step(0.5f);  // 1.75
    // A yoyo with two passes ends back at its starting value.
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_NEAR(b, 0.25f, kEps);
}

TEST_F(SequenceTest, LoopingSequenceRewindsAndRunsCallbacksEveryPass) {
    float a = -1;
    Sequence s = tween::NewSequence();
    s.Append(Linear(a, 0, 1, 1.0f)).AppendCallback([&] { Log("pass"); }).SetLoops(3);
    Step(0.5f, 5);  // 2.5 s: two passes done, half of the third
    EXPECT_EQ(log.size(), 2u);
    // The tween has been rewound for the third pass and is halfway through it again.
    EXPECT_NEAR(a, 0.5f, kEps);
    Step(0.5f);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsTweensAndCompletingRunsTheRest) {
    float a = -1, b = -1;
    Tween first = Linear(a, 0, 1, 1.0f);
    Sequence s = tween::NewSequence();
    s.Append(first).Append(Linear(b, 0, 1, 1.0f)).AppendCallback([&] { Log("end"); });
    EXPECT_EQ(tweens.ActiveCount(), 1u);  // the sequence counts once
    Step(0.5f);
    EXPECT_TRUE(first.IsActive());
    s.Kill();
    EXPECT_FALSE(first.IsActive());
    Step(2.0f);
    // The value stays where the kill left it, and the callback at the end is not run.
    EXPECT_NEAR(a, 0.5f, kEps);
    EXPECT_TRUE(log.empty());

    Sequence done = tween::NewSequence();
    done.Append(Linear(a, 0, 1, 1.0f)).Append(Linear(b, 0, 1, 1.0f)).AppendCallback([&] {
        Log("end");
    });
    // No time has passed since this sequence was built, so Complete alone brings both tweens to
    // their end values and runs the callback.
    done.Complete();
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"end"}));
}

TEST_F(SequenceTest, KillByTargetReachesIntoSequences) {
    Transform& t = MakeTransform();
    float a = -1;
    Sequence s = tween::NewSequence();
    s.Append(tween::LocalMove(t, {10, 0, 0}, 1.0f)).Join(Linear(a, 0, 1, 1.0f));
    Step(0.25f);
    EXPECT_TRUE(tween::IsTweening(t.Id()));
    // The result counts the tweens killed: the move on this transform, but not the joined tween,
    // which has another target.
    EXPECT_EQ(tween::Kill(t), 1);
    const glm::vec3 stopped = t.localPosition();
    Step(0.25f);
    EXPECT_EQ(t.localPosition(), stopped);  // nothing writes to it any more
    EXPECT_NEAR(a, 0.5f, kEps);             // the rest of the sequence runs on
    EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, OnlyFreshTweensJoin) {
    float a = -1;
    Tween running = Linear(a, 0, 1, 1.0f);
    Step(0.25f);
    Sequence s = tween::NewSequence();
    s.Append(running).Append(s);  // a running tween and the sequence itself are refused
    // Neither refused item takes up any time on the timeline.
    EXPECT_FLOAT_EQ(s.Duration(), 0.0f);
    Step(0.25f);
    // 0.25 s before the refused append and 0.25 s after it: its progress was neither reset nor
    // stopped.
    EXPECT_NEAR(a, 0.5f, kEps);  // still runs on its own
}

TEST_F(SequenceTest, NestedSequences) {
    float a = -1, b = -1;
    Sequence inner = tween::NewSequence();
    inner.AppendInterval(0.5f).Append(Linear(a, 0, 1, 0.5f));
    Sequence outer = tween::NewSequence();
    outer.Append(inner).Append(Linear(b, 0, 1, 1.0f));
    EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
    // The inner sequence fills the first second. At 0.75 s its tween is 0.25 s into 0.5 s, and at
    // 1.5 s the outer tween is halfway.
    Step(0.75f);
    EXPECT_NEAR(a, 0.5f, kEps);
    Step(0.75f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.5f, kEps);
}

}  // namespace
}  // namespace engine
