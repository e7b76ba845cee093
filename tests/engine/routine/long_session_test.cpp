// A battle may run until the game is closed: after days of play, game time still reads the sum of
// the frames, and tweens, delayed calls and routine waits still end when they should.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/routine/routine.h"
#include "engine/runtime/engine.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

struct Host : Component {};

Routine WaitThenNote(float seconds, std::optional<double>& at) {
    co_await WaitForSeconds{seconds};
    at = Time::time();
}

TEST(LongSession, TimersLandOnTimeAfter200Hours) {
    Engine engine;
    Host& host = GameObject::Create("host").AddComponent<Host>();
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr long kFrames = 200L * 3600L * 60L;
    // The clock alone, frame by frame, as the loop advances it: a float sum of these steps stops
    // growing at about 146 hours.
    for (long i = 0; i < kFrames; ++i) Time::BeginFrame(kFrame);
    const double expected = static_cast<double>(kFrames) * static_cast<double>(kFrame);
    ASSERT_NEAR(Time::time(), expected, 1e-3);
    ASSERT_NEAR(Time::unscaledTime(), expected, 1e-3);
    ASSERT_GT(Time::time(), 200.0 * 3600.0 - 1.0);

    const double start = Time::time();
    std::optional<double> tweenDone;
    std::optional<double> callDone;
    std::optional<double> routineDone;
    float value = 0.0f;
    tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).OnComplete([&] {
        tweenDone = Time::time();
    });
    tween::DelayedCall(1.5f, [&] { callDone = Time::time(); });
    StartRoutine(host, WaitThenNote(2.0f, routineDone));
    for (int i = 0; i < 3 * 60; ++i) engine.Tick(kFrame);

    // Each ends in the frame its time is reached: within one frame after it.
    ASSERT_TRUE(tweenDone && callDone && routineDone);
    EXPECT_NEAR(*tweenDone - start, 1.0, kFrame + 1e-4);
    EXPECT_NEAR(*callDone - start, 1.5, kFrame + 1e-4);
    EXPECT_NEAR(*routineDone - start, 2.0, kFrame + 1e-4);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_NEAR(Time::time() - start, 3.0, 1e-3);
}

}  // namespace
}  // namespace engine
