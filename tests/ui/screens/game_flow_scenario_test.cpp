// From launch to the second level's menu on the real pieces: intro, loading, menu, a battle won
// through the debug panel, the success screen with a free multiplier claim, and back.
#include <gtest/gtest.h>

#include "services/debug_options.h"
#include "tests/ui/screens_fixture.h"

namespace {

using Game::GameState;

class GameFlowScenario : public ScreensTest {};

TEST_F(GameFlowScenario, LaunchToTheSecondLevelsMenu) {
    assets.settings.loadingHalfSeconds = 1.0f;
    Launch();
    EXPECT_EQ(gm->CurrentGameState, GameState::Intro);
    EXPECT_EQ(Shown(), R"(["IntroPanel"])");
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 1);

    Run(1.05f);
    EXPECT_EQ(gm->CurrentGameState, GameState::Loading);
    EXPECT_EQ(Shown(), R"(["LoadingPanel"])");

    // Two halves of 1 s with half a second between, then the fade into the menu.
    Run(2.3f);
    EXPECT_EQ(gm->CurrentGameState, GameState::Loading);
    ASSERT_TRUE(RunUntil(GameState::Menu, 0.5f));
    EXPECT_EQ(Shown(), R"(["LoadingPanel"])") << "the loading screen stays under the closing fade";
    Run(0.3f);
    EXPECT_EQ(Shown(), R"(["MenuPanel"])");
    Run(0.4f);  // the shutters open again
    EXPECT_EQ(Shown(), R"(["MenuPanel"])");
    const float startMoney = tuning->level1->startMoney;
    EXPECT_FLOAT_EQ(Gold(), startMoney);

    Tap("startBattleButton");
    EXPECT_EQ(gm->CurrentGameState, GameState::Gameplay);
    EXPECT_EQ(Shown(), R"(["GameplayPanel","CurrencyPanel"])");
    EXPECT_FLOAT_EQ(Gold(), startMoney);
    Run(2.0f);

    // F1 opens the debug panel; its first entry wins the battle at once.
    engine::Input::FeedKeyDown(engine::Key::F1);
    Step();
    ASSERT_TRUE(screens.debug->IsOpen());
    Tap("debugNextLevel");
    Step(2);
    EXPECT_EQ(gm->CurrentGameState, GameState::FinishSuccess);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 2);
    EXPECT_FLOAT_EQ(Gold(), 0.0f);
    ASSERT_FALSE(analytics->events.empty());
    const auto& progression = analytics->events.front();
    EXPECT_EQ(progression.kind, engine::AnalyticsEvent::Kind::Progression);
    EXPECT_EQ(progression.status, engine::ProgressionStatus::Complete);
    EXPECT_EQ(progression.level, "1");
    engine::Input::FeedKeyDown(engine::Key::F1);
    Step();
    EXPECT_FALSE(screens.debug->IsOpen());

    EXPECT_EQ(Shown(), R"(["FinishSuccessPanel"])");
    EXPECT_FALSE(screens.rewardMultiplier->gameObject().activeSelf());
    Run(2.0f);
    ASSERT_TRUE(screens.rewardMultiplier->gameObject().activeInHierarchy());
    EXPECT_TRUE(screens.rewardMultiplier->freeText->enabled());
    Run(1.0f);
    const int reward = screens.rewardMultiplier->Reward();
    EXPECT_GE(reward, 200);
    Tap("claimButton");
    EXPECT_FLOAT_EQ(Gold(), static_cast<float>(reward));
    EXPECT_EQ(DesignEvents("GoldMultiplierRewardedClaimed"), 0);
    EXPECT_FALSE(screens.rewardMultiplier->gameObject().activeSelf());

    // Count-up, pause, then the fade back to the menu, which prepares level 2.
    Run(1.4f);
    EXPECT_EQ(gm->CurrentGameState, GameState::FinishSuccess);
    // Then the leaderboard's climb over the success screen; its continue leads to the menu.
    ASSERT_TRUE(harness.RunUntil(
        [this] { return harness.PointOf("leaderboardContinue").has_value(); }, 10.0f));
    EXPECT_EQ(gm->CurrentGameState, GameState::FinishSuccess);
    Tap("leaderboardContinue");
    ASSERT_TRUE(RunUntil(GameState::Menu, 1.0f));
    Run(0.8f);
    EXPECT_EQ(Shown(), R"(["MenuPanel"])");
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 2);
    EXPECT_FLOAT_EQ(Gold(), tuning->laterLevels->startMoney);
    EXPECT_EQ(&gm->gameSettings(), tuning->laterLevels.get());
    EXPECT_EQ(screens.finishSuccess->transform()
                  .Find("goldEarned")
                  ->gameObject()
                  .GetComponent<engine::Text>()
                  ->text(),
              std::to_string(reward));
}

TEST_F(GameFlowScenario, WithoutANetworkTheMenuShowsTheNoConnectionScreenAndComesBack) {
    LaunchToMenu();
    reachability->state = engine::NetworkReachability::NotReachable;
    Tap("tapToStart");
    EXPECT_EQ(gm->CurrentGameState, GameState::NoConnection);
    EXPECT_EQ(Shown(), R"(["NoConnectionPanel"])");
    Tap("retryConnectionButton");
    EXPECT_EQ(gm->CurrentGameState, GameState::NoConnection);
    reachability->state = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    Run(5.1f);
    EXPECT_EQ(gm->CurrentGameState, GameState::Menu)
        << "the retry leads back to the menu, not into a battle";
    EXPECT_EQ(Shown(), R"(["MenuPanel"])");
}

}  // namespace
