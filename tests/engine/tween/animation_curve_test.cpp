#include <gtest/gtest.h>

#include <limits>

#include "engine/tween/animation_curve.h"
#include "tests/engine/tween/tween_fixture.h"

namespace engine {
namespace {

TEST(AnimationCurveTest, LinearCurveIsAStraightLine) {
    const AnimationCurve c = AnimationCurve::Linear(0.0f, 2.0f, 4.0f, 10.0f);
    for (float t : {0.0f, 0.5f, 1.0f, 2.5f, 4.0f})
        EXPECT_NEAR(c.Evaluate(t), 2.0f + 2.0f * t, 1e-5f);
}

TEST(AnimationCurveTest, EaseInOutIsFlatAtTheEndsAndSymmetric) {
    const AnimationCurve c = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(0.25f), 1.0f - c.Evaluate(0.75f), 1e-6f);
    // Hermite with zero tangents is smoothstep: 3t² − 2t³.
    EXPECT_NEAR(c.Evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(0.001f), 0.0f, 1e-5f);
}

TEST(AnimationCurveTest, TangentsShapeTheSegment) {
    // Leaving 0 with slope 4 over a one-second segment to 0 with slope 0: h10 · 4 at s = 0.5.
    const AnimationCurve c({{0.0f, 0.0f, 0.0f, 4.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(c.Evaluate(0.5f), 0.125f * 4.0f, 1e-6f);
    EXPECT_GT(c.Evaluate(0.1f), 0.0f);
}

TEST(AnimationCurveTest, HoldsEndValuesOutsideItsKeysAndHandlesFewKeys) {
    const AnimationCurve c = AnimationCurve::Linear(1.0f, 5.0f, 2.0f, 7.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(-10.0f), 5.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(30.0f), 7.0f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve({{0.5f, 3.0f}}).Evaluate(0.0f), 3.0f);
    EXPECT_FLOAT_EQ(AnimationCurve({{0.5f, 3.0f}}).Evaluate(9.0f), 3.0f);
}

TEST(AnimationCurveTest, InfiniteTangentMakesAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve c({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 3.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 3.0f);
}

TEST(AnimationCurveTest, KeysStayInTimeOrderAndCopiesAreIndependent) {
    AnimationCurve c({{1.0f, 10.0f}, {0.0f, 0.0f}});
    ASSERT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(c.keys()[0].time, 0.0f);
    const AnimationCurve copy = c;
    EXPECT_EQ(c.AddKey({0.5f, 100.0f}), 1);
    EXPECT_EQ(c.length(), 3);
    EXPECT_EQ(copy.length(), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 100.0f);
    c.RemoveKey(1);
    c.RemoveKey(7);  // out of range: nothing happens
    EXPECT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(c.FirstTime(), 0.0f);
    EXPECT_FLOAT_EQ(c.LastTime(), 1.0f);
}

using CurveEaseTest = TweenTest;

TEST_F(CurveEaseTest, CurveEasesATweenOverItsOwnTimeSpan) {
    // The curve spans two seconds of its own time; the tween reads it over its one second.
    const AnimationCurve curve({{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}});
    float value = -1.0f;
    tween::Value(0.0f, 10.0f, 1.0f, [&](float v) { value = v; }).SetEase(curve);
    Step(0.5f);
    EXPECT_NEAR(value, 10.0f * curve.Evaluate(1.0f), 1e-4f);
    Step(0.5f);
    EXPECT_NEAR(value, 0.0f, 1e-4f);  // ends where the curve ends, not at the "to" value
}

}  // namespace
}  // namespace engine
