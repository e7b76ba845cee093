/*
 * Drives the debug panel with key and tap input on the launched screens, then reads the result
 * from the game state, saved level, analytics events and stored preferences. The panel is closed
 * after a normal start and its entries cannot be found until F1 opens it, so the tests open it
 * before tapping. The level entries are tried during a running battle, which they end as a win or
 * a loss.
 */
#include "ui/screens/debug_panel.h"

#include <gtest/gtest.h>

#include "services/debug_options.h"
#include "tests/ui/screens_fixture.h"

namespace {

using Game::GameState;

class DebugPanelTest : public ScreensTest {
protected:
    void PressF1() {
        engine::Input::FeedKeyDown(engine::Key::F1);
        Step();
    }
    void StartBattle() {
        Tap("startBattleButton");
        ASSERT_EQ(gm->CurrentGameState, GameState::Gameplay);
    }
};

TEST_F(DebugPanelTest, HiddenInANormalStartAndToggledByF1) {
    LaunchToMenu();
    EXPECT_FALSE(screens.debug->IsOpen());
    EXPECT_FALSE(PointOf("debugNextLevel"));
    PressF1();
    EXPECT_TRUE(screens.debug->IsOpen());
    EXPECT_TRUE(PointOf("debugNextLevel"));
    PressF1();
    EXPECT_FALSE(screens.debug->IsOpen());
}

TEST_F(DebugPanelTest, TheDebugSwitchShowsItFromTheStart) {
    showDebugPanel = true;
    Launch();
    EXPECT_TRUE(screens.debug->IsOpen());
}

TEST_F(DebugPanelTest, GoToLevelLandsOnTheChosenLevel) {
    LaunchToMenu();
    StartBattle();
    PressF1();
    EXPECT_EQ(screens.debug->goToValue(), 1);
    // Four steps up from 1 give 5, and one step down gives 4.
    for (int i = 0; i < 4; ++i) Tap("debugLevelUp");
    Tap("debugLevelDown");
    EXPECT_EQ(screens.debug->goToValue(), 4);
    Tap("debugGoToLevel");
    Step(2);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 4);
    EXPECT_EQ(DebugOptions::GoToLevel(), 4);
    EXPECT_EQ(gm->CurrentGameState, GameState::FinishSuccess);
}

TEST_F(DebugPanelTest, RestartFinishesAsALossAndPrevAnnouncesAWin) {
    LaunchToMenu();
    StartBattle();
    PressF1();
    Tap("debugRestartLevel");
    Step(2);
    EXPECT_EQ(gm->CurrentGameState, GameState::FinishFail);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 1);
    ASSERT_FALSE(analytics->events.empty());
    EXPECT_EQ(analytics->events.back().status, engine::ProgressionStatus::Fail);
    Tap("debugPrevLevel");
    EXPECT_EQ(gm->CurrentGameState, GameState::FinishSuccess);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 1) << "the saved level does not move back";
}

TEST_F(DebugPanelTest, ClearPreferencesWipesTheStore) {
    LaunchToMenu();
    // Both values are written first so that their keys exist before the wipe. Vibration is set to
    // off, so reading it as on afterwards shows that the default is back.
    Game::GameManager::SetIsVibrationEnabled(false);
    Save::LevelSaveData::SetLevel(3);
    PressF1();
    Tap("debugClearPreferences");
    EXPECT_FALSE(engine::Prefs().HasKey("IsVibrationEnabled"));
    EXPECT_FALSE(engine::Prefs().HasKey("Level"));
    EXPECT_TRUE(Game::GameManager::IsVibrationEnabled());
}

}  // namespace
