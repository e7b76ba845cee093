/*
 * Runs the accuracy widget alone on a small scene built in code: a needle swings across a meter, a
 * stop is graded by the needle's angle, and game time is slowed meanwhile. The tests either set
 * the needle by hand and ask for the grade, or start the widget and advance the engine in fixed
 * ticks. Ticks count real seconds, whatever time scale the widget has set. That scale is global,
 * so the fixture restores it after each test.
 */
#include "ui/mini_games/accuracy_widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/animator_controller.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"

namespace {

using UI::AccuracyWidget;

class AccuracyWidgetTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 100.0f;

    // The scene's builder fills in the widget pointer and all its references, and does so when the
    // scene is loaded. One tick then lets the new objects start before a test looks at them.
    AccuracyWidgetTest() {
        runtime = std::make_unique<engine::Engine>();
        runtime->world().RegisterScene("Test", [this](engine::Scene&) {
            engine::Canvas& canvas = engine::CreateCanvas("Canvas");
            engine::RectTransform& root = engine::CreateUIObject("Widget", canvas.transform());
            widget = &root.gameObject().AddComponent<AccuracyWidget>();
            engine::RectTransform& meter = engine::CreateUIObject("meter", root.transform());
            engine::RectTransform& pivot = engine::CreateUIObject("pivot", meter.transform());
            engine::Image& shine = engine::CreateImage("shine", meter.transform(), {10.0f, 10.0f},
                                                       glm::vec4(1.0f, 0.5f, 0.25f, 0.6f));
            engine::RectTransform& praise = engine::CreateUIObject("praise", root.transform());
            auto states = std::make_shared<engine::AnimatorController>();
            states->states.push_back({"Idle", 1.0f, true, 1.0f});
            states->states.push_back({AccuracyWidget::Welldone, 0.8f, false, 1.0f});
            auto& anim = praise.gameObject().AddComponent<engine::Animator>();
            anim.controller = states;
            praise.gameObject().SetActive(false);
            widget->parent = &meter.gameObject();
            widget->pivot = &pivot.transform();
            widget->shine = &shine;
            widget->wellDoneAnim = &anim;
            widget->rotationRange = {-80.0f, 80.0f};
            widget->duration = 1.0f;
            widget->widgetTimeScale = 0.01f;
            widget->OnWidgetStop = [this](int grade) { reported.push_back(grade); };
        });
        runtime->world().LoadScene("Test");
        runtime->Tick(kDt);
    }
    ~AccuracyWidgetTest() override {
        // The engine goes first, so whatever the dying widget does to the time scale is
        // overwritten by the line after it.
        runtime.reset();
        engine::Time::SetTimeScale(1.0f);
    }

    void Real(float seconds) {
        // The small allowance keeps the rounding error of the summed steps from adding a tick: 0.3
        // s is 30 ticks, not 31.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kDt) runtime->Tick(kDt);
    }
    void SetNeedle(float degrees) { widget->pivot->SetLocalEulerAngles({0.0f, 0.0f, degrees}); }
    float NeedleAngle() const { return widget->pivot->localEulerAngles().z; }
    engine::Animator& Praise() const { return *widget->wellDoneAnim; }

    std::unique_ptr<engine::Engine> runtime;
    // Belongs to the scene, so it is no longer valid once the object or the engine has been
    // destroyed.
    AccuracyWidget* widget = nullptr;
    std::vector<int> reported;
};

TEST_F(AccuracyWidgetTest, BeforeItRunsTheMeterIsHiddenAtTheStartAngle) {
    EXPECT_FALSE(widget->parent->activeSelf());
    EXPECT_NEAR(widget->DistanceFromUp(), 80.0f, 1e-3f);
    EXPECT_FALSE(widget->IsActive());
}

TEST_F(AccuracyWidgetTest, StopsAreGradedByTheirDistanceFromStraightUp) {
    struct Case {
        float degrees;
        int grade;
    };
    // What counts is the shortest way to 0 degrees, whole turns ignored: up to 15 gives 3, up to
    // 40 gives 2, anything further 1, limits included. So 345 is 15 away and gives 3, 344.9 is
    // 15.1 away and gives 2, 375 is 15 away and gives 3, and -350 is 10 away and gives 3.
    const std::vector<Case> cases{
        {0.0f, 3},   {15.0f, 3},  {-15.0f, 3}, {15.01f, 2},  {350.0f, 3}, {345.0f, 3},
        {344.9f, 2}, {40.0f, 2},  {-40.0f, 2}, {320.0f, 2},  {40.01f, 1}, {319.9f, 1},
        {90.0f, 1},  {180.0f, 1}, {200.0f, 1}, {-350.0f, 3}, {375.0f, 3}, {400.0f, 2},
    };
    for (const Case& c : cases) {
        SetNeedle(c.degrees);
        EXPECT_EQ(widget->GetResult(), c.grade) << c.degrees << " degrees";
    }
}

