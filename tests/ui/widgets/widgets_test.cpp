// The full-screen fade, the pop-in, the button press and the shine.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/haptics.h"
#include "engine/platform/memory_stores.h"
#include "engine/runtime/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "ui/animation/button_animator.h"
#include "ui/animation/panel_animator.h"
#include "ui/animation/shine_effect.h"
#include "ui/screens/fade_panel.h"

namespace {

using UI::Panels::FadePanel;

// Runs an engine with an otherwise empty scene holding one canvas. Tests add their widgets through
// Build and advance time by hand with Tick(kDt), so timings are counted in steps of 0.01 s and
// don't depend on the real clock.
class WidgetsTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 100.0f;

    WidgetsTest() {
        engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
        auto h = std::make_unique<engine::RecordingHaptics>();
        // Taken before the move gives the service its ownership; the pointer stays usable until
        // the destructor replaces the service.
        haptics = h.get();
        engine::SetHapticsService(std::move(h));
        engine::Input::Reset();
        engine::Input::SetScreen(1080, 1920, 160.0f);
        runtime = std::make_unique<engine::Engine>();
        runtime->world().RegisterScene("Test", [](engine::Scene&) {});
        runtime->world().LoadScene("Test");
        runtime->world().BeginConstruction();
        canvas = &engine::CreateCanvas("Canvas");
        runtime->world().EndConstruction();
    }
    ~WidgetsTest() override {
        // The engine goes first, so whatever its objects do while being torn down still finds the
        // haptics service and input in place.
        runtime.reset();
        engine::SetHapticsService(nullptr);
        engine::Input::Reset();
    }

    // Keeps everything the builder creates inside one construction bracket, so fields assigned
    // right after AddComponent are set before the bracket closes.
    void Build(const std::function<void()>& builder) {
        runtime->world().BeginConstruction();
        builder();
        runtime->world().EndConstruction();
    }

    // Seconds until `flag` turns true, ticking at kDt; none within the limit.
    std::optional<float> TimeUntil(const bool& flag, float limit = 5.0f) {
        // The flag is read before each tick, so one that is already true gives 0. It is taken by
        // reference because a callback running inside Tick changes it. The result counts from this
        // call, so callers add any time that passed earlier.
        for (float t = 0.0f; t < limit; t += kDt) {
            if (flag) return t;
            runtime->Tick(kDt);
        }
        // Catches a flag raised by the very last tick, after the loop's final look at it.
        return flag ? std::optional<float>(limit) : std::nullopt;
    }

    // Builds a fade that starts transparent and lets touches through, then ticks once so it has
    // lived a frame before a test plays it. The scene owns the result; tests that build several
    // destroy each one before making the next.
    FadePanel& MakeFade(FadePanel::FadeType type, float duration) {
        FadePanel* made = nullptr;
        Build([&] {
            engine::RectTransform& root = engine::CreateUIObject("Fade", canvas->transform());
            root.Stretch();
            auto& group = root.gameObject().AddComponent<engine::CanvasGroup>();
            group.alpha = 0.0f;
            group.blocksRaycasts = false;
            made = &root.gameObject().AddComponent<FadePanel>();
            made->fadeType = type;
            made->fadeDuration = duration;
            made->fullImage =
                &engine::CreateImage("full", root.transform(), {10.0f, 10.0f}, glm::vec4(0.0f));
            made->growImage = &engine::CreateImage("grow", root.transform(), {10.0f, 10.0f});
            made->left = engine::CreateImage("left", root.transform(), {780.0f, 1920.0f})
                             .GetComponent<engine::RectTransform>();
            made->right = engine::CreateImage("right", root.transform(), {780.0f, 1920.0f})
                              .GetComponent<engine::RectTransform>();
        });
        runtime->Tick(kDt);
        return *made;
    }

    std::unique_ptr<engine::Engine> runtime;
    engine::Canvas* canvas = nullptr;
    engine::RecordingHaptics* haptics = nullptr;
};

