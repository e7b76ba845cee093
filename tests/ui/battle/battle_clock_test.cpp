/*
 * Plays the shipped game through a scene harness, with taps and drags, and checks how pausing and
 * battle speed act on game time, real time, sound and the course of a battle. The tests build the
 * game, boot to the menu, start a battle and let the camera settle, in that order, since the clock
 * behaves differently in the menu and in a battle. Snapshots of kills, gold, zombies and time are
 * then compared. The chosen speed lives in the preferences, so tests that need a stored value
 * write it before the build.
 */
#include "services/battle_clock.h"

#include <gtest/gtest.h>

#include <string>

#include "app/scenes/battlefield.h"
#include "core/game_manager.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "engine/platform/preference_store.h"
#include "tests/support/scene_harness.h"
#include "ui/battle/tutorial.h"

namespace {

using Game::GameState;
using test_support::SceneHarness;

struct BattleNumbers {
    long kills = 0;
    double gold = 0.0;
    size_t zombiesOut = 0;
    double gameTime = 0.0;
};

// The shipped game from a fresh save into a battle with one turret bought and placed on the
// board, so that zombies die and pay.
class BattleClockTest : public ::testing::Test {
protected:
    // Set in the constructor so that it is in place before a test calls Build.
    BattleClockTest() { harness.options.sound = test_support::SceneSound::Off; }

    void StartBattleWithATurret() {
        harness.Build();
        harness.BootToMenu();
        harness.StartBattle();
        harness.SettleCamera();
        harness.Tap("buyButton");
        harness.Run(1.0f);  // the card lands on the bench
        harness.Drag(*harness.PointOf("islot0"), *harness.PointOf(FreeBoardSlot()));
        harness.Step(2);
    }

    std::string FreeBoardSlot() {
        for (const auto& slot : harness.scene().gameplay.boardSlots) {
            // Entries may be null, so the pointer is tested before the slot is asked whether it
            // can take a card.
            if (slot && slot->IsSlotUnlocked() && slot->IsSlotEmpty()) return slot->name();
        }
        // ASSERT macros return without a value and cannot be used in a function that returns a
        // string, so this marks the test as failed and goes on with a fallback name.
        ADD_FAILURE() << "no free board slot";
        return "tslot0";
    }

    BattleNumbers Numbers() {
        const Battlefield& field = harness.scene().battlefield;
        const nlohmann::json state = BattleState(field);
        return {field.stats->kills(), field.stats->goldEarned(), state["zombiesOut"].get<size_t>(),
                engine::Time::time()};
    }

    // Looks the clock up in the current scene on each call, so that it can still be used after
    // Rebuild.
    BattleClock& clock() { return *harness.scene().battleClock; }

    SceneHarness harness;
};

TEST_F(BattleClockTest, PausedNothingIsKilledPaidOrSpawnedWhileRealTimeRunsOn) {
    StartBattleWithATurret();
    harness.Run(40.0f);
    const BattleNumbers before = Numbers();
    ASSERT_GT(before.kills, 0) << "the battle must be under way for the pause to show anything";

    harness.Tap("pauseButton");
    ASSERT_TRUE(clock().IsPaused());
    EXPECT_TRUE(harness.scene().battleHud.pausePanel->IsShown());
    EXPECT_TRUE(engine::AudioListener::pause());
    harness.Step(2);  // a credit already on its way lands
    // The later comparison is with this snapshot and not with the one from before the tap, since
    // the two steps above may still change the gold.
    const BattleNumbers paused = Numbers();
    const double realBefore = engine::Time::unscaledTime();
    harness.Run(10.0f);

    const BattleNumbers after = Numbers();
    EXPECT_EQ(after.kills, paused.kills);
    EXPECT_EQ(after.gold, paused.gold);
    EXPECT_EQ(after.zombiesOut, paused.zombiesOut);
    // Exact equality is meant: at a time scale of 0 nothing is added to game time, while the
    // unscaled clock moves on by the full 10 s.
    EXPECT_EQ(after.gameTime, paused.gameTime);
    EXPECT_NEAR(engine::Time::unscaledTime() - realBefore, 10.0, 1e-3);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    harness.Tap("resumeButton");
    EXPECT_FALSE(clock().IsPaused());
    EXPECT_FALSE(harness.scene().battleHud.pausePanel->IsShown());
    harness.Run(20.0f);
    EXPECT_GT(Numbers().kills, after.kills);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(BattleClockTest, ResumingGivesTheSoundBackOnlyAsThePlayerSetIt) {
    StartBattleWithATurret();
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn);
        Game::GameManager::SetIsAudioEnabled(soundOn);
        clock().Pause();
        EXPECT_TRUE(engine::AudioListener::pause());
        clock().Resume();
        // The listener's pause flag also serves as the player's mute, so Resume may clear it only
        // when audio is enabled; with sound off it has to stay set.
        EXPECT_EQ(engine::AudioListener::pause(), !soundOn);
    }
}

