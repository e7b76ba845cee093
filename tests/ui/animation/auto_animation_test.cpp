// Curve animation of decorations: the channels' axis flags, the four modes at their ends, root
// motion, the four start times (the battle start through the bus) and the real-time waits; and
// the scrolling of a shared material.
#include "ui/animation/auto_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"
#include "ui/animation/scrolling_uvs_layers.h"

namespace {

using UI::AnimData;
using UI::AutoAnimation;
using Mode = AutoAnimation::AnimationMode;
using Start = AutoAnimation::StartTime;

// Steps of an eighth of a second: every normalised time below is exact.
constexpr float kDt = 0.125f;

// Compares axis by axis with an absolute tolerance of 0.001. A failure is reported at these lines,
// so callers that loop over cases name the case with SCOPED_TRACE.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// Runs the component inside a real engine, so that starts, waits and poses come from ticked frames
// and not from direct calls.
class AutoAnimationTest : public ::testing::Test {
protected:
    AutoAnimationTest() {
        runtime = std::make_unique<engine::Engine>();
        runtime->world().RegisterScene("Test", [](engine::Scene&) {});
        runtime->world().LoadScene("Test");
    }
    ~AutoAnimationTest() override {
        runtime.reset();
        // The time scale is static and outlives the engine; a test that left it at 0 would freeze
        // the game time of the next one.
        engine::Time::SetTimeScale(1.0f);
    }

    // Places the object and lets setUp fill in the fields between BeginConstruction and
    // EndConstruction, so the component wakes with its start time, curves and start pose already
    // set. The returned reference is good until the object is destroyed.
    AutoAnimation& Make(const std::function<void(AutoAnimation&)>& setUp,
                        glm::vec3 at = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f)) {
        runtime->world().BeginConstruction();
        engine::GameObject& go = engine::GameObject::Create("Prop");
        go.transform().SetLocalPosition(at);
        go.transform().SetLocalScale(scale);
        auto& anim = go.AddComponent<AutoAnimation>();
        setUp(anim);
        runtime->world().EndConstruction();
        return anim;
    }

    void Tick(int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i) runtime->Tick(dt);
    }

    std::unique_ptr<engine::Engine> runtime;
};

