/*
 * Checks how the level controller turns a saved level number into an entry of its level lists. The
 * saved number starts at 1 and keeps growing, while the index wraps within the ordered list or
 * points into the random one. Tests write the saved level first, build a controller from an order
 * string and a set of levels, then step it and compare index, mode and stored number.
 */
#include "runner/level_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/level_save_data.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/platform/memory_stores.h"
#include "engine/platform/preference_store.h"
#include "engine/runtime/engine.h"
#include "tests/runner/log_capture.h"

namespace {

using Save::LevelSaveData;

std::vector<int> Ids(const std::vector<LevelData>& list) {
    std::vector<int> out;
    for (const LevelData& l : list) out.push_back(l.levelID);
    return out;
}

class LevelControllerTest : public ::testing::Test {
protected:
    LevelControllerTest() { engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>()); }

    // The saved level is written first because the controller reads it while it is set up. Its
    // fields are filled before EndConstruction, after which the tests read the finished lists
    // without running a frame. The world owns the result, and a test may build several
    // controllers.
    LevelController& Make(const std::string& order, bool random, int savedLevel,
                          std::vector<LevelData> levels = {
                              {1, "1", true}, {2, "1", false}, {3, "1", false}}) {
        LevelSaveData::SetLevel(savedLevel);
        engine.world().BeginConstruction();
        auto& c = engine::GameObject::Create("Levels").AddComponent<LevelController>();
        c.levelOrder = order;
        c.isRandomActive = random;
        c.levelData = std::move(levels);
        engine.world().EndConstruction();
        return c;
    }

    // Shares its name with the namespace, which does no harm: the lookup of a name before ::
    // ignores variables.
    engine::Engine engine{{7}};
};

// The two kinds of bad entry differ: x is no number and vanishes without a word, while 9 is a
// valid number with no level behind it and is logged.
TEST_F(LevelControllerTest, OrderSkipsWhatDoesNotParseAndLogsIdsWithoutAsset) {
    LogCapture log;
    LevelController& c = Make("  3, 1 ,x, 2 , 9", false, 1);
    EXPECT_EQ(Ids(c.orderedLevelData), (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(log.Has("Invalid level id: 9"));
    EXPECT_EQ(log.errors.size(), 1u) << "the unparsable part is skipped silently";
    EXPECT_EQ(Ids(c.levelDataRandom), (std::vector<int>{2, 3})) << "the tutorial stays out";
}

// The index is (saved - 1) modulo the list length: 8 gives 7 % 3 = 1. levelCount keeps the
// unwrapped number.
TEST_F(LevelControllerTest, SavedLevelMapsOntoTheOrderedList) {
    struct Case {
        int saved;
        int index;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, 0}, Case{8, 1}}) {
        SCOPED_TRACE(c.saved);
        LevelController& levels = Make("1, 2, 3", false, c.saved);
        EXPECT_FALSE(levels.isRandom());
        EXPECT_EQ(levels.currentLevelIndex, c.index);
        EXPECT_EQ(levels.levelCount, c.saved);
    }
}

// At startup the saved level itself is compared with the length of the list, so 3 of 3 is already
// random. IncreaseLevel compares the level just played, so the third ordered level is still
// reached in order.
TEST_F(LevelControllerTest, FreshStartAtTheLastOrderedLevelIsRandomButReachingItIsNot) {
    LevelController& fresh = Make("1, 2, 3", true, 3);
    EXPECT_TRUE(fresh.isRandom()) << "saved level 3 of 3 ordered levels";

    LevelController& played = Make("1, 2, 3", true, 2);
    EXPECT_FALSE(played.isRandom());
    played.IncreaseLevel(false);
    EXPECT_FALSE(played.isRandom()) << "the level just played (2) is still below 3";
    EXPECT_EQ(played.currentLevelIndex, 2);
    EXPECT_EQ(LevelSaveData::GetLevel(), 3);
    // This time the level just played is 3, no longer below the length, so the controller turns to
    // random levels.
    played.IncreaseLevel(false);
    EXPECT_TRUE(played.isRandom());
    EXPECT_GE(played.currentLevelIndex, 0);
    EXPECT_LT(played.currentLevelIndex, 2) << "an index into the two non-tutorial levels";
}

// A retry moves only the stored number, from 1 to 2. From then on the index lags behind it: the
// next normal step gives index 1 with 3 saved.
TEST_F(LevelControllerTest, RetryRaisesTheSavedLevelButKeepsTheIndex) {
    LevelController& c = Make("1, 2, 3", false, 1);
    c.IncreaseLevel(true);
    EXPECT_EQ(c.currentLevelIndex, 0);
    EXPECT_EQ(LevelSaveData::GetLevel(), 2);
    EXPECT_EQ(c.levelCount, 2);
    c.IncreaseLevel(false);
    EXPECT_EQ(c.currentLevelIndex, 1);
    EXPECT_EQ(LevelSaveData::GetLevel(), 3);
}

// Going up, only the index wraps: from level 2 of 2 it returns to 0 while the saved level becomes
// 3. Going down, both stop at the start.
TEST_F(LevelControllerTest, IncreaseWrapsThenDecreaseStopsAtTheFirstLevel) {
    LevelController& c = Make("1, 2", false, 2);
    c.IncreaseLevel(false);
    EXPECT_EQ(c.currentLevelIndex, 0) << "wraps after the last ordered level";
    EXPECT_EQ(LevelSaveData::GetLevel(), 3);

    LevelController& first = Make("1, 2, 3", false, 1);
    first.DecreaseLevel();
    EXPECT_EQ(first.currentLevelIndex, 0);
    EXPECT_EQ(LevelSaveData::GetLevel(), 1) << "never below 1";
    EXPECT_FALSE(first.isRandom());
}

// The order resolves to an entry, yet there is nothing to build from it. Preparing must then
// report an error and leave activeLevel empty.
TEST_F(LevelControllerTest, WithNothingToBuildPreparingLogsInsteadOfCrashing) {
    LogCapture log;
    LevelController& c = Make("1", false, 1);
    c.PrepareNewLevel();
    EXPECT_TRUE(log.Has("Runner levels: no level to build"));
    EXPECT_FALSE(c.activeLevel);
}

}  // namespace
