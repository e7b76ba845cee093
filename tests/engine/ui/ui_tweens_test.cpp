/*
 * Checks that position and fade tweens, advanced by hand through Step, reach the UI components and
 * end with them. Each test creates its tweens, steps the TweenEngine that the fixture registers
 * through SetTweens, and reads the components back.
 */
#include "engine/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include "engine/tween/tween_engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

class UiTweensTest : public UiTest {
protected:
    UiTweensTest() { SetTweens(&tweens); }
    // Runs before the tweens member is destroyed, so the registered pointer does not outlive its
    // engine.
    ~UiTweensTest() override { SetTweens(nullptr); }
    void Step(float dt) { tweens.Update(dt, dt); }
    TweenEngine tweens;
};

TEST_F(UiTweensTest, AnchoredPositionMovesTheObjectOnScreen) {
    RectTransform& panel = Place(CreateUIObject("Panel", root()), {540, 960}, {1080, 1920});
    tween::AnchorPos(panel, {1540, 960}, 1.0f).SetEase(Ease::Linear);
    Step(0.0f);
    Step(0.5f);
    // Half of the linear second: 540 + 0.5 * 1000 = 1040.
    EXPECT_NEAR(panel.anchoredPosition().x, 1040.0f, 1e-2f);
    EXPECT_NEAR(panel.transform().position().x, 1040.0f, 1e-2f) << "the Transform follows";
    Step(0.5f);
    EXPECT_NEAR(panel.anchoredPosition().x, 1540.0f, 1e-3f);
}

TEST_F(UiTweensTest, FadesDriveAlphaAndStopWithTheirComponent) {
    Image& image = CreateImage("Shine", root(), {100, 100}, {0.2f, 0.4f, 0.6f, 1.0f});
    auto& group = image.gameObject().AddComponent<CanvasGroup>();
    tween::Fade(group, 0.0f, 1.0f).SetEase(Ease::Linear);
    tween::Fade(image, 0.5f, 1.0f).SetEase(Ease::Linear);
    Step(0.0f);
    Step(0.5f);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-3f);
    // Halfway from 1 to 0.5.
    EXPECT_NEAR(image.color.w, 0.75f, 1e-3f);
    EXPECT_NEAR(image.color.x, 0.2f, 1e-6f) << "a fade keeps the colour";
    Destroy(image.gameObject());
    world.ProcessDestroys();
    Step(0.25f);  // would touch freed components if the tweens outlived them
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine::testing
