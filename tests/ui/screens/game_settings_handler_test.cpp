// The feature switches on the assembled main scene: every switch off still gives a playable
// game; every switch on changes nothing but the language mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/localisation.h"
#include "tests/support/scene_harness.h"
#include "ui/screens/game_settings_handler.h"

namespace {

class GameSettingsHandlerTest : public ::testing::Test {
protected:
    GameSettingsHandlerTest() {
        // The device speaks German: only the localisation switch decides whether that counts.
        auto service = std::make_unique<engine::Localisation>(
            test_support::SceneHarness::AssetsDirectory() + "/localisation");
        service->SetReportedCulture("de_DE.UTF-8");
        engine::SetLocalisationService(std::move(service));
    }
    ~GameSettingsHandlerTest() override {
        harness.TearDown();
        engine::SetLocalisationService(nullptr);
    }

    // Both shipped assets with every switch set to `on`.
    void BuildWithSwitches(bool on) {
        for (Game::GameSettings* s :
             {harness.tuning.level1.get(), harness.tuning.laterLevels.get()}) {
            s->isLeaderboardActive = on;
            s->isNotificationActive = on;
            s->isWheelOfFortuneActive = on;
            s->isBottomMenuActive = on;
            s->isDailyRewardActive = on;
            s->isRatingActive = on;
            s->isLoginRewardActive = on;
            s->isGemActive = on;
            s->isLocalizationActive = on;
            s->isAudioServiceActive = on;
        }
        harness.screensAssets.settings.loadingHalfSeconds = 0.2f;
        harness.Build();
        ASSERT_TRUE(harness.built());
        harness.BootToMenu();
    }

    nlohmann::json Features() const {
        return UI::FeatureStates(harness.scene().featureSwitches.Get());
    }

    mutable test_support::SceneHarness harness;
};

TEST_F(GameSettingsHandlerTest, EverySwitchOffLeavesAPlayableGameInEnglishWithoutEffects) {
    BuildWithSwitches(false);
    const UI::Screens& screens = harness.scene().screens;
    EXPECT_FALSE(screens.gemPanel->gameObject().activeSelf());
    EXPECT_FALSE(screens.bottomMenu->activeSelf());
    EXPECT_EQ(engine::LocalisationService().CurrentLanguage(), "English");
    EXPECT_FALSE(screens.audio->CanPlay());
    // The main menu stays shown on its own, with nothing else of the bottom menu.
    EXPECT_TRUE(screens.mainMenu->IsShown());
    EXPECT_FALSE(screens.inventoryPanel->IsShown());
    EXPECT_FALSE(screens.upgradePanel->IsShown());
    EXPECT_FALSE(harness.PointOf("tabInventory").has_value());

    const nlohmann::json features = Features();
    for (const char* name :
         {"gemPanel", "bottomMenu", "audioController", "notificationManager", "wheelOfFortune",
          "wheelOfFortuneButton", "dailyReward", "dailyRewardButton", "loginReward",
          "loginRewardButton", "leaderboard", "leaderboardButton", "rateUsPanel"}) {
        EXPECT_EQ(features.at(name), false) << name;
    }
    EXPECT_FALSE(harness.PointOf("wheelButton").has_value());
    EXPECT_FALSE(harness.PointOf("leaderboardButton").has_value());
    EXPECT_TRUE(harness.notifications().Pending().empty()) << "no reminder is scheduled";
    EXPECT_EQ(features.at("language"), "English");

    // The battle still starts from PLAY, and a tap makes no sound.
    harness.audio().ClearCalls();
    harness.StartBattle();
    EXPECT_EQ(harness.gameManager().CurrentGameState, Game::GameState::Gameplay);
    harness.Run(3.0f);
    EXPECT_EQ(harness.audio().CountCalls(engine::AudioCall::Start, "click"), 0);
    EXPECT_GT(harness.Gold(), 0.0f);
}

TEST_F(GameSettingsHandlerTest, EverySwitchOnChangesNothingButTheLanguageMode) {
    BuildWithSwitches(true);
    const UI::Screens& screens = harness.scene().screens;
    EXPECT_TRUE(screens.gemPanel->gameObject().activeSelf());
    EXPECT_TRUE(screens.bottomMenu->activeSelf());
    EXPECT_TRUE(screens.audio->CanPlay());
    EXPECT_TRUE(screens.bottomMenuController->pivot->gameObject().activeSelf());
    EXPECT_TRUE(harness.PointOf("tabInventory").has_value());
    // The language follows the device.
    EXPECT_EQ(engine::LocalisationService().CurrentLanguage(), "German");
    const nlohmann::json features = Features();
    EXPECT_EQ(features.at("gemPanel"), true);
    EXPECT_EQ(features.at("bottomMenu"), true);
    EXPECT_EQ(features.at("audioController"), true);
    EXPECT_EQ(features.at("notificationManager"), true);
    EXPECT_EQ(features.at("wheelOfFortuneButton"), true);
    EXPECT_TRUE(harness.PointOf("wheelButton").has_value());
    EXPECT_EQ(features.at("language"), "German");

    harness.audio().ClearCalls();
    harness.Tap("tabInventory");
    EXPECT_EQ(harness.audio().CountCalls(engine::AudioCall::Start, "click"), 1);
}

TEST_F(GameSettingsHandlerTest, TheLevelOneAssetDecidesEvenOnALaterLevel) {
    // A player on level 3: the later levels' asset is in force for the battle, but the switches
    // come from the level-1 asset, which keeps the gems off.
    harness.options.startLevel = 3;
    harness.tuning.laterLevels->isGemActive = true;
    harness.tuning.level1->isGemActive = false;
    harness.screensAssets.settings.loadingHalfSeconds = 0.2f;
    harness.Build();
    ASSERT_TRUE(harness.built());
    harness.BootToMenu();
    EXPECT_FALSE(harness.scene().screens.gemPanel->gameObject().activeSelf());
    EXPECT_TRUE(harness.scene().screens.bottomMenu->activeSelf());
}

}  // namespace
