/*
 * Plays the first battle through the scene harness and checks which tutorial step is reached and
 * whether its hint shows. The fixture's helpers must run in order: Build() or Rebuild(), then
 * IntoBattle(), then taps and drags. Progress passes from one scene to the next through the stored
 * preference, which the restart tests rely on and the table test writes itself before building.
 */
#include "ui/tutorial.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/preference_store.h"
#include "tests/support/scene_harness.h"

namespace {

using Step = Tutorial::Step;
using test_support::SceneHarness;

class TutorialTest : public ::testing::Test {
protected:
    TutorialTest() { harness.options.sound = test_support::SceneSound::Off; }

    void IntoBattle() {
        harness.BootToMenu();
        harness.StartBattle();
        harness.SettleCamera();
        harness.Step(2);
    }

    // Takes the first slot that is both unlocked and empty, skipping null entries. ADD_FAILURE()
    // does not return, so a name is still given back to let the caller go on.
    std::string FreeBoardSlot() {
        for (const auto& slot : harness.scene().gameplay.boardSlots) {
            if (slot && slot->IsSlotUnlocked() && slot->IsSlotEmpty()) return slot->name();
        }
        ADD_FAILURE() << "no free board slot";
        return "tslot0";
    }

    // Needs the bought card to be in "islot0" already, which is why the tests let a second pass
    // after the tap.
    void PlaceFirstCard() {
        harness.Drag(*harness.PointOf("islot0"), *harness.PointOf(FreeBoardSlot()));
        harness.Step(2);
    }

    // Looked up anew at each call, because Rebuild() replaces the scene and a kept reference would
    // dangle.
    Tutorial& tutorial() { return *harness.scene().tutorial; }

    SceneHarness harness;
};

TEST_F(TutorialTest, AFreshSaveIsLedFromTheTurretButtonToTheBoardAndNeverAgain) {
    harness.Build();
    EXPECT_FALSE(tutorial().IsShowing()) << "the menu has no hint";
    IntoBattle();
    EXPECT_EQ(tutorial().step(), Step::BuyTurret);
    EXPECT_TRUE(tutorial().IsShowing());

    // The hand lies over the button and still the tap reaches it.
    harness.Tap("buyButton");
    harness.Run(1.0f);  // the card lands on the bench
    EXPECT_EQ(tutorial().step(), Step::DragToBoard);
    EXPECT_TRUE(tutorial().IsShowing());
    // The step is stored as soon as it is reached, not at the end of the battle. The default of -1
    // would show that nothing was written.
    EXPECT_EQ(engine::Prefs().GetInt(TutorialKeys::TutorialStep, -1), 1);

    PlaceFirstCard();
    EXPECT_EQ(tutorial().step(), Step::Finished);
    EXPECT_FALSE(tutorial().IsShowing());

    harness.Rebuild();
    IntoBattle();
    EXPECT_EQ(tutorial().step(), Step::Finished);
    EXPECT_FALSE(tutorial().IsShowing());
}

// The scene is rebuilt between the purchase and the drag, so the stored step alone has to bring
// the second hint back.
TEST_F(TutorialTest, ARestartHalfWayGoesOnWithTheStepReached) {
    harness.Build();
    IntoBattle();
    harness.Tap("buyButton");
    harness.Run(1.0f);  // the card lands on the bench
    ASSERT_EQ(tutorial().step(), Step::DragToBoard);

    harness.Rebuild();
    IntoBattle();
    EXPECT_EQ(tutorial().step(), Step::DragToBoard);
    EXPECT_TRUE(tutorial().IsShowing());
}

TEST(TutorialStart, StoredStepsAndLevelsDecideWhetherTheHandShows) {
    struct Case {
        const char* what;
        // Since -1 means that nothing is written, the negative case uses -3.
        int storedStep;  // -1: none stored
        int level;
        Step expected;
        // Kept apart from the step because they can disagree: on level 2 the step is still
        // BuyTurret, but the hint stays hidden.
        bool showing;
        bool warns;
    };
    const Case cases[] = {
        {"fresh save, level 1", -1, 1, Step::BuyTurret, true, false},
        {"finished", 2, 1, Step::Finished, false, false},
        {"a later level never shows it", -1, 2, Step::BuyTurret, false, false},
        {"a step beyond the last reads as a fresh start", 9, 1, Step::BuyTurret, true, true},
        {"a negative step likewise", -3, 1, Step::BuyTurret, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneHarness fresh;
        fresh.options.sound = test_support::SceneSound::Off;
        fresh.options.startLevel = c.level;
        // Written after the harness exists and before Build(), so the tutorial finds it when the
        // scene is made.
        if (c.storedStep != -1) engine::Prefs().SetInt(TutorialKeys::TutorialStep, c.storedStep);
        fresh.Build();
        fresh.BootToMenu();
        fresh.StartBattle();
        fresh.SettleCamera();
        fresh.Step(2);
        const Tutorial& shown = *fresh.scene().tutorial;
        EXPECT_EQ(shown.step(), c.expected);
        EXPECT_EQ(shown.IsShowing(), c.showing);
        EXPECT_EQ(fresh.Warned(TutorialKeys::TutorialStep), c.warns);
    }
}

}  // namespace
