// A won battle is covered the moment it ends: the bench and wallet it has just emptied never
// show before the end screen does.
#include "ui/battle/finish_cover.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "inventory/next_level_button.h"
#include "tests/support/scene_harness.h"

namespace {

using Game::GameState;

class FinishCoverTest : public ::testing::Test {
protected:
    FinishCoverTest() { harness.options.sound = test_support::SceneSound::Off; }

    UI::FinishCover& cover() {
        engine::Transform* root =
            harness.scene().screens.gameplay->transform().Find("FinishCoverRoot");
        EXPECT_NE(root, nullptr);
        return *root->gameObject().GetComponent<UI::FinishCover>();
    }
    // Reads the alpha of the canvas group on the gameplay content, so the tests can tell full view
    // (1) from hidden controls (0).
    float ControlsAlpha() {
        return harness.scene()
            .screens.gameplayContent->gameObject()
            .GetComponent<engine::CanvasGroup>()
            ->alpha;
    }

    test_support::SceneHarness harness;
};

TEST_F(FinishCoverTest, TheNextLevelButtonsWinIsCoveredAtOnceAndTheControlsComeBackAfter) {
    harness.Build();
    harness.BootToMenu();
    harness.StartBattle();
    harness.Step(2);
    EXPECT_FALSE(cover().IsCovering()) << "a running battle is in full view";
    EXPECT_FLOAT_EQ(ControlsAlpha(), 1.0f);

    // The win is called now, but the state changes only after the button's own delay. The checks
    // that follow look at the gap between the two.
    harness.scene().battlefield.gameplayController->FinishGameplay(true,
                                                                   NextLevelButton::kFinishDelay);
    // One frame must be enough to raise the cover. The state is asserted first: if the end had
    // already been announced, the cover and alpha checks would say nothing about the gap.
    harness.Step();
    ASSERT_EQ(harness.gameManager().CurrentGameState, GameState::Gameplay)
        << "the end is announced a moment later";
    EXPECT_TRUE(cover().IsCovering());
    EXPECT_FLOAT_EQ(ControlsAlpha(), 0.0f) << "the emptied wallet and bench are not shown";

    ASSERT_TRUE(harness.RunUntilState(GameState::FinishSuccess, 2.0f));
    // The state has only just changed here, and the controls get one more frame to come back and
    // the cover to go.
    harness.Step();
    EXPECT_FLOAT_EQ(ControlsAlpha(), 1.0f) << "the next battle's controls are back";
    EXPECT_FALSE(cover().IsCovering());
}

}  // namespace
