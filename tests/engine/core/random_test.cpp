/*
 * Draws many numbers from Random and checks their limits, their spread and that a seed repeats its
 * sequence. The functions are static but work on the sequence of a World, so a test creates the
 * world first, then seeds it with InitState, then draws. Fixed seeds make the draws the same on
 * every run, so looking for values near the ends does not fail by chance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"

namespace engine {
namespace {

TEST(RandomTest, IntRangeExcludesItsEnd) {
    World world;  // whose sequence this is
    Random::InitState(42);
    bool sawMin = false;
    bool sawLast = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        sawMin = sawMin || v == 3;
        sawLast = sawLast || v == 6;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawLast);
    // An empty range gives back its start.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(-2, -1), -2);
}

TEST(RandomTest, FloatRangeStaysBetweenBothEnds) {
    World world;  // whose sequence this is
    Random::InitState(7);
    // Both begin far outside the range, so the first draw replaces them.
    float low = 1e9f;
    float high = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Range(0.8f, 1.1f);
        ASSERT_GE(v, 0.8f);
        ASSERT_LE(v, 1.1f);
        low = std::min(low, v);
        high = std::max(high, v);
        const float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_LT(low, 0.81f);
    EXPECT_GT(high, 1.09f);
    EXPECT_FLOAT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, SameSeedSameSequenceOtherSeedOtherSequence) {
    World world;  // whose sequence this is
    auto draw = [](uint64_t seed) {
        Random::InitState(seed);
        std::vector<uint32_t> out;
        for (int i = 0; i < 16; ++i) out.push_back(Random::NextUInt());
        return out;
    };
    // Seeding again restarts the sequence even though the world is the same.
    EXPECT_EQ(draw(1234), draw(1234));
    EXPECT_NE(draw(1234), draw(1235));
}

TEST(RandomTest, IntRangeCoversAWideSpanWithoutOverflow) {
    World world;  // whose sequence this is
    Random::InitState(3);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The distance between these ends is 2^32 - 1, more than an int can hold.
        const int v =
            Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(v, std::numeric_limits<int>::max());
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

}  // namespace
}  // namespace engine
