/*
 * Wins levels through the debug entry, returns to the menu and checks when the rating pop-up
 * appears, what the stars lead to and how long the back button stays locked. Start level, review
 * level and a failing review service are set before the launch. WinAndReturn then brings the
 * pop-up up if the level reached allows it, and RateWith needs it on screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/level_save_data.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/review.h"
#include "persistence/player_pref_keys.h"
#include "services/debug_options.h"
#include "tests/ui/screens_fixture.h"
#include "ui/rewards/rate_us_panel.h"

namespace {

// Wins through the debug entry and returns through the success screen's change to the menu.
class RateUsPanelTest : public ScreensTest {
protected:
    UI::RateUsPanel& panel() { return *screens.rateUs; }
    // Asks for the whole hierarchy, so the panel does not count as up while a parent is inactive.
    bool PanelUp() { return screens.rateUs && panel().gameObject().activeInHierarchy(); }
    void WinAndReturn() {
        harness.StartBattle();
        ASSERT_TRUE(RunUntil(Game::GameState::Gameplay, 10.0f));
        DebugOptions{field.gameplayController.Get()}.NextLevel();
        ASSERT_TRUE(RunUntil(Game::GameState::FinishSuccess, 10.0f));
        harness.gameManager().ReturnMenu();
        Run(2.0f);
    }
    void RateWith(int stars) {
        Tap("star" + std::to_string(stars));
        Step();
        Tap("rateButton");
        Step();
    }
    // Rates with `stars` on a fresh panel and checks the event, the review and the back button.
    void RateAndCheck(int stars, const char* event, bool review) {
        // Starting at level 3 makes a single win enough to bring up the prompt.
        harness.options.startLevel = 3;
        LaunchToMenu();
        WinAndReturn();
        ASSERT_TRUE(PanelUp());
        RateWith(stars);
        EXPECT_EQ(DesignEvents(event), 1);
        // The event of the other rating must be missing, so a rating is not counted twice.
        EXPECT_EQ(DesignEvents(review ? "LowStarRated" : "HighStarRated"), 0);
        // Gives the review request time to be answered before the launch is checked.
        Step(2);
        EXPECT_EQ(harness.review().requested.size(), review ? 1u : 0u);
        EXPECT_EQ(harness.review().launched,
                  review ? std::vector<std::string>{assets.settings.storeUrl}
                         : std::vector<std::string>{});
        EXPECT_TRUE(panel().thankYouText->activeSelf());
        EXPECT_EQ(panel().backButton->interactable, !review);
        if (review) {
            EXPECT_EQ(panel().backButtonText->text(), "Loading...");
            // Brackets the four-second lock: still closed after 3.5 s, open after 3.5 + 0.6 = 4.1
            // s.
            Run(3.5f);
            EXPECT_FALSE(panel().backButton->interactable);
            Run(0.6f);
            EXPECT_TRUE(panel().backButton->interactable);
            EXPECT_EQ(panel().backButtonText->text(), "BACK");
        }
        Tap("rateBack");
        Step();
        EXPECT_FALSE(PanelUp());
    }
};

TEST_F(RateUsPanelTest, ComesOnTheFirstReturnToTheMenuFromTheSuccessScreenAtLevelThree) {
    assets.settings.reviewLevel = 3;  // what the prompt waits for where no asset says otherwise
    LaunchToMenu();
    WinAndReturn();  // level 1 won: the stored level is 2
    EXPECT_FALSE(PanelUp());
    EXPECT_FALSE(panel().armed());
    WinAndReturn();  // level 2 won: stored 3 when the finish is announced
    EXPECT_TRUE(PanelUp());
    // The mark is stored by showing the prompt alone; no star has been tapped here.
    EXPECT_EQ(engine::Prefs().GetInt(PlayerPrefKeys::IsReviewChecked, 0), 1);
}

TEST_F(RateUsPanelTest, ThreeStarsAreLowAndStartNoReview) {
    RateAndCheck(3, "LowStarRated", false);
}

TEST_F(RateUsPanelTest, FourStarsAreHighStartTheReviewAndLockTheBackButtonFor4s) {
    RateAndCheck(4, "HighStarRated", true);
}

TEST_F(RateUsPanelTest, TheLockIsRealTimeAndIgnoresTheTimeScale) {
    harness.options.startLevel = 3;
    LaunchToMenu();
    WinAndReturn();
    ASSERT_TRUE(PanelUp());
    RateWith(5);
    // At scale 0 game time stands still, so a lock counted in it would not end within the 4.2 s
    // run.
    engine::Time::SetTimeScale(0.0f);
    Run(4.2f);
    // The scale is set through a static call and not on this scene, so it goes back to 1 before
    // the test ends.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(panel().backButton->interactable);
}

TEST_F(RateUsPanelTest, AFailedReviewRequestEndsSilently) {
    harness.options.startLevel = 3;
    harness.review().failRequests = true;
    LaunchToMenu();
    WinAndReturn();
    RateWith(5);
    Step(3);
    EXPECT_EQ(harness.review().requested.size(), 1u);
    // The request was made, but its failure stops the launch, and the player still gets the
    // thanks.
    EXPECT_TRUE(harness.review().launched.empty());
    EXPECT_TRUE(panel().thankYouText->activeSelf());
}

TEST_F(RateUsPanelTest, NeverAgainAfterARestart) {
    harness.options.startLevel = 3;
    LaunchToMenu();
    WinAndReturn();
    ASSERT_TRUE(PanelUp());
    // Closed without a rating: having seen the prompt is enough to keep it away after the restart.
    Tap("rateBack");
    Step();
    harness.Rebuild();
    harness.BootToMenu();
    WinAndReturn();
    EXPECT_FALSE(PanelUp());
    EXPECT_TRUE(panel().checked());
}

}  // namespace
