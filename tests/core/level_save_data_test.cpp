/*
 * Checks the saved level number against an in-memory preference store that is replaced for every
 * test. Reading a missing level stores 1, stepping up or down stores the result and returns it,
 * and only stepping down applies a lower limit.
 */
#include "core/level_save_data.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/memory_stores.h"

namespace Save {
namespace {

class LevelSaveDataTest : public ::testing::Test {
protected:
    LevelSaveDataTest() { engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>()); }
};

TEST_F(LevelSaveDataTest, AFreshInstallReadsLevelOneAndWritesItAtThatRead) {
    EXPECT_FALSE(engine::Prefs().HasKey(LevelSaveData::Level));
    EXPECT_EQ(LevelSaveData::GetLevel(), 1);
    EXPECT_TRUE(engine::Prefs().HasKey(LevelSaveData::Level));
    EXPECT_EQ(engine::Prefs().GetInt("Level", -1), 1);
}

TEST_F(LevelSaveDataTest, IncreaseStoresAndReturnsTheNextLevel) {
    EXPECT_EQ(LevelSaveData::IncreaseLevel(), 2);
    EXPECT_EQ(LevelSaveData::IncreaseLevel(), 3);
    EXPECT_EQ(engine::Prefs().GetInt("Level", -1), 3);
}

TEST_F(LevelSaveDataTest, DecreaseNeverGoesBelowOne) {
    struct Case {
        int stored;
        int expected;
    };
    // From 5 the result is 4, but 1, 0 and -3 all end at 1, so stepping down also lifts a stored
    // value that was already too low.
    for (const Case& c : {Case{5, 4}, Case{2, 1}, Case{1, 1}, Case{0, 1}, Case{-3, 1}}) {
        LevelSaveData::SetLevel(c.stored);
        EXPECT_EQ(LevelSaveData::DecreaseLevel(), c.expected) << "from " << c.stored;
        EXPECT_EQ(engine::Prefs().GetInt("Level", -99), c.expected) << "from " << c.stored;
    }
}

TEST_F(LevelSaveDataTest, SetLevelStoresAnyValueUnchanged) {
    // No limit is applied on this path, and since the key exists, the read returns 0 instead of
    // the default 1.
    LevelSaveData::SetLevel(0);
    EXPECT_EQ(LevelSaveData::GetLevel(), 0);
}

}  // namespace
}  // namespace Save