// Both times in the table count from the start of the play. A vertical fade closes after its
// duration and finishes after twice that; a growing one closes at half and finishes at the full
// duration, so 1.0 gives 0.5 and 1.0.
TEST_F(WidgetsTest, EachTransitionCoversAndFreesTheScreenOnItsOwnTimes) {
    struct Case {
        FadePanel::FadeType type;
        float duration;
        float closedAt;
        float finishedAt;
    };
    const Case cases[] = {
        // The shutters keep their fixed times whatever the duration says.
        {FadePanel::FadeType::HorizontalFade, 0.2f, 0.25f, 0.65f},
        {FadePanel::FadeType::HorizontalFade, 0.5f, 0.25f, 0.65f},
        {FadePanel::FadeType::HorizontalFade, 2.0f, 0.25f, 0.65f},
        {FadePanel::FadeType::VerticalFade, 0.5f, 0.5f, 1.0f},
        {FadePanel::FadeType::VerticalFade, 0.2f, 0.2f, 0.4f},
        {FadePanel::FadeType::Grow, 0.5f, 0.25f, 0.5f},
        {FadePanel::FadeType::Grow, 1.0f, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " over " << c.duration);
        FadePanel& fade = MakeFade(c.type, c.duration);
        bool closed = false;
        bool finished = false;
        bool coveredAtClose = false;
        fade.PlayFadeAnimation(
            [&] {
                closed = true;
                // Sampled inside the callback, so it records the state at the moment of closing
                // and not what is left once the tick has ended.
                coveredAtClose = fade.IsCovering();
            },
            [&] { finished = true; });
        EXPECT_TRUE(fade.IsCovering());
        const auto closedAt = TimeUntil(closed);
        ASSERT_TRUE(closedAt);
        EXPECT_NEAR(*closedAt, c.closedAt, 0.03f);
        EXPECT_TRUE(coveredAtClose);
        const auto finishedAt = TimeUntil(finished);
        ASSERT_TRUE(finishedAt);
        // The second wait began at the close, so the two are added: for the shutters about 0.25 +
        // 0.40 = 0.65 s.
        EXPECT_NEAR(*closedAt + *finishedAt, c.finishedAt, 0.04f);
        EXPECT_FALSE(fade.IsCovering());
        // The tick after the destruction gives it a frame to take effect before the next case
        // builds its own fade.
        engine::Destroy(fade.gameObject());
        runtime->Tick(kDt);
    }
}

TEST_F(WidgetsTest, AFadeWithoutCallbacksStillCoversAndUncovers) {
    for (auto type : {FadePanel::FadeType::VerticalFade, FadePanel::FadeType::HorizontalFade,
                      FadePanel::FadeType::Grow}) {
        FadePanel& fade = MakeFade(type, 0.5f);
        fade.PlayFadeAnimation({}, {});
        EXPECT_TRUE(fade.IsCovering());
        EXPECT_TRUE(fade.GetComponent<engine::CanvasGroup>()->blocksRaycasts);
        // 150 ticks are 1.5 s, past the 1.0 s that the slowest of these three needs at this
        // duration.
        for (int i = 0; i < 150; ++i) runtime->Tick(kDt);
        EXPECT_FALSE(fade.IsCovering()) << static_cast<int>(type);
        engine::Destroy(fade.gameObject());
        runtime->Tick(kDt);
    }
}

