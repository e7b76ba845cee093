/*
 * Runs the automatic player frame by frame against test battles and the harness's main scene, and
 * judges it by the lines it logs with the prefix "autoplay: " together with the state it leaves
 * behind. The fixture's tests advance the player and the world in turn through Play; the two scene
 * tests step the player inside the condition handed to RunUntil. The log sink is shared by the
 * whole process, so the code that replaces it keeps the old one to put back. World settings are
 * filled in before the build, gold and turrets after it.
 */
#include "app/autoplay/auto_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/autoplay/menu_hub.h"
#include "app/scenes/runner_scene.h"
#include "core/level_save_data.h"
#include "engine/core/random.h"
#include "engine/platform/preference_store.h"
#include "retention/daily_missions.h"
#include "retention/login_rewards.h"
#include "tests/inventory/inventory_fixture.h"
#include "tests/support/scene_harness.h"
#include "ui/mini_games/mini_game_panel.h"
#include "ui/rewards/wheel_of_fortune_panel.h"

namespace inventory_test {
namespace {

// Collects the player's log lines in choices, oldest first, so a test can ask what was done and
// how often, and can compare whole runs.
class AutoPlayerTest : public InventoryFixture {
protected:
    AutoPlayerTest() {
        // Log lines at info level are what the player reports; keep them, and pass every line on
        // to the harness, which keeps the warnings.
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        // SetSink hands back the sink it replaces. The lambda reads _sink when a line arrives, not
        // when the lambda is built, so it forwards to the sink stored by this very assignment; the
        // check inside covers a start with no sink.
        _sink = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (line.find("autoplay: ") != std::string_view::npos) choices.emplace_back(line);
            if (_sink) _sink(level, line);
        });
    }
    // The lambda holds this fixture's address, so it must be unhooked before the object goes.
    ~AutoPlayerTest() override { engine::Log::SetSink(_sink); }

    // The state is read only after one frame has run. A failed ASSERT in a helper returns from the
    // helper alone, so the calling test would go on.
    void StartBattle() {
        manager->ChangeCurrentGameState(Game::GameState::Menu);
        manager->CheckConnectionAndStartGameplay();
        Step();
        ASSERT_EQ(manager->CurrentGameState, Game::GameState::Gameplay);
    }

    // Plays `seconds` of battle with the automatic player feeding the pointer.
    void Play(AutoPlayer& player, float seconds) {
        // The cast rounds down, so a time that is not a whole number of kDt loses its last partial
        // frame.
        const int frames = static_cast<int>(seconds / kDt);
        for (int i = 0; i < frames; ++i) {
            // The player acts before the world's step, so the same frame can react to the pointer
            // it has just set.
            player.Step(kDt);
            Step();
        }
    }

    // Matches any part of a line, so a short part gathers more: "autoplay: buy" counts turrets,
    // board slots and upgrades alike, while "autoplay: buy board slot" counts one kind.
    int Count(const std::string& part) const {
        return static_cast<int>(
            std::count_if(choices.begin(), choices.end(),
                          [&](const std::string& c) { return c.find(part) != std::string::npos; }));
    }

    std::vector<std::string> choices;

private:
    engine::Log::Sink _sink;
};

TEST_F(AutoPlayerTest, BuysPlacesAndMergesThroughThePointer) {
    settings.startMoney = 40.0f;
    Build();
    StartBattle();
    AutoPlayer player(
        AutoPlayerOptions{.seed = 11, .battle = field.gameplayController, .gameManager = manager});
    Play(player, 60.0f);

    EXPECT_GE(Count("autoplay: buy turret (gold "), 2);
    EXPECT_GE(Count("autoplay: place "), 1);
    EXPECT_GE(Count("autoplay: merge "), 1);
    int onBoard = 0;
    // Levels start at 0, so -1 stands for an empty board. A best level of 1 or more needs a merge:
    // two turrets of level 0 make one of level 1.
    int bestLevel = -1;
    for (const auto& slot : panel.boardSlots) {
        if (const TurretController* t = slot->GetPlacedTurret()) {
            ++onBoard;
            bestLevel = std::max(bestLevel, t->turretData.level);
        }
    }
    EXPECT_GE(onBoard, 1);
    EXPECT_GE(bestLevel, 1);
    // Holds the player to one log line per action: a silent action, or a line without an action,
    // breaks the equality.
    EXPECT_EQ(player.actionCount(), static_cast<int>(choices.size()));
}