TEST_F(BattleClockTest, PauseWorksOnlyInABattleAndEndsWithIt) {
    harness.Build();
    harness.BootToMenu();
    clock().Pause();
    EXPECT_FALSE(clock().IsPaused()) << "the menu has no pause";
    harness.StartBattle();
    harness.SettleCamera();
    clock().Pause();
    ASSERT_TRUE(clock().IsPaused());
    // A battle that ends (here: the debug entry that loses it) leaves no pause behind.
    harness.gameManager().ReturnMenu();
    // Nothing calls Resume here. If the end of the battle did not lift the pause, the time scale
    // would stay at 0 in the menu.
    harness.Run(3.0f);
    EXPECT_NE(harness.gameManager().CurrentGameState, GameState::Gameplay);
    EXPECT_FALSE(clock().IsPaused());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(BattleClockTest, SpeedIsDoubledOnlyInABattleAndRememberedAcrossARestart) {
    harness.Build();
    harness.BootToMenu();
    clock().ToggleSpeed();
    harness.Step();
    // The choice is taken and kept in the menu, but is applied to the time scale only once a
    // battle runs.
    EXPECT_EQ(clock().ChosenSpeed(), 2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the menu runs at its own speed";
    harness.StartBattle();
    harness.SettleCamera();
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
    EXPECT_EQ(engine::Time::stepsPerFrame(), 2);
    harness.Tap("speedButton");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    harness.Tap("speedButton");
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);

    // The two taps went from 2 to 1 and back to 2, so the value that must survive the rebuild
    // differs from the normal speed of 1.
    harness.Rebuild();
    EXPECT_EQ(clock().ChosenSpeed(), 2);
    harness.BootToMenu();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(BattleClockTest, AStoredSpeedOutOfRangeReadsAsNormalWithAWarning) {
    engine::Prefs().SetInt(BattleClockKeys::BattleSpeed, 5);
    harness.Build();
    EXPECT_EQ(clock().ChosenSpeed(), 1);
    EXPECT_TRUE(harness.Warned(BattleClockKeys::BattleSpeed));
}

// The same seeded battle: at double speed 60 s of real time are the 120 s of normal speed.
TEST(BattleSpeed, DoubleSpeedForAMinuteEqualsNormalSpeedForTwo) {
    struct Run {
        int speed;
        float realSeconds;
    };
    BattleNumbers results[2];
    // Both runs cover the same game time: 1 x 120 s and 2 x 60 s.
    const Run runs[] = {{1, 120.0f}, {2, 60.0f}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(runs[i].speed);
        SceneHarness harness;
        harness.options.sound = test_support::SceneSound::Off;
        // Written before Build, so that the clock starts with this run's speed.
        engine::Prefs().SetInt(BattleClockKeys::BattleSpeed, runs[i].speed);
        harness.Build();
        harness.BootToMenu();
        harness.StartBattle();
        harness.SettleCamera();
        harness.Tap("buyButton");
        harness.Run(1.0f);  // the card lands on the bench
        harness.Drag(*harness.PointOf("islot0"), *harness.PointOf("tslot0"));
        const double start = engine::Time::unscaledTime();
        harness.Run(runs[i].realSeconds);
        EXPECT_NEAR(engine::Time::unscaledTime() - start, runs[i].realSeconds, 1e-3);
        const Battlefield& field = harness.scene().battlefield;
        // Only kills and gold are compared, so the other two fields are left at zero.
        results[i] = {field.stats->kills(), field.stats->goldEarned(), 0, 0.0};
    }
    // Two battles without a kill would also be equal, so this makes sure that there is something
    // to compare.
    EXPECT_GT(results[0].kills, 0);
    EXPECT_EQ(results[1].kills, results[0].kills);
    EXPECT_EQ(results[1].gold, results[0].gold);
}

}  // namespace