TEST_F(WidgetsTest, ThePopInStaggersTheChildrenAndReportsTheEnd) {
    UI::PanelAnimator* animator = nullptr;
    std::vector<engine::Transform*> children;
    Build([&] {
        engine::RectTransform& panel = engine::CreateUIObject("Panel", canvas->transform());
        for (int i = 0; i < 3; ++i) {
            children.push_back(
                &engine::CreateImage("image" + std::to_string(i), panel.transform(), {10.0f, 10.0f})
                     .transform());
        }
        children.push_back(
            &engine::CreateText("text", panel.transform(), {10.0f, 10.0f}, "hi").transform());
        // Not animated: neither an image nor a text.
        engine::CreateUIObject("empty", panel.transform());
        animator = &panel.gameObject().AddComponent<UI::PanelAnimator>();
    });
    // Set before the animation opens, so the animator has to remember each child's own scale;
    // growing every child to 1 would fail the last check.
    children[1]->SetLocalScale(glm::vec3(2.0f));
    bool done = false;
    int finishedEvents = 0;
    animator->OnAnimationFinished.Subscribe([&] {
        EXPECT_TRUE(done) << "the completion runs before the event";
        ++finishedEvents;
    });
    animator->AnimatePanelOpen([&] { done = true; });
    // Three images and the text; the empty object is left out.
    EXPECT_EQ(animator->animatedTransforms.size(), 4u);
    for (auto* c : children) EXPECT_FLOAT_EQ(c->localScale().x, 0.0f);
    // Children start at 0, 0.2, 0.4 and 0.6 s; the last takes 0.6 s and ends at 1.2 s.
    for (int i = 0; i < 50; ++i) runtime->Tick(kDt);
    // After 0.5 s the first two children, started at 0 and 0.2 s, have grown, while the fourth
    // waits for 0.6 s and is still at zero.
    EXPECT_GT(children[0]->localScale().x, 0.0f);
    EXPECT_GT(children[1]->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(children[3]->localScale().x, 0.0f);
    const auto end = TimeUntil(done);
    ASSERT_TRUE(end);
    // Adds the 50 ticks already spent before the wait began.
    EXPECT_NEAR(0.5f + *end, 1.2f, 0.03f);
    EXPECT_EQ(finishedEvents, 1);
    EXPECT_NEAR(children[3]->localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(children[1]->localScale().x, 2.0f, 1e-3f) << "back to its own resting scale";
}

TEST_F(WidgetsTest, APopInWithoutImageOrTextChildrenOnlyWaitsItsOwnDuration) {
    UI::PanelAnimator* animator = nullptr;
    Build([&] {
        engine::RectTransform& panel = engine::CreateUIObject("Panel", canvas->transform());
        engine::CreateUIObject("plain", panel.transform());
        animator = &panel.gameObject().AddComponent<UI::PanelAnimator>();
    });
    bool done = false;
    // Compared with a count taken beforehand, so tweens that belong to anything else don't matter.
    const size_t before = runtime->tweens().ActiveCount();
    animator->AnimatePanelOpen([&] { done = true; });
    EXPECT_EQ(runtime->tweens().ActiveCount(), before + 1) << "only the completion call";
    const auto end = TimeUntil(done);
    ASSERT_TRUE(end);
    EXPECT_NEAR(*end, 0.4f, 0.03f);
}

// Adds one animated button to the base fixture, whose constructor has already made the canvas. The
// tick at the end gives the button a frame before any press.
class ButtonAnimatorTest : public WidgetsTest {
protected:
    ButtonAnimatorTest() {
        Build([&] {
            button = &engine::CreateButton("button", canvas->transform(), {400.0f, 200.0f});
            animator = &button->gameObject().AddComponent<UI::ButtonAnimator>();
        });
        runtime->Tick(kDt);
    }
    // Feeds the middle of the 1080 by 1920 screen, where the button has to lie for the press to
    // reach it. The pointer keeps this state until the next call, so ticking after Press(true)
    // means holding the button.
    void Press(bool down) {
        engine::Input::FeedPointer(down, glm::vec2(540.0f, 960.0f));
        runtime->Tick(kDt);
    }
    float Scale() const { return button->transform().localScale().x; }

    engine::Button* button = nullptr;
    UI::ButtonAnimator* animator = nullptr;
};

TEST_F(ButtonAnimatorTest, APressShrinksWithALightTapAndTheReleaseSpringsBack) {
    Game::GameManager::SetIsVibrationEnabled(false);
    Press(true);
    for (int i = 0; i < 25; ++i) runtime->Tick(kDt);
    EXPECT_NEAR(Scale(), 0.8f, 1e-3f);
    ASSERT_EQ(haptics->played.size(), 1u) << "the press tap bypasses the vibration setting";
    EXPECT_EQ(haptics->played[0], engine::HapticType::LightImpact);
    // The hit area grows by the inverse factor: its size on screen stays the button's.
    const auto* area = animator->clickableAreaPlaceholder()->GetComponent<engine::RectTransform>();
    // At scale 0.8 the area must be 500 wide, since 500 * 0.8 = 400.
    EXPECT_NEAR(area->sizeDelta().x * Scale(), 400.0f, 1.0f);
    Press(false);
    for (int i = 0; i < 25; ++i) runtime->Tick(kDt);
    EXPECT_NEAR(Scale(), 1.0f, 1e-3f);
    EXPECT_NEAR(area->sizeDelta().x, 400.0f, 1.0f);
}

TEST_F(ButtonAnimatorTest, AQuickReleaseSpringsBackFromWhereTheShrinkStopped) {
    Press(true);
    // Together with the tick inside Press this is two frames, which leaves the shrink under way,
    // strictly between 1 and 0.8.
    runtime->Tick(kDt);
    const float mid = Scale();
    EXPECT_LT(mid, 1.0f);
    EXPECT_GT(mid, 0.8f);
    Press(false);
    EXPECT_EQ(engine::tween::IsTweening(button->transform().Id()), true);
    runtime->Tick(kDt);
    EXPECT_NEAR(Scale(), mid, 0.05f) << "no jump to the pressed scale first";
    for (int i = 0; i < 25; ++i) runtime->Tick(kDt);
    EXPECT_NEAR(Scale(), 1.0f, 1e-3f);
}

TEST_F(ButtonAnimatorTest, ADisabledOrNonInteractableButtonNeitherShrinksNorTaps) {
    for (int variant = 0; variant < 2; ++variant) {
        if (variant == 0) button->interactable = false;
        if (variant == 1) {
            // Restored so that the second variant tests the disabled component alone.
            button->interactable = true;
            button->SetEnabled(false);
        }
        engine::PointerEventData data;
        // Called directly, past the input system, so it is the animator's own check that must
        // refuse the press.
        animator->OnPointerDown(data);
        for (int i = 0; i < 25; ++i) runtime->Tick(kDt);
        EXPECT_FLOAT_EQ(Scale(), 1.0f) << variant;
        EXPECT_TRUE(haptics->played.empty()) << variant;
    }
}

TEST_F(WidgetsTest, ALoopingShineEnabledTwiceRunsOneSweep) {
    UI::ShineEffect* shine = nullptr;
    Build([&] {
        engine::Image& image = engine::CreateImage("shiny", canvas->transform(), {100.0f, 100.0f});
        shine = &image.gameObject().AddComponent<UI::ShineEffect>();
        shine->shineAnimationType = UI::ShineEffect::ShineAnimationType::OnEnableLoop;
        shine->shineSpeed = 2.0f;
    });
    runtime->Tick(kDt);
    ASSERT_NE(shine->material(), nullptr);
    EXPECT_FLOAT_EQ(shine->material()->GetFloat(UI::ShineEffect::kShineWidth), 0.1f);
    // The count with a single sweep running is the baseline; each later enabling must replace the
    // sweep, not add another.
    const size_t oneSweep = runtime->tweens().ActiveCount();
    shine->gameObject().SetActive(false);
    shine->gameObject().SetActive(true);
    shine->gameObject().SetActive(false);
    shine->gameObject().SetActive(true);
    EXPECT_EQ(runtime->tweens().ActiveCount(), oneSweep);
    for (int i = 0; i < 30; ++i) runtime->Tick(kDt);
    const float location = shine->material()->GetFloat(UI::ShineEffect::kShineLocation, -1.0f);
    EXPECT_GT(location, 0.0f);
    EXPECT_LT(location, 1.0f);
}

TEST_F(WidgetsTest, ASingleShineStopsAndResetsWhenDisabled) {
    UI::ShineEffect* shine = nullptr;
    Build([&] {
        engine::Image& image = engine::CreateImage("shiny", canvas->transform(), {100.0f, 100.0f});
        shine = &image.gameObject().AddComponent<UI::ShineEffect>();
    });
    // The animation type is left at its default, which must start a sweep by itself and still be
    // running after 0.2 s.
    for (int i = 0; i < 20; ++i) runtime->Tick(kDt);
    EXPECT_TRUE(shine->IsSweeping());
    shine->gameObject().SetActive(false);
    EXPECT_FALSE(shine->IsSweeping());
    // The fallback of -1 makes a location that was never written fail here instead of passing for
    // a reset.
    EXPECT_FLOAT_EQ(shine->material()->GetFloat(UI::ShineEffect::kShineLocation, -1.0f), 0.0f);
}

}  // namespace