// Each case gets a new prop at the origin, runs a number of frames and is checked against its
// final pose. A frame shows the pose of the current time and then moves the time on, so frame n
// shows time (n - 1) × 0.125.
TEST_F(AutoAnimationTest, EdgeCasesOfChannelsModesAndRootMotion) {
    struct Case {
        const char* name;
        std::function<void(AutoAnimation&)> setUp;
        glm::vec3 scale;  // the object's local scale before it starts
        int frames;
        glm::vec3 position;  // local position expected after the frames
        glm::vec3 localScale;
        bool stillEnabled;
    };
    const glm::vec3 one(1.0f);
    const Case cases[] = {
        // All wins over X: every axis takes allAnim, the x curve is not read.
        {"XAndAllAnimateEveryAxisWithAllAnim",
         [](AutoAnimation& a) {
             a.position.animVector = AnimData::X | AnimData::All;
             // The fifth frame shows time 0.5, and 8 × 0.5 = 4 on all three axes; had the x curve
             // been read, x would be 99.
             a.position.allAnim = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 8.0f);
             a.position.x = engine::AnimationCurve::Constant(0.0f, 1.0f, 99.0f);
             a.animationMode = Mode::Loop;
         },
         one,
         5,
         {4.0f, 4.0f, 4.0f},
         one,
         true},
        // Only the animated axis moves; the others keep what they have.
        {"AnAxisOfItsOwnLeavesTheOthers",
         [](AutoAnimation& a) {
             a.position.animVector = AnimData::Y;
             // The same slope and frame count as above, so y is 4 while x and z stay at 0.
             a.position.y = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 8.0f);
             a.animationMode = Mode::Loop;
         },
         one,
         5,
         {0.0f, 4.0f, 0.0f},
         one,
         true},
        // Ends just above 1 on a curve that holds its last value: the pose of time 1, and off.
        {"DefaultHoldsTheEnd",
         [](AutoAnimation& a) {
             a.position.animVector = AnimData::X;
             // No mode is set, so the component's own default is tested. 30 frames are 3.75 s, far
             // beyond the end of the curve.
             a.position.x = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 10.0f);
         },
         one,
         30,
         {10.0f, 0.0f, 0.0f},
         one,
         false},
        // Root-motion scale multiplies the start scale; an axis without a curve counts 0.
        {"RootMotionScaleOfXOnlySendsYAndZToZero",
         [](AutoAnimation& a) {
             a.scale.animVector = AnimData::X;
             // The start scale is (2, 3, 4): x becomes 2 × 1.5 = 3, while y and z are multiplied
             // by 0.
             a.scale.x = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.5f);
             a.applyRootMotion = true;
             a.animationMode = Mode::Loop;
         },
         {2.0f, 3.0f, 4.0f},
         1,
         {0.0f, 0.0f, 0.0f},
         {3.0f, 0.0f, 0.0f},
         true},
        // Without root motion, the scale's other axes keep their values.
        {"ScaleOfXOnlyKeepsTheOthers",
         [](AutoAnimation& a) {
             a.scale.animVector = AnimData::X;
             // Here the curve's value is written as it stands: x is 1.5 and not 2 × 1.5, and y and
             // z remain 3 and 4.
             a.scale.x = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.5f);
             a.animationMode = Mode::Loop;
         },
         {2.0f, 3.0f, 4.0f},
         1,
         {0.0f, 0.0f, 0.0f},
         {1.5f, 3.0f, 4.0f},
         true},
        // Each cycle starts where the last one ended: 3 cycles of +10.
        {"AdditiveLoopAccumulates",
         [](AutoAnimation& a) {
             a.position.animVector = AnimData::X;
             // Frame 1 shows time 0, so frame 25 lies 24 steps further on: three cycles of eight
             // steps, 3 × 10 = 30.
             a.position.x = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f);
             a.applyRootMotion = true;
             a.animationMode = Mode::AdditiveLoop;
         },
         one,
         25,
         {30.0f, 0.0f, 0.0f},
         one,
         true},
        {"LoopStartsEachCycleAfresh",
         [](AutoAnimation& a) {
             a.position.animVector = AnimData::X;
             // The same 25 frames as the additive case, but the earlier cycles leave nothing
             // behind. Frame 25 shows the end of the third cycle, which is 10: the end pose itself
             // is shown before the time wraps.
             a.position.x = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f);
             a.applyRootMotion = true;
             a.animationMode = Mode::Loop;
         },
         one,
         25,
         {10.0f, 0.0f, 0.0f},
         one,
         true},
        // A speed multiplier of 0 counts as 1.
        {"ZeroSpeedMultiplierCountsAsOne",
         [](AutoAnimation& a) {
             a.position.animVector = AnimData::X;
             a.position.x = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 8.0f);
             // Taken literally, 0 would hold the time at 0 and leave x at 0; counted as 1, it
             // gives 8 × 0.5 = 4 on the fifth frame.
             a.speedMultiplier = 0.0f;
             a.animationMode = Mode::Loop;
         },
         one,
         5,
         {4.0f, 0.0f, 0.0f},
         one,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutoAnimation& anim = Make(c.setUp, glm::vec3(0.0f), c.scale);
        Tick(c.frames);
        ExpectNear(anim.transform().localPosition(), c.position);
        ExpectNear(anim.transform().localScale(), c.localScale);
        EXPECT_EQ(anim.isEnabled, c.stillEnabled);
        if (!c.stillEnabled) {
            // The component switches itself off only once its time is past 1, and within two steps
            // of it (1.25 at most), although the case runs on for many more frames.
            EXPECT_GT(anim.time(), 1.0f);
            EXPECT_LE(anim.time(), 1.0f + 2.0f * kDt);
        }
        // The extra frame lets the destroy take effect, so the next case does not share the world
        // with this prop.
        engine::Destroy(anim.gameObject());
        Tick();
    }
}

