// The daily missions and the login rewards on the game's main scene: their buttons on the main
// menu, the pop-ups opened, claimed and closed by name, what the wallet gets, the countdowns on
// the main menu's tick, and the feature switches.
#include <gtest/gtest.h>

#include <string>

#include "core/level_save_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/preference_store.h"
#include "persistence/player_pref_keys.h"
#include "tests/support/scene_harness.h"
#include "ui/rewards/daily_missions_panel.h"
#include "ui/rewards/login_rewards_panel.h"

namespace {

using Game::CurrencyType;

class MenuRewardsTest : public ::testing::Test {
protected:
    // Sets what the build takes in, which is why it stands in the constructor: Boot builds the
    // scene later, and a test can still change the tuning in between.
    MenuRewardsTest() {
        harness.options.sound = test_support::SceneSound::Off;
        harness.options.debugPanel = false;
        harness.screensAssets.settings.loadingHalfSeconds = 0.0f;
    }

    // Checks both panels for null once, because the tests dereference them without asking again.
    void Boot() {
        harness.Build();
        ASSERT_TRUE(harness.built());
        harness.BootToMenu(0.1f);
        ASSERT_NE(missionsPanel(), nullptr);
        ASSERT_NE(loginPanel(), nullptr);
    }
    UI::DailyMissionsPanel* missionsPanel() { return harness.scene().screens.dailyMissions.Get(); }
    UI::LoginRewardsPanel* loginPanel() { return harness.scene().screens.loginRewards.Get(); }
    DailyMissions& missions() { return *harness.scene().dailyMissions; }
    float Gems() { return harness.scene().battlefield.wallet->Balance(CurrencyType::Gem); }
    // A control counts as shown when the harness can give a point for its name.
    bool Shown(const std::string& name) { return harness.PointOf(name).has_value(); }
    std::string ButtonText(engine::Text* text) { return text ? text->text() : "<none>"; }

    test_support::SceneHarness harness;
};

TEST_F(MenuRewardsTest, MissionsAreClaimedByNameAndTheMainRewardComesLast) {
    Boot();
    const auto& list = missions().missions();
    ASSERT_GE(list.size(), 2u);
    EXPECT_FALSE(missionsPanel()->IsOpen());
    harness.Tap("dailyMissionsButton");
    ASSERT_TRUE(missionsPanel()->IsOpen());
    ASSERT_EQ(missionsPanel()->items().size(), list.size());
    EXPECT_FALSE(Shown("missionClaim0")) << "nothing is full yet";
    EXPECT_FALSE(Shown("mainRewardClaim"));

    // A running total over the loop: missions with another kind of reward add nothing, and the
    // balance is compared after each claim, so a wrong payment shows at the mission that caused
    // it.
    float expectedGems = Gems();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Progress is a fraction, so 1.0 fills the mission; its claim button is expected after the
        // next steps.
        missions().UpdateProgressionPercent(list[i], 1.0f);
        harness.Step(2);
        const std::string claim = "missionClaim" + std::to_string(i);
        ASSERT_TRUE(Shown(claim)) << claim;
        // Holds in the last pass too: by then the missions are all full, but this one is still
        // unclaimed, and being full is not enough for the main reward.
        EXPECT_FALSE(Shown("mainRewardClaim")) << "not every mission is claimed yet";
        harness.Tap(claim);
        harness.Step(2);
        EXPECT_TRUE(missions().IsClaimed(i));
        EXPECT_FALSE(Shown(claim)) << "a claimed row has no claim button";
        if (list[i].reward.type == MissionReward::RewardType::Gem)
            expectedGems += static_cast<float>(list[i].reward.amount);
        EXPECT_FLOAT_EQ(Gems(), expectedGems) << claim;
    }
    ASSERT_TRUE(Shown("mainRewardClaim"));
    // The main reward is added to the gem total below, on top of what the single missions paid.
    harness.Tap("mainRewardClaim");
    harness.Step(2);
    EXPECT_FALSE(Shown("mainRewardClaim"));
    EXPECT_TRUE(missions().MainRewardClaimed());
    EXPECT_FLOAT_EQ(Gems(),
                    expectedGems + static_cast<float>(harness.dailyMissions.mainReward.amount));

    // The period ends while the player is away from the main menu: acted on at its next tick.
    harness.Tap("dailyMissionsClose");
    EXPECT_FALSE(missionsPanel()->IsOpen());
    // Leaves the main menu before the clock jumps, so that no tick can see the end of the period
    // yet.
    harness.Tap("tabInventory");
    harness.Run(1.0f);
    // 21 hours is past the 20-hour period, so the reset is due but has to wait for the menu.
    harness.clock().Set(harness.clock().Now() + std::chrono::hours(21));
    EXPECT_TRUE(missions().MainRewardClaimed()) << "no tick while the main menu is away";
    harness.Tap("tabMainMenu");
    // Runs for more than a second so that the main menu gets its tick; the claimed state is gone
    // after that.
    harness.Run(1.5f);
    EXPECT_FALSE(missions().MainRewardClaimed());
    harness.Tap("dailyMissionsButton");
    harness.Step(2);
    // The new period has to reset the rows as well as the data: no claim button, the bar back and
    // the claimed picture off.
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_FALSE(Shown("missionClaim" + std::to_string(i)));
        DailyMissionItem* row = missionsPanel()->items()[i].Get();
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->sliderObject->activeSelf()) << "row " << i << " shows its bar again";
        EXPECT_FALSE(row->claimedImage->enabled());
    }
    EXPECT_FLOAT_EQ(missionsPanel()->mainRewardSlider->fillAmount(), 0.0f);
    // A new period of 20 hours, a few seconds of it gone.
    EXPECT_GE(missions().SecondsLeft(), 72000 - 10);
    // The label drops the seconds, so it reads "20h 0m" at the full period and "19h 59m" as soon
    // as one second is gone.
    const std::string text = ButtonText(missionsPanel()->openButtonText.Get());
    EXPECT_TRUE(text == "19h 59m" || text == "20h 0m") << text;
}

