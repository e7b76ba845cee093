// The game's main scene as the runner loads it, driven by pointer scripts that name its elements.
#include "app/scripting/scene_targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/scenes/main_scene.h"
#include "engine/backend/headless/pointer_script.h"
#include "tests/ui/screens_fixture.h"

namespace {

// Each test starts on the menu with the loading screen and the fade behind it, then drives the
// scene by script text and asks SceneTargets what can be reached.
class SceneTargetsTest : public ScreensTest {
protected:
    void SetUp() override {
        // Set before Launch, so the game starts with the short loading time and reaches the menu
        // well within the ten seconds allowed below.
        assets.settings.loadingHalfSeconds = 0.2f;
        Launch();
        ASSERT_TRUE(RunUntil(Game::GameState::Menu, 10.0f));
        Run(1.0f);  // the fade into the menu is over
    }

    // Plays a script to its end, or to its first error, which it returns.
    std::string Play(const std::string& text) {
        // "s.txt" is the name the player puts before the line number in its errors, so the
        // expected messages begin with it.
        engine::ScriptParseResult parsed = engine::ParsePointerScript(text, "s.txt");
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        engine::PointerScriptPlayer player(
            std::move(parsed.commands), "s.txt",
            [](const std::string& name) { return SceneTargets().Find(name); },
            [](const std::string&) { return false; });
        // The player acts first and the scene's frame follows, step by step. The cap of 1000
        // frames turns a script that never ends into a failed check instead of a hang.
        for (int frame = 0; frame < 1000 && !player.finished(); ++frame) {
            player.Step(kDt);
            Step();
        }
        // A script that stopped at an error counts as finished too, so this fails only when the
        // frame cap was hit.
        EXPECT_TRUE(player.finished());
        return player.error();
    }

    // Asks afresh on each call, because the list changes with the screen in view.
    static bool Listed(const std::string& name) {
        const std::vector<std::string> names = SceneTargets().TappableNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(SceneTargetsTest, TheSettingsScreenOpensAndClosesByTheNamesOfItsButtons) {
    // Kept for the end of the test, where closing the settings must bring back exactly this list.
    const std::vector<std::string> menu = SceneTargets().TappableNames();
    EXPECT_TRUE(std::is_sorted(menu.begin(), menu.end()));
    EXPECT_TRUE(Listed("settingsButton"));
    EXPECT_TRUE(Listed("startBattleButton"));
    EXPECT_FALSE(Listed("settingsBackButton"));

    // An empty string from Play means no error. The wait lets the window finish opening before the
    // lists are read.
    ASSERT_EQ(Play("tap settingsButton\nwait 0.6\n"), "");
    EXPECT_TRUE(screens.settings->IsShown());
    EXPECT_TRUE(Listed("settingsBackButton"));
    EXPECT_TRUE(Listed("soundToggle"));
    // The settings window lies over the menu: what it covers is out of reach.
    EXPECT_FALSE(Listed("startBattleButton"));

    ASSERT_EQ(Play("tap settingsBackButton\nwait 0.6\n"), "");
    EXPECT_FALSE(screens.settings->IsShown());
    EXPECT_EQ(SceneTargets().TappableNames(), menu);
}

TEST_F(SceneTargetsTest, ElementsOfOtherScreensGiveTheirReasonAndLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"wait 0.1\ntap settingsBackButton\n",
         "s.txt:2: cannot tap 'settingsBackButton': it is hidden ('SettingsPanel' is inactive)"},
        {"tap buyButton\n",
         "s.txt:1: cannot tap 'buyButton': it is hidden ('GameplayPanel' is inactive)"},
        {"drag islot0 tslot0\n",
         "s.txt:1: cannot drag 'islot0': it is hidden ('GameplayPanel' is inactive)"},
        // The board is in view behind the menu, whose start area takes every touch there.
        {"tap tslot0\n", "s.txt:1: cannot tap 'tslot0': 'tapToStart' covers it at ("},
        {"\n\ntap noSuchButton\n",
         "s.txt:3: cannot tap 'noSuchButton': no object of the loaded scenes has this name"},
    };
    for (const Case& c : cases) {
        const std::string error = Play(c.script);
        // Searching backwards from position 0 matches at the start only, so this is a "begins
        // with" check. The message about the covering element goes on with coordinates, which are
        // left open here.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    }
}

TEST_F(SceneTargetsTest, TheBattleScreenListsItsButtonsAndSlots) {
    EXPECT_FALSE(Listed("buyButton"));
    EXPECT_FALSE(Listed("islot0"));
    EXPECT_FALSE(Listed("tslot0"));

    ASSERT_EQ(Play("tap startBattleButton\nwait 3\n"), "");
    ASSERT_EQ(gm->CurrentGameState, Game::GameState::Gameplay);
    // The bench starts out showing islot0 to islot7; islot8 comes within reach after the toggle
    // below.
    for (const char* name : {"buyButton", "benchToggleButton", "islot0", "islot7", "tslot0"}) {
        EXPECT_TRUE(Listed(name)) << name;
    }
    EXPECT_FALSE(Listed("settingsButton"));
    EXPECT_FALSE(Listed("islot8"));

    ASSERT_EQ(Play("tap benchToggleButton\nwait 0.5\n"), "");
    EXPECT_TRUE(Listed("islot8"));
    // The purchase has to come before the drag, which needs a turret in islot0 to carry to the
    // board.
    ASSERT_EQ(Play("tap buyButton\nwait 0.5\ndrag islot0 tslot0 0.3\nwait 0.5\n"), "");
    ASSERT_TRUE(harness.scene().gameplay.boardSlots.front()->GetPlacedTurret());
}

}  // namespace