// Records time and direction after each of 20 frames, which covers the rise, the fall and the
// start of a second rise.
TEST_F(AutoAnimationTest, PingPongRisesFallsAndFlipsTheSpeedAtEachEnd) {
    AutoAnimation& anim = Make([](AutoAnimation& a) {
        a.position.animVector = AnimData::Y;
        a.position.y = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 8.0f);
        a.animationMode = Mode::PingPong;
    });
    std::vector<float> times;
    std::vector<int> signs;
    float highest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Tick();
        times.push_back(anim.time());
        // The direction is carried by the sign of speed, not by a separate flag.
        signs.push_back(anim.speed > 0.0f ? 1 : -1);
        highest = std::max(highest, anim.transform().localPosition().y);
        // The pose trails the time by one step: after this frame the time is already -0.125, but
        // the pose shown is that of time 0, the lowest point.
        if (i == 17) {
            EXPECT_FLOAT_EQ(anim.transform().localPosition().y, 0.0f);
        }
    }
    // Each end is overstepped by one step and then taken back to the end before the turn: 1.125 is
    // followed by 1 - 0.125 = 0.875, and -0.125 by 0 + 0.125. Eighths are exact in binary, so the
    // lists can be compared for equality.
    const std::vector<float> expectedTimes = {
        0.125f, 0.25f,  0.375f, 0.5f,   0.625f, 0.75f,  0.875f, 1.0f,    1.125f, 0.875f,
        0.75f,  0.625f, 0.5f,   0.375f, 0.25f,  0.125f, 0.0f,   -0.125f, 0.125f, 0.25f};
    // The sign changes in the frame after the overstep: at index 8 the time is 1.125 and the speed
    // still positive, at index 9 it is negative.
    const std::vector<int> expectedSigns = {1,  1,  1,  1,  1,  1,  1,  1,  1, -1,
                                            -1, -1, -1, -1, -1, -1, -1, -1, 1, 1};
    EXPECT_EQ(times, expectedTimes);
    EXPECT_EQ(signs, expectedSigns);
    EXPECT_FLOAT_EQ(highest, 8.0f);
}

// Root motion adds the curve to the place where the prop stands, so the test can tell whether that
// place is read anew at each battle start.
TEST_F(AutoAnimationTest, ABattleStartPosesItAtTimeZeroAndPlaysItAgainEachTime) {
    AutoAnimation& anim = Make(
        [](AutoAnimation& a) {
            a.startTime = Start::OnGameStarted;
            a.position.animVector = AnimData::Y;
            a.position.y = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 5.0f);
            a.applyRootMotion = true;
        },
        {0.0f, 1.0f, 0.0f});
    Tick(12);
    EXPECT_FALSE(anim.isEnabled);
    EXPECT_FLOAT_EQ(anim.transform().localPosition().y, 1.0f) << "nothing before a battle";

    // The first round ends at 1 + 5 = 6 and the second begins at 2. A start position remembered
    // from the first battle would show as a wrong height in the second.
    for (const float home : {1.0f, 2.0f}) {
        SCOPED_TRACE(home);
        anim.transform().SetLocalPosition({0.0f, home, 0.0f});
        // The pose at time 0 and the enabling are checked before any tick, so both have to happen
        // inside the event call itself.
        Game::EventManager::OnGameplayStarted();
        EXPECT_TRUE(anim.isEnabled);
        EXPECT_FLOAT_EQ(anim.transform().localPosition().y, home);
        Tick(4);
        // Of the four frames the first shows time 0, so the fourth shows 0.375: 5 × 0.375 = 1.875
        // above home, or 2.875 in the first round.
        EXPECT_FLOAT_EQ(anim.transform().localPosition().y, home + 5.0f * 3.0f * kDt);
        // 24 frames in all are 3 s, well past the end; the default mode has switched the component
        // off and left the end pose standing.
        Tick(20);
        EXPECT_FALSE(anim.isEnabled);
        EXPECT_FLOAT_EQ(anim.transform().localPosition().y, home + 5.0f);
    }
}