TEST_F(MenuRewardsTest, ALoginClaimStartsTheCountdownAndTicksTheTile) {
    Boot();
    // Before the first claim there is no wait, so the button says "Ready" and carries its badge.
    EXPECT_EQ(ButtonText(loginPanel()->openButtonText.Get()), "Ready");
    EXPECT_TRUE(loginPanel()->badge->activeSelf());
    harness.Tap("loginRewardsButton");
    ASSERT_TRUE(loginPanel()->IsOpen());
    const auto& tiles = loginPanel()->items();
    ASSERT_EQ(tiles.size(), harness.loginRewards.loginRewards.size());
    EXPECT_TRUE(tiles[0]->nextRewardGlow->activeSelf());
    EXPECT_FALSE(tiles[0]->claimedIconImage->activeSelf());
    const float gold = harness.Gold();
    harness.Tap("loginClaimButton");
    harness.Step(2);
    // The stored day is now 1, which is also the index of the next tile, while the event below
    // counts days from one and names the tile at index 0 Day1.
    EXPECT_EQ(PlayerPrefKeys::GetLoginRewardsDay(), 1);
    EXPECT_FLOAT_EQ(harness.Gold(),
                    gold + static_cast<float>(harness.loginRewards.loginRewards[0].rewardAmount));
    EXPECT_EQ(harness.DesignEvents("DailyLoginRewardClaimedDay1"), 1);
    EXPECT_FALSE(Shown("loginClaimButton"));
    // More than a second passes, so the countdown ticks at least once and falls from 20 hours to
    // "19h 59m".
    harness.Run(1.2f);
    EXPECT_EQ(ButtonText(loginPanel()->openButtonText.Get()), "19h 59m");
    EXPECT_EQ(ButtonText(loginPanel()->timeRemainingText.Get()), "19h 59m");
    EXPECT_FALSE(loginPanel()->badge->activeSelf());
    // The tiles are read again after the claim: index 0 is now the claimed one, darkened to 0.8
    // and without glow, and the glow has moved on to index 1.
    const auto& rebuilt = loginPanel()->items();
    ASSERT_EQ(rebuilt.size(), harness.loginRewards.loginRewards.size());
    EXPECT_TRUE(rebuilt[0]->claimedIconImage->activeSelf());
    EXPECT_FALSE(rebuilt[0]->nextRewardGlow->activeSelf());
    EXPECT_TRUE(rebuilt[1]->nextRewardGlow->activeSelf());
    EXPECT_EQ(rebuilt[0]->backgroundImage->color, glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
    EXPECT_EQ(rebuilt[1]->backgroundImage->color, glm::vec4(1.0f));
    harness.Tap("loginRewardsClose");
    EXPECT_FALSE(loginPanel()->IsOpen());
}

TEST_F(MenuRewardsTest, TheWholeTrackEndsInTheFinishedState) {
    Boot();
    const std::size_t length = harness.loginRewards.loginRewards.size();
    harness.Tap("loginRewardsButton");
    for (std::size_t day = 0; day < length; ++day) {
        // Gives the panel a tick after the clock jump, so that it can offer the next claim.
        harness.Run(1.1f);
        ASSERT_TRUE(Shown("loginClaimButton")) << "day " << day + 1;
        harness.Tap("loginClaimButton");
        // 21 hours outlast the 20-hour wait. The jump follows the last claim too, so the end state
        // is checked at a time when another day would have been due.
        harness.clock().Set(harness.clock().Now() + std::chrono::hours(21));
    }
    harness.Run(1.1f);
    EXPECT_TRUE(loginPanel()->claimedAllRewards());
    // Neither "Ready" nor a countdown: with the track finished, the label is empty.
    EXPECT_EQ(ButtonText(loginPanel()->openButtonText.Get()), "");
    EXPECT_TRUE(loginPanel()->allRewardsClaimedText->activeSelf());
    EXPECT_FALSE(loginPanel()->timeRemainingRect->activeSelf());
    EXPECT_FALSE(Shown("loginClaimButton"));
    for (const auto& tile : loginPanel()->items()) {
        EXPECT_TRUE(tile->claimedIconImage->activeSelf());
        EXPECT_FALSE(tile->nextRewardGlow->activeSelf());
    }
    // Days are counted from one, so the last event carries the track's length, and it was sent
    // once.
    EXPECT_EQ(harness.DesignEvents("DailyLoginRewardClaimedDay" + std::to_string(length)), 1);
}

TEST_F(MenuRewardsTest, SwitchedOffFeaturesHaveNoButtons) {
    // Both switches are set before Boot, which builds the scene.
    harness.tuning.level1->isDailyRewardActive = false;
    harness.tuning.level1->isLoginRewardActive = false;
    Boot();
    EXPECT_FALSE(Shown("dailyMissionsButton"));
    EXPECT_FALSE(Shown("loginRewardsButton"));
    // The panels exist even when switched off, as Boot has checked; they are just inactive.
    EXPECT_FALSE(missionsPanel()->gameObject().activeSelf());
    EXPECT_FALSE(loginPanel()->panel->activeSelf());
}

}  // namespace