TEST_F(AccuracyWidgetTest, OnlyAPerfectStopPraisesAndShines) {
    struct Case {
        float degrees;
        bool praised;
    };
    // The perfect stop comes last on purpose, because the pulse check after the loop follows the
    // shine that it started.
    for (const Case& c : std::vector<Case>{{30.0f, false}, {60.0f, false}, {10.0f, true}}) {
        // Shine and praise are put back to dark and hidden, so that each case shows only what its
        // own stop did.
        widget->shine->color.w = 0.0f;
        Praise().gameObject().SetActive(false);
        SetNeedle(c.degrees);
        widget->GetResult();
        Real(0.3f);
        EXPECT_EQ(Praise().gameObject().activeSelf(), c.praised) << c.degrees;
        EXPECT_EQ(Praise().IsInState(AccuracyWidget::Welldone), c.praised) << c.degrees;
        // The shine is up in a quarter of a real second; it keeps its colour.
        EXPECT_EQ(widget->shine->color.w > 0.6f, c.praised) << c.degrees;
        EXPECT_FLOAT_EQ(widget->shine->color.x, 1.0f);
        EXPECT_FLOAT_EQ(widget->shine->color.y, 0.5f);
    }
    // Then it pulses between 1 and 0.7 for four loops and ends lit.
    Real(1.0f);
    EXPECT_NEAR(widget->shine->color.w, 1.0f, 1e-3f);

    // With the shine switched off the grade is still 3, but the alpha stays where it was.
    widget->isPerfectShineActive = false;
    widget->shine->color.w = 0.0f;
    SetNeedle(0.0f);
    EXPECT_EQ(widget->GetResult(), 3);
    Real(0.3f);
    EXPECT_FLOAT_EQ(widget->shine->color.w, 0.0f);
}

TEST_F(AccuracyWidgetTest, ATouchWhileNotRunningChangesNothingAndReportsNothing) {
    SetNeedle(25.0f);
    widget->OnTouch({10.0f, 10.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(reported.empty());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_NEAR(NeedleAngle(), 25.0f, 1e-3f);
    EXPECT_FALSE(widget->IsRestorePending());
    // Nor a second touch after a stop.
    widget->StartWidget();
    Real(0.2f);
    widget->OnTouch({}, 0.0f);
    // Sent in the same frame as the first touch. That one has already stopped the widget, so only
    // one grade is reported.
    widget->OnTouch({}, 0.0f);
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(AccuracyWidgetTest, TheSwingRunsInRealTimeWhileTheGameRunsSlow) {
    widget->StartWidget();
    EXPECT_TRUE(widget->parent->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
    EXPECT_FLOAT_EQ(widget->shine->color.w, 0.0f);
    // The swing covers 160 degrees in a duration of 1 s, or 1.6 degrees a tick. The tolerance of
    // 3.5 thus allows for about two ticks of offset at the start.
    Real(0.5f);
    // Half a real second is half a swing, linear: the middle of -80..80.
    EXPECT_NEAR(NeedleAngle(), 0.0f, 3.5f);
    Real(0.5f);
    EXPECT_NEAR(NeedleAngle(), 80.0f, 3.5f);
    // And back again.
    Real(0.25f);
    EXPECT_NEAR(NeedleAngle(), 40.0f, 3.5f);
    EXPECT_TRUE(reported.empty());
}

TEST_F(AccuracyWidgetTest, TheTimeScaleStaysSlowForOneRealSecondAfterAStop) {
    widget->StartWidget();
    Real(0.5f);
    widget->OnTouch({540.0f, 900.0f, 0.0f}, 0.5f);
    ASSERT_EQ(reported.size(), 1u);
    // Asking again after the stop gives the reported grade, because the needle no longer moves.
    EXPECT_EQ(reported[0], widget->GetResult());
    const float stoppedAt = NeedleAngle();
    // Checked at 0.9 s and again at 1.05 s, on either side of the one second after which speed and
    // meter are restored.
    Real(0.9f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
    EXPECT_TRUE(widget->parent->activeSelf());
    EXPECT_NEAR(NeedleAngle(), stoppedAt, 1e-3f) << "the needle stays where it was stopped";
    Real(0.15f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(widget->parent->activeSelf());
    EXPECT_FALSE(widget->IsRestorePending());
}

TEST_F(AccuracyWidgetTest, ARestartInsideTheSlowSecondIsNotCutShortByTheEarlierStop) {
    widget->StartWidget();
    Real(0.3f);
    widget->StopWidget();
    Real(0.5f);
    widget->StartWidget();
    // The stop at 0.3 s would have restored the speed at 1.3 s. The restart comes at 0.8 s and
    // this runs on to 1.6 s, past that moment, so a restore left pending would show here.
    Real(0.8f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
    EXPECT_TRUE(widget->parent->activeSelf());
    EXPECT_TRUE(widget->IsActive());
}

TEST_F(AccuracyWidgetTest, AWidgetDestroyedMidSwingGivesTheGameItsSpeedBack) {
    widget->StartWidget();
    Real(0.2f);
    engine::Destroy(&widget->gameObject());
    // Destruction may take effect only with a later tick, so a few are run before the scale is
    // read.
    Real(0.05f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
