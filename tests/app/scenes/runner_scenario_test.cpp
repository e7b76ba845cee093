// Runner level 1 on the game's main scene and the runner's own settings, started from the menu and
// played with the pointer: a finger that swipes sideways to line the runner up with the coin ahead,
// as a person steers. The coins pay gold through the wallet, the goal opens the next-level button,
// and the runner's part of the state dump tells what happened on the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/scenes/runner_scene.h"
#include "core/game_manager.h"
#include "core/level_save_data.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "inventory/next_level_button.h"
#include "retention/daily_missions.h"
#include "runner/player_controller.h"
#include "runner/road_pickups.h"
#include "tests/support/scene_harness.h"

namespace {

using test_support::SceneHarness;

constexpr float kDpi = 160.0f;

// One run of runner level 1 on its own harness: the scene, a finger and the road.
class RunnerRun {
public:
    RunnerRun() : harness(Options()) { harness.screensAssets.settings.loadingHalfSeconds = 0.0f; }

    static test_support::SceneHarnessOptions Options() {
        test_support::SceneHarnessOptions options;
        options.seed = 3;
        options.sound = test_support::SceneSound::Off;
        options.debugPanel = false;
        options.runnerLevels = true;
        return options;
    }

    void StartLevel() {
        harness.Build();
        harness.BootToMenu(0.05f);
        ASSERT_TRUE(harness.scene().runner.levels) << "runner levels were not built";
        harness.StartBattle();
    }

    PlayerController* Runner() {
        const LevelController* levels = harness.scene().runner.levels.Get();
        return levels ? levels->playerController.Get() : nullptr;
    }

    // Sideways metres from the runner's root to the nearest coin within 8 m ahead, in the
    // runner's own frame; none when no coin is ahead.
    std::optional<float> CoinAhead() {
        PlayerController* runner = Runner();
        const RoadPickups* pickups = ActivePickups(harness.scene().runner);
        if (!runner || !pickups) return std::nullopt;
        const engine::Transform& root = runner->transform();
        std::optional<float> lateral;
        float nearest = 8.0f;
        for (const auto& ref : pickups->coins) {
            const engine::Transform* coin = ref.Get();
            if (!coin || !coin->gameObject().activeSelf()) continue;
            const glm::vec3 d = coin->position() - root.position();
            const float along = glm::dot(d, root.forward());
            if (along > 0.5f && along < nearest) {
                nearest = along;
                lateral = glm::dot(d, root.right());
            }
        }
        return lateral;
    }

    // Plays `seconds` of the level; with `steer`, a finger swipes sideways from the lower middle
    // of the screen whenever the coin ahead is out of the runner's line.
    void Play(float seconds, bool steer) {
        const int frames = static_cast<int>(std::lround(seconds / SceneHarness::kDt));
        for (int i = 0; i < frames;) {
            PlayerController* runner = Runner();
            const std::optional<float> lateral = steer ? CoinAhead() : std::nullopt;
            if (runner && lateral && std::abs(*lateral - runner->offset()) > 0.4f) {
                // horizontalSpeed metres sideways for every inch the finger moves.
                const float pixels = (*lateral - runner->offset()) / runner->horizontalSpeed * kDpi;
                const glm::vec2 from(540.0f, 500.0f);
                harness.Drag(from, from + glm::vec2(pixels, 0.0f));
                i += 8;  // a drag is eight frames
                ++swipes;
                continue;
            }
            harness.Step();
            ++i;
        }
    }

    nlohmann::json RunnerDump() { return RunnerState(harness.scene().runner); }