// The prop stands at x = 3 while its curve starts at 0, so x tells whether a waiting component has
// already taken its first pose (0) or was left alone (3).
TEST_F(AutoAnimationTest, WaitsBeforeAStartRunInRealTimeAlsoWhenTheGameIsStopped) {
    struct Case {
        const char* name;
        std::function<void(AutoAnimation&)> setUp;
        int framesBefore;  // frames of kDt real time during which it still waits
        float poseWhileWaiting;
    };
    const Case cases[] = {
        {"RandomStart",
         [](AutoAnimation& a) {
             a.startTime = Start::OnEnable;
             a.randomStart = true;
             // Equal bounds take the chance out of the wait. 0.5 s are four frames, so after three
             // it still waits; this start shows the first pose at once.
             a.startRange = {0.5f, 0.5f};
         },
         3, 0.0f},
        {"DelayedStart",
         [](AutoAnimation& a) {
             a.startTime = Start::OnEnableDelayed;
             // 0.25 s are two frames: one spent waiting, and the start on the second.
             a.startDelay = 0.25f;
         },
         1, 3.0f},
        {"DelayedStartShowingItsFirstFrame",
         [](AutoAnimation& a) {
             a.startTime = Start::OnEnableDelayed;
             a.startDelay = 0.25f;
             a.startFirstFrame = true;
         },
         1, 0.0f},
        // Both waits, one after the other.
        {"DelayedRandomStart",
         [](AutoAnimation& a) {
             a.startTime = Start::OnEnableDelayed;
             a.startDelay = 0.25f;
             a.randomStart = true;
             // 0.25 + 0.375 = 0.625 s, or five frames, so it still waits after four. The random
             // part does not pose it either: x stays 3 throughout.
             a.startRange = {0.375f, 0.375f};
         },
         4, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stopped before the prop is made, so the whole wait passes with game time standing still.
        // Each round has to set it again, because the previous one ended at scale 1.
        engine::Time::SetTimeScale(0.0f);
        AutoAnimation& anim = Make(
            [&](AutoAnimation& a) {
                a.position.animVector = AnimData::X;
                a.position.x = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 8.0f);
                a.animationMode = Mode::Loop;
                // Runs last, so that a case can override the shared settings.
                c.setUp(a);
            },
            {3.0f, 0.0f, 0.0f});
        Tick(c.framesBefore);
        EXPECT_FALSE(anim.isEnabled);
        EXPECT_FLOAT_EQ(anim.transform().localPosition().x, c.poseWhileWaiting);
        Tick();
        EXPECT_TRUE(anim.isEnabled);
        // A plain countdown would end at exactly 0 in these cases, so a value below 0 shows that
        // no wait is pending any more.
        EXPECT_LT(anim.pendingWait(), 0.0f);
        // Game time stands still: enabled, but at time 0.
        Tick(3);
        EXPECT_EQ(anim.time(), 0.0f);
        EXPECT_FLOAT_EQ(anim.transform().localPosition().x, 0.0f);
        engine::Time::SetTimeScale(1.0f);
        Tick(2);
        // Of the two frames the first shows time 0 and the second 0.125, hence 8 × 0.125 = 1.
        EXPECT_FLOAT_EQ(anim.transform().localPosition().x, 8.0f * kDt);
        engine::Destroy(anim.gameObject());
        Tick();
    }
}

TEST_F(AutoAnimationTest, RandomWaitsSpreadOverTheirRangeWithoutTouchingTheBattlesRandom) {
    engine::Random::InitState(5);
    // The first number that seed 5 yields. The generator is then seeded again, so a single draw by
    // a component would make the last check meet a later number.
    const uint32_t untouched = engine::Random::NextUInt();
    engine::Random::InitState(5);
    std::set<float> waits;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        AutoAnimation& anim = Make([&](AutoAnimation& a) {
            a.startTime = Start::OnEnable;
            a.randomStart = true;
            a.startRange = {0.2f, 0.9f};
            // Each prop has a seed of its own, which keeps the waits repeatable from run to run.
            a.randomSeed = seed;
        });
        // Already set when Make returns; no frame is needed to draw it.
        const float wait = anim.pendingWait();
        EXPECT_GE(wait, 0.2f);
        EXPECT_LE(wait, 0.9f);
        waits.insert(wait);
    }
    // The set drops duplicates, so a wait that ignored the seed would leave one entry. The bound
    // of 10 out of 20 leaves room for chance repeats.
    EXPECT_GT(waits.size(), 10u);
    // 1.25 s is longer than the longest wait of 0.9 s, so the starts themselves are covered by the
    // check on the shared generator too.
    Tick(10);
    EXPECT_EQ(engine::Random::NextUInt(), untouched);
}

