/*
 * Runs one table of easing functions through three checks: fixed values at the start, middle and
 * end, whether the curve leaves the unit range, and how times outside that range are handled. A
 * new ease needs a row in the table, because the first test compares the row count with
 * kEaseCount.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.h"

namespace engine {
namespace {

struct EaseCase {
    Ease ease;
    float atHalf;     // value at t = 0.5
    bool overshoots;  // leaves [0, 1] somewhere
};

const EaseCase kCases[] = {
    {Ease::Linear, 0.5f, false},
    {Ease::InSine, 1.0f - std::sqrt(0.5f), false},
    {Ease::OutSine, std::sqrt(0.5f), false},
    {Ease::InOutSine, 0.5f, false},
    {Ease::InQuad, 0.25f, false},
    {Ease::OutQuad, 0.75f, false},
    {Ease::InOutQuad, 0.5f, false},
    {Ease::InCubic, 0.125f, false},
    {Ease::OutCubic, 0.875f, false},
    {Ease::InOutCubic, 0.5f, false},
    {Ease::InQuart, 0.0625f, false},
    {Ease::OutQuart, 0.9375f, false},
    {Ease::InOutQuart, 0.5f, false},
    {Ease::InQuint, 0.03125f, false},
    {Ease::OutQuint, 0.96875f, false},
    {Ease::InOutQuint, 0.5f, false},
    {Ease::InExpo, 0.03125f, false},
    {Ease::OutExpo, 0.96875f, false},
    {Ease::InOutExpo, 0.5f, false},
    {Ease::InCirc, 1.0f - std::sqrt(0.75f), false},
    {Ease::OutCirc, std::sqrt(0.75f), false},
    {Ease::InOutCirc, 0.5f, false},
    {Ease::InBack, -0.0876975f, true},
    {Ease::OutBack, 1.0876975f, true},
    {Ease::InOutBack, 0.5f, true},
    {Ease::InElastic, -0.015625f, true},
    {Ease::OutElastic, 1.015625f, true},
    {Ease::InOutElastic, 0.5f, true},
    {Ease::InBounce, 0.234375f, false},
    {Ease::OutBounce, 0.765625f, false},
    {Ease::InOutBounce, 0.5f, false},
};

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    ASSERT_EQ(std::size(kCases), static_cast<size_t>(kEaseCount));
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-4f);
        // Just inside the ends the value is close to the end (no jumps at the seams).
        EXPECT_NEAR(EaseValue(c.ease, 1e-6f), 0.0f, 0.01f);
        // The tolerance leaves room for steep ends: a quarter circle is still about 0.0014 away
        // from its end value at this distance.
        EXPECT_NEAR(EaseValue(c.ease, 1.0f - 1e-6f), 1.0f, 0.01f);
    }
}

TEST(EaseTest, OnlyBackAndElasticLeaveTheUnitRange) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        bool outside = false;
        for (int i = 0; i <= 1000; ++i) {
            const float v = EaseValue(c.ease, static_cast<float>(i) / 1000.0f);
            ASSERT_TRUE(std::isfinite(v));
            // The small margin keeps float rounding at the ends from counting as overshoot.
            if (v < -1e-5f || v > 1.0f + 1e-5f) outside = true;
        }
        // Checked both ways: an ease marked as overshooting must really do so.
        EXPECT_EQ(outside, c.overshoots);
    }
}

TEST(EaseTest, TimeOutsideTheUnitRangeIsClamped) {
    for (const EaseCase& c : kCases) {
        EXPECT_FLOAT_EQ(EaseValue(c.ease, -3.0f), 0.0f);
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 7.0f), 1.0f);
        // NaN is treated as the start, so it does not spread into the eased value.
        EXPECT_FLOAT_EQ(EaseValue(c.ease, std::nanf("")), 0.0f);
    }
}

}  // namespace
}  // namespace engine