    SceneHarness harness;
    int swipes = 0;
};

TEST(RunnerScenario, SteeringThroughCoinsPaysTheirGoldAndOpensTheNextLevel) {
    RunnerRun run;
    SceneHarness& harness = run.harness;
    run.StartLevel();
    const float startGold = harness.Gold();
    run.Play(25.0f, true);
    const nlohmann::json dump = run.RunnerDump();
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(dump["levelId"], 1);
    EXPECT_TRUE(dump["running"].get<bool>());
    EXPECT_FALSE(dump["roadFinished"].get<bool>());
    EXPECT_GT(dump["splineIndex"].get<int>(), 0) << "25 s at 4 m/s leave the first 30 m stage";
    EXPECT_GT(run.swipes, 5);
    EXPECT_FALSE(harness.PointOf("TutorialHandPicture"))
        << "the first battle's hand points at the shop, "
           "which a runner level does not have";
    const int taken = dump["coinsTaken"].get<int>();
    const float coinValue = harness.runner.road.coinValue;
    EXPECT_FLOAT_EQ(dump["goldFromCoins"].get<float>(), coinValue * static_cast<float>(taken));
    // Nothing but the road pays in runner mode: the wallet grew by the coins alone.
    EXPECT_FLOAT_EQ(harness.Gold(), startGold + coinValue * static_cast<float>(taken));
    // The road's gold counts for the daily missions as a kill's does.
    const DailyMissions* missions = harness.scene().dailyMissions.Get();
    ASSERT_NE(missions, nullptr);
    for (size_t i = 0; i < missions->missions().size(); ++i) {
        const DailyMission& mission = missions->missions()[i];
        if (mission.missionType != MissionType::EarnGold) continue;
        // Gold is fed to the missions in lumps that move the largest one by a change that
        // counts; what is not fed yet waits in pendingGold.
        const auto amount = static_cast<float>(mission.amount);
        EXPECT_NEAR(std::min(missions->Progress(i) * amount + missions->pendingGold(), amount),
                    std::min(coinValue * static_cast<float>(taken), amount), 0.01f * amount)
            << mission.id();
    }
    ASSERT_GE(harness.Gold(), static_cast<float>(harness.tuning.level1->moneyRequiredForLevel2))
        << "steering for 25 s reaches level 1's goal; coins taken: " << taken;

    const NextLevelButton* nextLevel = harness.scene().gameplay.nextLevelButton.Get();
    ASSERT_NE(nextLevel, nullptr);
    const engine::Button* next = nextLevel->button.Get();
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(harness.RunUntil([&] { return next->interactable; }, 2.0f))
        << "the goal is reached but the next-level button stays closed";
    harness.Tap("nextLevelButton");
    ASSERT_TRUE(harness.RunUntilState(Game::GameState::FinishSuccess, 2.0f));
    // The win's screens, as a player passes them: the reward without the ad, the board.
    for (int i = 0; i < 600 && harness.gameManager().CurrentGameState != Game::GameState::Menu;
         ++i) {
        for (const char* name :
             {"noThanksButton", "successPassButton", "leaderboardContinue", "leagueUpContinue"}) {
            if (harness.PointOf(name)) {
                harness.Tap(name);
                break;
            }
        }
        harness.Step();
    }
    ASSERT_EQ(harness.gameManager().CurrentGameState, Game::GameState::Menu)
        << "shown: " << harness.ShownPanels();
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 2);
    // Level 2's road is built behind the fade into the menu.
    ASSERT_TRUE(harness.RunUntil([&] { return run.RunnerDump()["levelId"] == 2; }, 5.0f));
    const nlohmann::json after = run.RunnerDump();
    EXPECT_EQ(after["coinsTaken"], 0) << "level 2's road is fresh";
    EXPECT_FALSE(after["running"].get<bool>()) << "the runner waits for the next battle";
    EXPECT_EQ(after["levelIndex"], 1);
    EXPECT_EQ(after["previousLevel"]["levelId"], 1);
    EXPECT_EQ(after["previousLevel"]["levelIndex"], 0) << "level 1 is first in the order";
    EXPECT_FALSE(after["previousLevel"]["random"].get<bool>());
    EXPECT_GE(after["previousLevel"]["coinsTaken"].get<int>(), taken)
        << "level 1's run is kept in the dump as it ended";
}

