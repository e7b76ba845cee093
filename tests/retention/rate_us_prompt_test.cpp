/*
 * Checks when the rating prompt appears. A finished game arms it from the stored level, and a
 * later change from the success screen to the menu shows it and stores that it has been used. The
 * tests keep the order Load, OnGameplayFinished, OnGameStateChanged; the last returns whether to
 * show the prompt.
 */
#include "retention/rate_us_prompt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/memory_stores.h"
#include "engine/platform/preference_store.h"
#include "persistence/player_pref_keys.h"

namespace {

using Game::GameState;

// The store outlives the prompt objects inside a test, which lets a second object play the part of
// a restarted game.
class RateUsPromptTest : public ::testing::Test {
protected:
    RateUsPromptTest() { engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>()); }
    ~RateUsPromptTest() override { engine::SetPrefs(nullptr); }
};

// A finish reports the stored level: after a win it has already grown by one.
TEST_F(RateUsPromptTest, ArmsFromTheStoredLevelAndShowsOnlyOnSuccessToMenu) {
    struct Case {
        const char* what;
        int storedLevelAtFinish;
        GameState from;
        bool shows;
    };
    // A stored level of 3 is the lowest here that arms the prompt, and both a win on level 2 and a
    // loss on level 3 reach it.
    const std::vector<Case> cases = {
        {"win on level 1 (stored 2)", 2, GameState::FinishSuccess, false},
        {"loss on level 2 (stored 2)", 2, GameState::FinishSuccess, false},
        {"win on level 2 (stored 3)", 3, GameState::FinishSuccess, true},
        {"loss on level 3 (stored 3), then a success", 3, GameState::FinishSuccess, true},
        {"loss on level 3, back from the failure screen", 3, GameState::FinishFail, false},
        {"far beyond", 40, GameState::FinishSuccess, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store, and a shown prompt leaves its flag there, which would stop
        // the later cases from showing.
        engine::Prefs().DeleteAll();
        Retention::RateUsPrompt prompt;
        prompt.Load();
        prompt.OnGameplayFinished(c.storedLevelAtFinish);
        // Reaching the menu straight from play must not show the prompt or use it up, or the next
        // check would fail for the cases that show.
        EXPECT_FALSE(prompt.OnGameStateChanged(GameState::Gameplay, GameState::Menu));
        EXPECT_EQ(prompt.OnGameStateChanged(c.from, GameState::Menu), c.shows);
        EXPECT_EQ(engine::Prefs().GetInt(PlayerPrefKeys::IsReviewChecked, 0), c.shows ? 1 : 0);
        // Armed but not shown stays armed for the next success.
        EXPECT_EQ(prompt.armed(), !c.shows && c.storedLevelAtFinish >= 3);
    }
}

// Once shown, the prompt is not armed again by a higher level. The second object takes the used
// flag from the store through Load, so the limit also holds in a later run.
TEST_F(RateUsPromptTest, UsedOnceThenNeverAgainAlsoAfterARestart) {
    Retention::RateUsPrompt first;
    first.Load();
    first.OnGameplayFinished(3);
    ASSERT_TRUE(first.OnGameStateChanged(GameState::FinishSuccess, GameState::Menu));
    first.OnGameplayFinished(5);
    EXPECT_FALSE(first.armed());
    EXPECT_FALSE(first.OnGameStateChanged(GameState::FinishSuccess, GameState::Menu));

    Retention::RateUsPrompt restarted;
    restarted.Load();
    EXPECT_TRUE(restarted.checked());
    restarted.OnGameplayFinished(9);
    EXPECT_FALSE(restarted.armed());
    EXPECT_FALSE(restarted.OnGameStateChanged(GameState::FinishSuccess, GameState::Menu));
}

// Showing the prompt stores 1. Neither the number 2 nor a text under the same key counts as used.
TEST_F(RateUsPromptTest, AStoredFlagThatIsNotOneReadsAsUnused) {
    engine::Prefs().SetInt(PlayerPrefKeys::IsReviewChecked, 2);
    Retention::RateUsPrompt prompt;
    prompt.Load();
    EXPECT_FALSE(prompt.checked());
    engine::Prefs().SetString(PlayerPrefKeys::IsReviewChecked, "yes");
    prompt.Load();
    EXPECT_FALSE(prompt.checked());
}

}  // namespace
