/*
 * Plays the mini game through the assembled scene: a tap on the menu button makes a shot, a touch
 * grades it, gems go through the wallet, and the button then waits out a countdown. Slow motion
 * and its one-second tail run on real time, while the countdown follows the harness clock, which
 * tests move by hand. A shot exists only between opening and closing, so tests must open one
 * before they use it. The time scale is global and is put back to 1 after each test.
 */
#include "ui/mini_games/mini_game_panel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/scripting/scene_targets.h"
#include "core/event_manager.h"
#include "engine/core/time.h"
#include "engine/platform/clock.h"
#include "retention/timing_shot_timer.h"
#include "tests/support/scene_harness.h"

namespace {

using Game::CurrencyType;

class MiniGamePanelTest : public ::testing::Test {
protected:
    ~MiniGamePanelTest() override { engine::Time::SetTimeScale(1.0f); }

    // Caches the panel and the wallet of this scene. After a rebuild both pointers are stale and
    // have to be fetched again.
    void Boot() {
        harness.Build();
        harness.BootToMenu(0.1f);
        panel = harness.scene().screens.miniGame.Get();
        ASSERT_NE(panel, nullptr);
        wallet = harness.scene().battlefield.wallet.Get();
        ASSERT_NE(wallet, nullptr);
    }
    // The button's tap, then the frames until the needle swings.
    void OpenAndSwing() {
        harness.Tap("miniGameButton");
        harness.Step(2);
        ASSERT_NE(panel->Shot(), nullptr);
        ASSERT_TRUE(panel->Shot()->IsRunning());
    }
    float Gems() const { return wallet->Balance(CurrencyType::Gem); }
    engine::TapStatus Status(const std::string& name) const {
        return SceneTargets().Find(name).status;
    }
    // Looks the shot up by its remembered id, because a pointer to it could not be used once
    // closing has destroyed it.
    bool ShotInScene() const { return engine::Object::Resolve(_shotObject) != nullptr; }
    // Has to be called while the shot is open, before the close that the test wants to check.
    void RememberShot() { _shotObject = panel->Shot()->gameObject().Id(); }
    nlohmann::json State() const { return UI::MiniGameState(panel); }