TEST_F(AutoPlayerTest, SameSeedMakesTheSameChoices) {
    settings.startMoney = 40.0f;
    std::vector<std::string> first;
    for (int run = 0; run < 2; ++run) {
        choices.clear();
        // The second run has to start from the same point as the first, so the old world goes and
        // the stores are reset before Build runs again. Progress carried over would change what
        // the player can do.
        if (run == 1) {
            TearDownWorld();
            harness.ResetStores();
        }
        Build(3);
        StartBattle();
        AutoPlayer player(AutoPlayerOptions{
            .seed = 5, .battle = field.gameplayController, .gameManager = manager});
        Play(player, 30.0f);
        if (run == 0) first = choices;
    }
    // Two runs that did nothing would also be equal, so an empty first list fails here.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(choices, first);
}

TEST_F(AutoPlayerTest, LeavesTheGamesRandomSequenceAlone) {
    Build();
    // Seeding with 99 twice makes the next draw known: the first draw gives the expected value and
    // the second seeding winds back to it. A single draw by the player, in its constructor or its
    // steps, would move the sequence on, and the last line would read a later value.
    engine::Random::InitState(99);
    const uint32_t expected = engine::Random::NextUInt();
    engine::Random::InitState(99);
    AutoPlayer player(
        AutoPlayerOptions{.seed = 1, .battle = field.gameplayController, .gameManager = manager});
    // Outside a battle it only looks; in any case it never draws from the game's source.
    for (int i = 0; i < 30; ++i) player.Step(kDt);
    EXPECT_EQ(engine::Random::NextUInt(), expected);
}

TEST_F(AutoPlayerTest, TapsTheMenuToStartAndLeavesTheBattleScreenAlone) {
    BuildToMenu();
    // Gives the player something to spend, so that unchanged gold says something about its choice
    // and not about an empty purse.
    SetGold(100.0f);
    // Without named elements to tap, the menu's start area takes the tap.
    AutoPlayer player(AutoPlayerOptions{
        .seed = 3, .battle = field.gameplayController, .gameManager = manager, .menuElements = {}});
    Play(player, 1.0f);
    EXPECT_GE(Count("autoplay: tap the menu to start"), 1);
    EXPECT_EQ(Count("autoplay: buy"), 0);
    EXPECT_FLOAT_EQ(Gold(), 100.0f);
}

TEST_F(AutoPlayerTest, PressesTheNextLevelButtonWhenItCan) {
    Build();
    StartBattle();
    // Exactly the sum the level asks for, so the test also covers the boundary where gold equals
    // the goal.
    SetGold(static_cast<float>(settings.moneyRequiredForLevel2));
    AutoPlayer player(
        AutoPlayerOptions{.seed = 2, .battle = field.gameplayController, .gameManager = manager});
    Play(player, 2.0f);
    EXPECT_EQ(Count("autoplay: next level"), 1);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 2);
}

TEST_F(AutoPlayerTest, BuysABoardSlotWhenTurretsWaitForOne) {
    options.startUnlocked = 1;
    Build();
    StartBattle();
    // The one unlocked slot holds a Gun of level 0. The Blade on the bench differs from it in both
    // type and level, so the two cannot merge and the Blade's way onto the board leads through a
    // second slot.
    PutOnBoard(0, TurretType::Gun, 0);
    PutOnBench(0, TurretType::Blade, 1);
    // Asks the economy for the price once the battle runs, so the test does not depend on a copied
    // number.
    SetGold(field.economy->GetRawValue(GameEconomyManager::ValueType::TurretSlotCost));
    AutoPlayer player(
        AutoPlayerOptions{.seed = 4, .battle = field.gameplayController, .gameManager = manager});
    Play(player, 3.0f);
    EXPECT_EQ(Count("autoplay: buy board slot"), 1);
    EXPECT_GE(Count("autoplay: place Blade 1"), 1);
    int unlocked = 0;
    for (const auto& slot : panel.boardSlots) unlocked += slot->IsSlotUnlocked() ? 1 : 0;
    // The slot unlocked from the start plus the bought one.
    EXPECT_EQ(unlocked, 2);
}