TEST_F(AutoAnimationTest, RotationTakesTheAnimatedAnglesAndKeepsOrOffsetsTheRest) {
    struct Case {
        const char* name;
        bool rootMotion;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {"Absolute", false, {10.0f, 20.0f, 30.0f}},
        // Root motion turns the start rotation further: here about z only, from z = 15.
        {"RootMotion", true, {0.0f, 0.0f, 45.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built by hand because Make takes a position and a scale but no rotation, and the start
        // rotation has to be in place before the component wakes.
        runtime->world().BeginConstruction();
        engine::GameObject& go = engine::GameObject::Create("Prop");
        // Without root motion x and y stay at 10 and 20 and z goes from 0 to 30. With it the start
        // turns about z alone, so the angles simply add: 15 + 30 = 45.
        go.transform().SetLocalEulerAngles(c.rootMotion ? glm::vec3(0.0f, 0.0f, 15.0f)
                                                        : glm::vec3(10.0f, 20.0f, 0.0f));
        auto& anim = go.AddComponent<AutoAnimation>();
        anim.rotation.animVector = AnimData::Z;
        // A constant curve gives 30 at time 0 already, so one frame is enough.
        anim.rotation.z = engine::AnimationCurve::Constant(0.0f, 1.0f, 30.0f);
        anim.applyRootMotion = c.rootMotion;
        anim.animationMode = Mode::Loop;
        runtime->world().EndConstruction();
        Tick();
        ExpectNear(go.transform().localEulerAngles(), c.expected);
        engine::Destroy(go);
        Tick();
    }
}

// Only the first object carries the scroller; the second merely shares its material, which shows
// that the offset goes to the shared material and not to a copy of it.
TEST_F(AutoAnimationTest, ScrollingMovesTheSharedMaterialInGameTimeWhileTheRendererIsOn) {
    auto shared = std::make_shared<engine::Material>("clouds");
    runtime->world().BeginConstruction();
    engine::GameObject& carrier = engine::GameObject::Create("Sky");
    auto& renderer = carrier.AddComponent<engine::Renderer>();
    renderer.SetSharedMaterial(shared);
    auto& scroll = carrier.AddComponent<UI::ScrollingUVs_Layers>();
    scroll.uvAnimationRate = {0.5f, -0.25f};
    scroll.textureName = "_CloudTex";
    engine::GameObject& other = engine::GameObject::Create("OtherSky");
    other.AddComponent<engine::Renderer>().SetSharedMaterial(shared);
    runtime->world().EndConstruction();

    Tick(4);
    // Four frames are 0.5 s: 0.5 × 0.5 = 0.25 and -0.25 × 0.5 = -0.125. These values are exact in
    // binary, so equality holds.
    EXPECT_EQ(shared->GetTextureOffset("_CloudTex"), glm::vec2(0.25f, -0.125f));
    EXPECT_EQ(
        other.GetComponent<engine::Renderer>()->sharedMaterial()->GetTextureOffset("_CloudTex"),
        glm::vec2(0.25f, -0.125f));
    // Only the named texture scrolls; the main one keeps its zero offset.
    EXPECT_EQ(shared->GetTextureOffset(UI::kMainTexture), glm::vec2(0.0f));

    engine::Time::SetTimeScale(0.0f);
    Tick(4);
    // Four frames at time scale 0 add nothing, so the scroll follows game time, unlike the waits
    // of AutoAnimation.
    EXPECT_EQ(scroll.uvOffset, glm::vec2(0.25f, -0.125f));
    engine::Time::SetTimeScale(1.0f);

    // Off: the offset runs on, the material keeps the last one it was given.
    renderer.SetEnabled(false);
    Tick(4);
    // Another 0.5 s of game time doubles the offset, while the material stays at the value from
    // before the renderer was switched off.
    EXPECT_EQ(scroll.uvOffset, glm::vec2(0.5f, -0.25f));
    EXPECT_EQ(shared->GetTextureOffset("_CloudTex"), glm::vec2(0.25f, -0.125f));
}

}  // namespace