// The statistics panel in runner mode tells the road's figures, not a defence that is not there.
TEST(RunnerScenario, TheStatisticsPanelShowsTheRoadsFigures) {
    RunnerRun run;
    run.StartLevel();
    run.Play(12.0f, true);
    run.harness.Tap("statsButton");
    run.harness.Step();
    const nlohmann::json dump = run.RunnerDump();
    const auto text = [&](const char* name) {
        const engine::Transform* window =
            run.harness.scene().battleHud.statsPanel->transform().Find("StatsWindow");
        const engine::Transform* object = window ? window->Find(name) : nullptr;
        const engine::Text* label =
            object ? object->gameObject().GetComponent<engine::Text>() : nullptr;
        return label && label->gameObject().activeInHierarchy() ? label->text()
                                                                : std::string("<hidden>");
    };
    EXPECT_EQ(text("StatsRunnerCoinsValue"), std::to_string(dump["coinsTaken"].get<int>()) + " / " +
                                                 std::to_string(dump["coinsOnRoad"].get<int>()));
    EXPECT_EQ(text("StatsRunnerObstaclesValue"), std::to_string(dump["obstaclesHit"].get<int>()));
    EXPECT_EQ(text("StatsRunnerGoldValue"),
              std::to_string(static_cast<int>(dump["goldFromCoins"].get<float>())));
    const std::string distance = text("StatsRunnerDistanceValue");
    ASSERT_NE(distance, "<hidden>");
    EXPECT_GT(std::stoi(distance), 30) << "12 s at 4 m/s run past the first stage";
    for (const char* defence : {"StatsKills", "StatsTurrets", "StatsPrices", "StatsDamageTitle"})
        EXPECT_EQ(text(defence), "<hidden>") << defence;
}

// The same seed and stretch of road without a touch: the runner keeps to the middle lane and
// takes only the coins that lie there, short of the goal at this point. Steering pays sooner.
TEST(RunnerScenario, WithoutAFingerTheRunnerKeepsToTheMiddleAndTakesLess) {
    int steeredCoins = 0;
    {
        RunnerRun steered;
        steered.StartLevel();
        steered.Play(25.0f, true);
        steeredCoins = steered.RunnerDump()["coinsTaken"].get<int>();
    }
    RunnerRun idle;
    idle.StartLevel();
    idle.Play(25.0f, false);
    const nlohmann::json dump = idle.RunnerDump();
    const int idleCoins = dump["coinsTaken"].get<int>();
    EXPECT_EQ(dump["offset"].get<float>(), 0.0f);
    EXPECT_GT(idleCoins, 0) << "the middle lane has coins";
    EXPECT_LT(idleCoins, steeredCoins) << "the side lanes' runs are missed without steering";
    EXPECT_LT(idle.harness.Gold(),
              static_cast<float>(idle.harness.tuning.level1->moneyRequiredForLevel2));
    EXPECT_FALSE(idle.harness.scene().gameplay.nextLevelButton->HasEnoughMoneyForNextLevel());
}

// No runner level can trap a player who never steers: every shipped level lays, where the
// unsteered runner passes, at least the gold that pays for level 2 from level 1's start amount
// (the runner has no shop, so nothing else could). Level 1 is played to its next-level button.
TEST(RunnerScenario, EveryShippedLevelPaysLevelTwoWithoutSteering) {
    int levels = 0;
    {
        RunnerRun probe;
        levels = static_cast<int>(probe.harness.runner.levels.size());
    }
    ASSERT_GE(levels, 1);
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("saved level " + std::to_string(level));
        RunnerRun run;
        run.harness.options.startLevel = level;
        run.StartLevel();
        const float goal = static_cast<float>(run.harness.tuning.level1->moneyRequiredForLevel2);
        const float start = run.harness.tuning.level1->startMoney;
        ASSERT_TRUE(run.harness.RunUntil(
            [&] { return run.RunnerDump()["roadFinished"].get<bool>(); }, 240.0f));
        const nlohmann::json dump = run.RunnerDump();
        EXPECT_EQ(dump["offset"].get<float>(), 0.0f);
        EXPECT_EQ(dump["obstaclesHit"], 0) << "the middle lane is left open";
        EXPECT_GE(dump["goldFromCoins"].get<float>() + start, goal) << "level " << dump["levelId"];
        if (level != 1) continue;
        const NextLevelButton* next = run.harness.scene().gameplay.nextLevelButton.Get();
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(next->HasEnoughMoneyForNextLevel());
        run.harness.Tap("nextLevelButton");
        EXPECT_TRUE(run.harness.RunUntilState(Game::GameState::FinishSuccess, 2.0f));
        EXPECT_EQ(Save::LevelSaveData::GetLevel(), 2);
    }
}

}  // namespace