TEST_F(AutoPlayerTest, BuysAnUpgradeOnceTheBoardIsManned) {
    settings.turretCostBase = 10.0f;  // a turret costs as much as an upgrade
    Build();
    StartBattle();
    // No two of the three share both type and level, so the board offers no merge to compete with
    // the upgrade.
    PutOnBoard(0, TurretType::Gun, 0);
    PutOnBoard(1, TurretType::Blade, 0);
    PutOnBoard(2, TurretType::Gun, 1);
    // Enough for one purchase: with both prices at 10 the player has to choose, and a turret
    // bought in place of the upgrade would fail both counts.
    SetGold(10.0f);
    AutoPlayer player(
        AutoPlayerOptions{.seed = 8, .battle = field.gameplayController, .gameManager = manager});
    Play(player, 1.5f);
    EXPECT_EQ(Count("autoplay: buy earning upgrade"), 1);
    EXPECT_EQ(Count("autoplay: buy turret"), 0);
    EXPECT_EQ(field.economy->zombieValueUpgradesPurchased, 1.0f);
}

// Runner level 1 on the real main scene: the automatic player steers for coins with finger
// swipes and presses the next-level button once the coins have paid for it, then passes the
// win's screens to the menu of level 2, as `--level-type runner --autoplay --until-level 2` does.
TEST(AutoPlayerRunner, SteersForCoinsAndReachesLevelTwoThroughTheNextLevelButton) {
    test_support::SceneHarnessOptions options;
    options.seed = 1;
    options.sound = test_support::SceneSound::Off;
    options.debugPanel = false;
    options.runnerLevels = true;
    test_support::SceneHarness harness(options);
    harness.screensAssets.settings.loadingHalfSeconds = 0.0f;
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    std::vector<std::string> choices;
    // Unlike the fixture's sink, this one keeps the player's lines and passes nothing on. It
    // writes to a local vector by reference, so it must not stay in place after the test.
    const engine::Log::Sink previous =
        engine::Log::SetSink([&](engine::LogLevel, std::string_view line) {
            if (line.find("autoplay: ") != std::string_view::npos) choices.emplace_back(line);
        });
    harness.Build();
    MainScene& scene = harness.scene();
    ASSERT_TRUE(scene.runner.levels);
    // The steering callback refers to the scene's runner instead of copying it, so it reads the
    // live state and needs the scene to outlive its calls.
    AutoPlayer player(AutoPlayerOptions{
        .seed = 1,
        .battle = scene.battlefield.gameplayController,
        .gameManager = scene.gameManager,
        .steerPixels = [&runner = scene.runner] { return RunnerSteerPixels(runner); }});
    const bool reached = harness.RunUntil(
        [&] {
            // The player moves inside the condition, so it gets one step each time RunUntil asks.
            // The saved level alone is not enough to stop on, as it can reach 2 while the win's
            // screens are still up; the Menu state and the runner's own levelId show that they
            // have been passed.
            player.Step(test_support::SceneHarness::kDt);
            return Save::LevelSaveData::GetLevel() == 2 &&
                   harness.gameManager().CurrentGameState == Game::GameState::Menu &&
                   RunnerState(scene.runner)["levelId"] == 2;
        },
        120.0f);
    // Restored ahead of the assertion, because a failed ASSERT returns from the test at once.
    engine::Log::SetSink(previous);
    ASSERT_TRUE(reached) << "state " << ToString(harness.gameManager().CurrentGameState)
                         << ", gold " << harness.Gold() << ", shown " << harness.ShownPanels();
    const auto count = [&](const std::string& part) {
        return std::count_if(choices.begin(), choices.end(), [&](const std::string& c) {
            return c.find(part) != std::string::npos;
        });
    };
    EXPECT_GT(count("autoplay: steer"), 5);
    EXPECT_EQ(count("autoplay: next level"), 1);
    EXPECT_EQ(count("autoplay: buy"), 0) << "a runner level has no shop";
    // The scene already stands on level 2, so the figures of the run just played come from the
    // record of the previous level.
    const nlohmann::json level1 = RunnerState(scene.runner)["previousLevel"];
    ASSERT_TRUE(level1.is_object());
    EXPECT_EQ(level1["levelId"], 1);
    // Works out the gold a second way, one coin's value times the coins taken, and compares it
    // with the recorded sum. Together with the start money it must reach the goal without any
    // other income.
    const float paid = harness.runner.road.coinValue * level1["coinsTaken"].get<float>();
    EXPECT_FLOAT_EQ(level1["goldFromCoins"].get<float>(), paid);
    EXPECT_GE(paid + harness.tuning.level1->startMoney,
              static_cast<float>(harness.tuning.level1->moneyRequiredForLevel2))
        << "the goal was paid by the road's coins";
}