    test_support::SceneHarness harness;
    UI::MiniGamePanel* panel = nullptr;
    Wallet* wallet = nullptr;

private:
    engine::ObjectId _shotObject;
};

TEST_F(MiniGamePanelTest, AFreshSaveOffersTheShotOnTheMainMenu) {
    Boot();
    EXPECT_EQ(Status("miniGameButton"), engine::TapStatus::Tappable);
    EXPECT_EQ(panel->miniGameButtonText->text(), "Ready");
    EXPECT_TRUE(panel->badge->activeSelf());
    // The touch area belongs to a shot, and none is made before the button is tapped.
    EXPECT_EQ(Status("miniGameTouch"), engine::TapStatus::Unknown);
    const nlohmann::json state = State();
    EXPECT_EQ(state["open"], false);
    EXPECT_EQ(state["active"], false);
    EXPECT_TRUE(state["grade"].is_null());
    EXPECT_TRUE(state["nextAvailable"].is_null());
}

// The swing is kept inside one grade's zone, so a touch at any moment gets that grade.
TEST(MiniGamePanelGradeTest, EachGradePaysItsGemsThroughTheWallet) {
    struct Case {
        glm::vec2 swing;
        int grade;
    };
    // Grades depend on the distance from straight up, with limits at 15 and 40 degrees: -5 to 5
    // stays within the first, 20 to 30 between the two, and -60 to -50 beyond both.
    for (const Case& c :
         std::vector<Case>{{{-5.0f, 5.0f}, 3}, {{20.0f, 30.0f}, 2}, {{-60.0f, -50.0f}, 1}}) {
        SCOPED_TRACE(c.grade);
        test_support::SceneHarness harness;
        // Set before Build, so each case needs a harness of its own.
        harness.miniGame.rotationRange = c.swing;
        harness.Build();
        harness.BootToMenu(0.1f);
        UI::MiniGamePanel* panel = harness.scene().screens.miniGame.Get();
        Wallet* wallet = harness.scene().battlefield.wallet.Get();
        ASSERT_TRUE(panel && wallet);
        const float before = wallet->Balance(CurrencyType::Gem);

        harness.Tap("miniGameButton");
        harness.Step(2);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), harness.miniGame.widgetTimeScale);
        EXPECT_EQ(UI::MiniGameState(panel)["active"], true);
        harness.Run(0.3f);
        harness.Tap("miniGameTouch");
        ASSERT_EQ(panel->LastGrade(), c.grade);
        // Grades start at 1 and the table at 0, so grade 3 reads entry 2.
        const float paid = static_cast<float>(harness.miniGame.gemsByGrade[c.grade - 1]);
        // The gems may arrive some time after the touch, so this waits until at least the full
        // amount is there; the exact comparison after it then catches an overpayment.
        EXPECT_TRUE(harness.RunUntil(
            [&] { return wallet->Balance(CurrencyType::Gem) >= before + paid; }, 3.0f));
        EXPECT_FLOAT_EQ(wallet->Balance(CurrencyType::Gem), before + paid);
        EXPECT_EQ(UI::MiniGameState(panel)["grade"], c.grade);
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(MiniGamePanelTest, AStopKeepsTheGameSlowForOneRealSecondThenCloseCleansUp) {
    Boot();
    OpenAndSwing();
    RememberShot();
    harness.Tap("miniGameTouch");
    ASSERT_TRUE(panel->LastGrade().has_value());
    harness.Run(0.8f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), harness.miniGame.widgetTimeScale);
    // 1.1 s after the touch in all, just past the slow second.
    harness.Run(0.3f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    harness.Tap("miniGameClose");
    harness.Step();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(ShotInScene());
    EXPECT_EQ(panel->controller->transform().childCount(), 0);
    // Played: the button waits and counts down in real time.
    EXPECT_EQ(Status("miniGameButton"), engine::TapStatus::NotInteractable);
    // Over a second of the four-hour wait has gone, and the label drops the started minute, so it
    // reads 3h 59m and not 4h 0m.
    EXPECT_EQ(panel->miniGameButtonText->text(), "3h 59m");
    EXPECT_FALSE(panel->badge->activeSelf());
    EXPECT_FALSE(State()["nextAvailable"].is_null());
}

TEST_F(MiniGamePanelTest, NoTouchInTimeIsAMissThatPaysNothing) {
    Boot();
    const float before = Gems();
    int failures = 0;
    OpenAndSwing();
    // Possible only now, since the shot is made by the tap on the button.
    panel->Shot()->OnMiniGameFailed.Subscribe([&](Retention::MiniGame&) { ++failures; });
    // Stops 0.2 s short of the limit; the 0.4 s run below ends 0.2 s beyond it.
    harness.Run(harness.miniGame.noTouchSeconds - 0.2f);
    EXPECT_TRUE(panel->Shot()->IsRunning());
    EXPECT_EQ(failures, 0);
    harness.Run(0.4f);
    EXPECT_EQ(failures, 1);
    // Grade 0 stands for a miss, unlike an empty grade, which means that nothing has been played.
    EXPECT_EQ(panel->LastGrade(), 0);
    // A late touch changes nothing.
    harness.Tap("miniGameTouch");
    EXPECT_EQ(panel->LastGrade(), 0);
    harness.Run(1.2f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Gems(), before);
    // A miss uses up the turn just as a hit does.
    EXPECT_FALSE(panel->IsAvailable());
}

TEST_F(MiniGamePanelTest, ClosingMidSwingIsAMissAndGivesTheGameItsSpeedBack) {
    Boot();
    const float before = Gems();
    OpenAndSwing();
    RememberShot();
    // Closed without a touch while the needle swings. The grade is 0 at once, but the speed is
    // checked only after the slow second.
    harness.Tap("miniGameClose");
    EXPECT_EQ(panel->LastGrade(), 0);
    harness.Run(1.1f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(ShotInScene());
    EXPECT_FLOAT_EQ(Gems(), before);
    EXPECT_FALSE(panel->IsAvailable());
}

TEST_F(MiniGamePanelTest, TheWaitOutlivesARestartAndEndsOnTheClock) {
    Boot();
    OpenAndSwing();
    harness.Tap("miniGameTouch");
    harness.Run(1.1f);
    harness.Tap("miniGameClose");
    const int left =
        Retention::TimingShotTimer::SecondsLeft(harness.miniGame, engine::ClockService().Now());
    // Allows a minute for the time already run, so the wait must be close to the full four hours.
    EXPECT_GT(left, 4 * 3600 - 60);

    harness.Rebuild();
    harness.BootToMenu(0.1f);
    // The old pointer belonged to the scene that the rebuild replaced.
    panel = harness.scene().screens.miniGame.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Status("miniGameButton"), engine::TapStatus::NotInteractable);
    EXPECT_EQ(panel->miniGameButtonText->text(), "3h 59m");

    harness.clock().Set(harness.clock().Now() + std::chrono::hours(4));
    // The clock has jumped past the end of the wait, and running a little over a second gives the
    // button time to refresh.
    harness.Run(1.1f);
    EXPECT_EQ(Status("miniGameButton"), engine::TapStatus::Tappable);
    EXPECT_EQ(panel->miniGameButtonText->text(), "Ready");
    EXPECT_TRUE(panel->badge->activeSelf());
}

TEST_F(MiniGamePanelTest, AClockSetBackShowsAtMostOneWait) {
    Boot();
    OpenAndSwing();
    harness.Tap("miniGameClose");
    // Taken literally, the saved time would now lie more than three days ahead. The wait is cut to
    // a full four hours from now instead, with a warning, and the button stays locked.
    harness.clock().Set(harness.clock().Now() - std::chrono::days(3));
    harness.Run(1.1f);
    EXPECT_EQ(panel->miniGameButtonText->text(), "4h 0m");
    EXPECT_TRUE(harness.Warned("wait starts again from now"));
    EXPECT_EQ(Status("miniGameButton"), engine::TapStatus::NotInteractable);
}

}  // namespace
