/*
 * Boots the full main scene through the harness and checks the hand drawn over the UI, first with
 * the default options and then with showHand set. Both tests look the hand up by child name under
 * the screens' canvas, feed pointer input, and compare its position and which of its two images is
 * enabled. Without the option neither image may show and the root may not move.
 */
#include "ui/widgets/hand_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform_utility.h"
#include "tests/support/scene_harness.h"

namespace {

struct HandView {
    engine::Transform* root = nullptr;
    engine::Image* open = nullptr;
    engine::Image* down = nullptr;
};

// Returns early with null fields when the canvas or a named child is absent, so each test asserts
// all three pointers before using them.
HandView FindHand(test_support::SceneHarness& harness) {
    HandView view;
    engine::Canvas* canvas = harness.scene().screens.canvas.Get();
    if (!canvas) return view;
    view.root = canvas->transform().Find("TutorialHand");
    if (!view.root) return view;
    if (engine::Transform* open = view.root->Find("normalHand"))
        view.open = open->gameObject().GetComponent<engine::Image>();
    if (engine::Transform* down = view.root->Find("handDown"))
        view.down = down->gameObject().GetComponent<engine::Image>();
    return view;
}

// Brings the hand into the screen coordinates the pointer is fed in, so the two compare directly.
glm::vec2 ScreenPoint(const HandView& hand) {
    return engine::RectTransformUtility::WorldToScreenPoint(nullptr, hand.root->position());
}

TEST(HandControllerTest, WithoutHandActiveTheHandStaysInvisibleAndStill) {
    test_support::SceneHarness harness;
    harness.Build();
    harness.BootToMenu(0.1f);
    const HandView hand = FindHand(harness);
    ASSERT_TRUE(hand.root && hand.open && hand.down);
    const glm::vec3 start = hand.root->position();
    harness.Press({200.0f, 300.0f});
    harness.MoveAndRelease({700.0f, 1200.0f});
    EXPECT_FALSE(hand.open->enabled());
    EXPECT_FALSE(hand.down->enabled());
    EXPECT_EQ(hand.root->position(), start);
    EXPECT_FALSE(hand.root->gameObject().GetComponent<UI::HandController>()->IsActive());
}

TEST(HandControllerTest, WithHandActiveItFollowsThePointerAndPressesWhileHeld) {
    // The option has to be set before the harness is constructed from it.
    test_support::SceneHarnessOptions options;
    options.showHand = true;
    test_support::SceneHarness harness(options);
    harness.Build();
    harness.BootToMenu(0.1f);
    const HandView hand = FindHand(harness);
    ASSERT_TRUE(hand.root && hand.open && hand.down);
    EXPECT_TRUE(hand.open->enabled());
    EXPECT_FALSE(hand.down->enabled());

    struct Step {
        glm::vec2 point;
        bool held;
    };
    // The last step repeats the third point and only lets go, so the images must swap without any
    // movement.
    for (const Step& s : std::vector<Step>{{{200.0f, 300.0f}, true},
                                           {{640.0f, 1500.0f}, true},
                                           {{900.0f, 100.0f}, true},
                                           {{900.0f, 100.0f}, false}}) {
        // One frame per step leaves no time for easing: the hand must reach the pointer within
        // half a pixel in that same frame.
        engine::Input::FeedPointer(s.held, s.point);
        harness.Step();
        const glm::vec2 at = ScreenPoint(hand);
        EXPECT_NEAR(at.x, s.point.x, 0.5f);
        EXPECT_NEAR(at.y, s.point.y, 0.5f);
        EXPECT_EQ(hand.down->enabled(), s.held);
        EXPECT_EQ(hand.open->enabled(), !s.held);
    }
    // Drawn over everything: the last child of the canvas.
    engine::Transform& canvas = harness.scene().screens.canvas->transform();
    EXPECT_EQ(canvas.GetChild(canvas.childCount() - 1), hand.root);
}

}  // namespace