// The menu before a battle on the real main scene: the automatic player claims the full mission
// and then the main reward, the login reward, spins the free spin, takes the timing shot and
// rolls the roulette once, all by name through the pointer, and only then starts the battle.
TEST(AutoPlayerHub, TakesWhatTheMenuHasReadyBeforeTheBattle) {
    test_support::SceneHarnessOptions options;
    options.seed = 3;
    options.sound = test_support::SceneSound::Off;
    options.debugPanel = false;
    test_support::SceneHarness harness(options);
    harness.screensAssets.settings.loadingHalfSeconds = 0.0f;
    // One mission left to claim and the others already claimed: the main reward follows.
    const auto& missions = harness.dailyMissions.missions;
    ASSERT_GE(missions.size(), 2u);
    for (size_t i = 0; i < missions.size(); ++i) {
        // Both keys are written before Build, so the scene finds them in the store. Mission 0 gets
        // only the full completion, which leaves it as the one still to claim.
        engine::Prefs().SetFloat(missions[i].id() + "Completion", 1.0f);
        if (i > 0) engine::Prefs().SetInt(missions[i].id() + "Completed", 1);
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    std::vector<std::string> choices;
    const engine::Log::Sink previous =
        engine::Log::SetSink([&](engine::LogLevel, std::string_view line) {
            if (line.find("autoplay: ") != std::string_view::npos) choices.emplace_back(line);
        });
    harness.Build();
    MainScene& scene = harness.scene();
    AutoPlayer player(AutoPlayerOptions{.seed = 3,
                                        .battle = scene.battlefield.gameplayController,
                                        .gameManager = scene.gameManager,
                                        .hubReady = [&scene] { return MenuHubReady(scene); }});
    // Stops once Gameplay begins, so the gathered lines lead up to the battle and their positions
    // give the order of the errands.
    const bool started = harness.RunUntil(
        [&] {
            player.Step(test_support::SceneHarness::kDt);
            return harness.gameManager().CurrentGameState == Game::GameState::Gameplay;
        },
        90.0f);
    engine::Log::SetSink(previous);
    ASSERT_TRUE(started) << "shown " << harness.ShownPanels();
    // Gives the position of the first matching line, or -1 if there is none. The errands are
    // checked for 0 or more separately, because -1 would pass as earlier than the start.
    const auto at = [&](const std::string& part) {
        const auto it = std::find_if(choices.begin(), choices.end(), [&](const std::string& c) {
            return c.find(part) != std::string::npos;
        });
        return it == choices.end() ? -1 : static_cast<int>(it - choices.begin());
    };
    const int start = at("tap startBattleButton");
    ASSERT_GE(start, 0);
    for (const char* errand :
         {"claim mission 0", "claim the missions' main reward", "claim the login reward",
          "spin the free spin", "take the timing shot", "roll the roulette"}) {
        const int when = at(errand);
        EXPECT_GE(when, 0) << errand;
        EXPECT_LT(when, start) << errand << " comes before the battle";
    }
    EXPECT_TRUE(scene.dailyMissions->IsClaimed(0));
    EXPECT_TRUE(scene.dailyMissions->MainRewardClaimed());
    EXPECT_EQ(scene.loginRewards->Day(), 1);
    EXPECT_FALSE(scene.screens.wheel->IsFreeSpinReady());
    EXPECT_FALSE(scene.screens.miniGame->IsAvailable());
    // Sums the levels of all upgrades, so it does not matter which one the roulette raised.
    int levels = 0;
    for (int level : scene.upgradeSaveData->upgradeSaveDataItems) levels += level;
    EXPECT_EQ(levels, 1) << "one roll raises one level";
    // Asks the same check that fed the player: with the mission and the main reward taken, it must
    // have no mission errand left to offer.
    EXPECT_FALSE(MenuHubReady(scene).missions);
}

}  // namespace
}  // namespace inventory_test
