/*
 * Runs coroutines on an engine ticked by hand and checks in which frame each wait ends and what
 * stops a routine early. Starting a routine runs its body up to the first wait, and each later
 * step happens inside a tick. The routines report through a log or a counter passed by reference,
 * so those variables must outlive the routine that writes to them.
 */
#include "engine/routine/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {

struct Host : Component {};

class RoutineTest : public ::testing::Test {
protected:
    // Declared first so that the engine exists before the host object and its component are
    // created.
    Engine engine;
    GameObject& go = GameObject::Create("host");
    Host& host = go.AddComponent<Host>();
    std::vector<std::string> log;

    // The waits in the tests are sized against the default step of 0.1 s.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine.Tick(dt);
    }
};

Routine WaitGame(std::vector<std::string>& log, float s) {
    log.push_back("start");
    co_await WaitForSeconds{s};
    log.push_back("game");
}

Routine WaitReal(std::vector<std::string>& log, float s) {
    co_await WaitForSecondsRealtime{s};
    log.push_back("real");
}

TEST_F(RoutineTest, RunsToItsFirstWaitWhenStarted) {
    StartRoutine(host, WaitGame(log, 1.0f));
    EXPECT_EQ(log, std::vector<std::string>{"start"});
}

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    Time::SetTimeScale(0.0f);
    StartRoutine(host, WaitGame(log, 0.25f));
    StartRoutine(host, WaitReal(log, 0.25f));
    // The game-time wait logged "start" at once but makes no progress at scale 0, while the
    // real-time wait of 0.25 s ends in the third frame.
    Frames(5);  // 0.5 s of real time, no game time
    EXPECT_EQ(log, (std::vector<std::string>{"start", "real"}));
    Time::SetTimeScale(1.0f);
    // Two frames give 0.2 s of game time, short of 0.25; the third brings it to 0.3 and ends the
    // wait.
    Frames(2);
    EXPECT_EQ(log.size(), 2u);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "real", "game"}));
}

TEST_F(RoutineTest, WaitEndsInTheFrameTheTimeIsReached) {
    StartRoutine(host, WaitGame(log, 0.3f));
    Frames(2);
    EXPECT_EQ(log.size(), 1u);
    Frames(1);  // 0.3 s passed after the frame the wait began in
    EXPECT_EQ(log.back(), "game");
}

// Counts before it waits, so n is one for the start plus one for each frame that resumed it.
Routine Counter(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameAndNotInTheStartingFrame) {
    int n = 0;
    StartRoutine(host, Counter(n));
    EXPECT_EQ(n, 1);
    Frames(3);
    EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, StopsWhenTheObjectIsDeactivatedAndStaysStopped) {
    int n = 0;
    RoutineHandle h = StartRoutine(host, Counter(n));
    Frames(1);
    go.SetActive(false);
    go.SetActive(true);  // reactivating does not bring it back
    Frames(3);
    // One from the start and one from the single frame before the object was deactivated.
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(engine.routines().IsRunning(h));
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsItRunning) {
    int n = 0;
    StartRoutine(host, Counter(n));
    host.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(n, 3);
}

TEST_F(RoutineTest, StopsWhenTheObjectIsDestroyed) {
    int n = 0;
    StartRoutine(host, Counter(n));
    Destroy(go);
    Frames(3);
    // The count stays at its starting value, so no frame after Destroy resumed the routine.
    EXPECT_EQ(n, 1);
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopOnRequestAndStopAll) {
    int a = 0;
    int b = 0;
    RoutineHandle ha = StartRoutine(host, Counter(a));
    StartRoutine(host, Counter(b));
    StopRoutine(ha);
    Frames(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    StopAllRoutines(host);
    Frames(1);
    EXPECT_EQ(b, 2);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectRunsNothing) {
    go.SetActive(false);
    StartRoutine(host, WaitGame(log, 0.1f));
    // Even the "start" entry, which comes before the first wait, is absent: the body did not run
    // at all.
    EXPECT_TRUE(log.empty());
}

Routine UntilFlag(std::vector<std::string>& log, const bool& flag) {
    // The flag is captured by reference, so the condition sees the test change it later.
    co_await WaitUntil{[&flag] { return flag; }};
    log.push_back("flag");
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    bool flag = false;
    StartRoutine(host, UntilFlag(log, flag));
    Frames(2);
    EXPECT_TRUE(log.empty());
    flag = true;
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"flag"});
}

// End-of-frame waits resume after LateUpdate in the same frame.
struct Late : Component {
    // Must be set before the first frame, because LateUpdate uses it without a null check.
    std::vector<std::string>* log = nullptr;
    void LateUpdate() override { log->push_back("late"); }
};

Routine EndOfFrame(std::vector<std::string>& log) {
    // Waiting a frame first puts the "routine" entry inside the tick, where its order against
    // LateUpdate can be seen.
    co_await NextFrame{};
    log.push_back("routine");
    co_await WaitForEndOfFrame{};
    log.push_back("end");
}

TEST_F(RoutineTest, EndOfFrameComesAfterLateUpdate) {
    auto& late = GameObject::Create("late").AddComponent<Late>();
    late.log = &log;
    StartRoutine(host, EndOfFrame(log));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"routine", "late", "end"}));
}

Routine StartsAnother(Host& host, int& n) {
    co_await NextFrame{};
    StartRoutine(host, Counter(n));
}

TEST_F(RoutineTest, RoutineStartedFromARoutineRunsToItsFirstWait) {
    int n = 0;
    StartRoutine(host, StartsAnother(host, n));
    Frames(1);
    // The inner routine counted once when started and was not resumed again in that same frame.
    EXPECT_EQ(n, 1);
    Frames(1);
    EXPECT_EQ(n, 2);
}

}  // namespace
}  // namespace engine
