/*
 * Checks which scene SceneLevelController picks for a saved level and how it swaps scenes.
 * Choosing and loading are separate steps: the level methods move the index, and PrepareNewLevel()
 * then unloads the former scene and loads the one at the index. The fixture registers three small
 * scenes that record being built, and it logs the controller's events in the order they arrive.
 */
#include "levels/scene_level_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/level_save_data.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/memory_stores.h"
#include "engine/platform/preference_store.h"

namespace {

using Save::LevelSaveData;

class SceneLevelTest : public ::testing::Test {
protected:
    SceneLevelTest() {
        engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
        for (const char* name : {"A", "B", "C"}) {
            // The name is captured by value because the callback runs long after the loop variable
            // is gone. Each build adds an entry, so a reload shows up as a second one.
            world.RegisterScene(name, [this, name](engine::Scene&) { built.push_back(name); });
        }
        pre = SceneLevelController::OnPreLevelDestroyed.Subscribe([this] { log.push_back("pre"); });
        completed = SceneLevelController::OnLevelCompleted.Subscribe(
            [this](std::string n) { log.push_back("completed " + n); });
        loaded = SceneLevelController::OnLevelLoaded.Subscribe(
            [this](std::string n) { log.push_back("loaded " + n); });
    }
    // The events are static and outlive the fixture. Their handlers hold this, so without
    // unsubscribing a later test would call into a destroyed object.
    ~SceneLevelTest() override {
        SceneLevelController::OnPreLevelDestroyed.Unsubscribe(pre);
        SceneLevelController::OnLevelCompleted.Unsubscribe(completed);
        SceneLevelController::OnLevelLoaded.Unsubscribe(loaded);
    }

    SceneLevelController& Make(std::vector<std::string> names) {
        world.BeginConstruction();
        auto& c = engine::GameObject::Create("Levels").AddComponent<SceneLevelController>();
        c.levels = std::move(names);
        world.EndConstruction();
        return c;
    }

    engine::World world;
    std::vector<std::string> built;
    std::vector<std::string> log;
    engine::ListenerHandle pre, completed, loaded;
};

TEST_F(SceneLevelTest, SavedLevelsCycleThroughTheList) {
    struct Case {
        int level;
        // The index is (level - 1) modulo the list size. With three scenes level 5 gives 4 % 3 =
        // 1, and level 0 wraps back to the last index, 2.
        int index;
        int readAs;
    };
    // Level 0 is what the debug entry leaves; no play stores a negative level, which reads as 1.
    const Case cases[] = {{1, 0, 1}, {2, 1, 2}, {3, 2, 3},  {4, 0, 4},
                          {5, 1, 5}, {0, 2, 0}, {-1, 0, 1}, {2147483647, 0, 2147483647}};
    SceneLevelController& c = Make({"A", "B", "C"});
    for (const Case& k : cases) {
        LevelSaveData::SetLevel(k.level);
        c.CalculateCurrentLevelIndex();
        EXPECT_EQ(c.index(), k.index) << "level " << k.level;
        EXPECT_EQ(c.levelCount, k.readAs);
    }
}

TEST_F(SceneLevelTest, IndexWrapsWhileTheSavedLevelKeepsGrowing) {
    SceneLevelController& c = Make({"A", "B"});
    EXPECT_EQ(c.index(), 0);
    c.IncreaseLevel();
    EXPECT_EQ(c.index(), 1);
    c.IncreaseLevel();
    EXPECT_EQ(c.index(), 0);
    // An empty store starts at level 1, so two increases give 3 although the index is back at 0.
    EXPECT_EQ(LevelSaveData::GetLevel(), 3);
    // Stepping back leaves the saved level alone: it is still 3 after two calls.
    c.DecreaseLevel();
    c.DecreaseLevel();
    EXPECT_EQ(c.index(), 0);
    EXPECT_EQ(LevelSaveData::GetLevel(), 3);
}

TEST_F(SceneLevelTest, PrepareUnloadsThePreviousSceneAndLoadsTheCurrentOne) {
    SceneLevelController& c = Make({"A", "B"});
    int done = 0;
    c.PrepareNewLevel([&] { ++done; });
    // Nothing was loaded before, so the first call announces no removal and no completed level.
    EXPECT_EQ(log, (std::vector<std::string>{"loaded A"}));
    EXPECT_EQ(done, 1);
    EXPECT_NE(world.GetScene("A"), nullptr);
    c.IncreaseLevel();
    log.clear();
    c.PrepareNewLevel();
    // The order matters to listeners: the warning before removal comes first, then the name of the
    // finished level, and the new level last.
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "completed A", "loaded B"}));
    EXPECT_EQ(world.GetScene("A"), nullptr);
    EXPECT_NE(world.GetScene("B"), nullptr);
    EXPECT_EQ(c.lastLevel(), "B");
}

TEST_F(SceneLevelTest, ASingleSceneIsReloadedEveryTime) {
    SceneLevelController& c = Make({"A"});
    c.PrepareNewLevel();
    // With one entry the index stays at 0. The scene must still be built again, so an unchanged
    // index or name is no reason to skip the load.
    c.IncreaseLevel();
    c.PrepareNewLevel();
    EXPECT_EQ(built, (std::vector<std::string>{"A", "A"}));
    EXPECT_EQ(world.LoadedScenes().size(), 2u);  // the controller's scene and A
}

TEST_F(SceneLevelTest, AnEmptyListLoadsNothingAndSaysSo) {
    SceneLevelController& c = Make({});
    c.PrepareNewLevel();
    EXPECT_TRUE(built.empty());
    // An empty list cannot be used as a divisor, so the index has to settle at 0 without the
    // modulo.
    EXPECT_EQ(c.index(), 0);
}

TEST_F(SceneLevelTest, RecomputedIndexTakesEffectAtTheNextPrepare) {
    SceneLevelController& c = Make({"A", "B", "C"});
    c.PrepareNewLevel();
    LevelSaveData::SetLevel(3);
    c.CalculateCurrentLevelIndex();
    // Recalculating moves the index to C but leaves the loaded scene A in place until the next
    // PrepareNewLevel().
    EXPECT_NE(world.GetScene("A"), nullptr);
    c.PrepareNewLevel();
    EXPECT_NE(world.GetScene("C"), nullptr);
}

}  // namespace
