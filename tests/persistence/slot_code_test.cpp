/*
 * Checks the mapping between a turret and its single integer code in both directions. Guns take
 * codes 0 to 7, blades continue from 8, and negative codes decode to nothing.
 */
#include "persistence/slot_code.h"

#include <gtest/gtest.h>

namespace {

TEST(SlotCodeTest, TurretsRoundTripThroughTheirCodes) {
    struct Case {
        TurretType type;
        int level;
        int code;
    };
    // A blade's code is 8 plus its level, so level 2 gives 10.
    const Case cases[] = {
        {TurretType::Gun, 0, 0},    {TurretType::Gun, 7, 7},    {TurretType::Blade, 0, 8},
        {TurretType::Blade, 2, 10}, {TurretType::Blade, 5, 13},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SlotCode::Encode(c.type, c.level), c.code) << c.code;
        auto decoded = SlotCode::Decode(c.code);
        // ASSERT stops the test before an empty optional is dereferenced.
        ASSERT_TRUE(decoded.has_value()) << c.code;
        EXPECT_EQ(*decoded, (SlotCode::Turret{c.type, c.level})) << c.code;
    }
}

TEST(SlotCodeTest, NegativeCodesHoldNoTurret) {
    EXPECT_FALSE(SlotCode::Decode(SlotCode::Empty).has_value());
    EXPECT_FALSE(SlotCode::Decode(SlotCode::Locked).has_value());
    EXPECT_FALSE(SlotCode::Decode(-7).has_value());
    EXPECT_EQ(SlotCode::Empty, -1);
    EXPECT_EQ(SlotCode::Locked, -2);
}

#if GTEST_HAS_DEATH_TEST
// Code 8 already belongs to the level 0 blade.
TEST(SlotCodeDeathTest, AGunAboveLevelSevenHasNoCode) {
    EXPECT_DEATH(SlotCode::Encode(TurretType::Gun, 8), "gun levels above 7");
}
#endif

}  // namespace
