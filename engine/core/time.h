#pragma once
// Frame time as the game sees it: the current world's clock (World::time()). The engine's frame
// loop advances it; everything else reads. With no world there is no frame: reads give a clock
// at rest and writes are dropped.
// Game time is scaled by the time scale; real time is not (it runs on at time scale 0).
// Accumulated times are doubles so a battle left running for days keeps exact timers (a float
// sum of 1/60 s steps is seconds off after two hours and stops at about 146 hours); the frame
// deltas stay floats.
#include "engine/core/time_state.h"
#include "engine/core/world.h"

namespace engine {

class Time {
public:
    static float deltaTime() { return Read().deltaTime; }
    static float unscaledDeltaTime() { return Read().unscaledDeltaTime; }
    static double time() { return Read().time; }
    static double unscaledTime() { return Read().unscaledTime; }
    static double realtimeSinceStartup() { return Read().unscaledTime; }
    static float timeScale() { return Read().timeScale; }
    static void SetTimeScale(float scale) {
        if (TimeState* t = Write()) t->timeScale = scale < 0.0f ? 0.0f : scale;
    }
    // Whole steps the engine runs in one frame, each of frame time / steps of real time: a time
    // scale of n with n steps gives every step a game delta of exactly one frame, so game timers
    // see the same deltas at any speed.
    static int stepsPerFrame() { return Read().stepsPerFrame; }
    static void SetStepsPerFrame(int steps) {
        if (TimeState* t = Write()) t->stepsPerFrame = steps < 1 ? 1 : steps;
    }
    static long frameCount() { return Read().frameCount; }
    static int targetFrameRate() { return Read().targetFrameRate; }
    static void SetTargetFrameRate(int fps) {
        if (TimeState* t = Write()) t->targetFrameRate = fps;
    }

    // Called by the frame loop only.
    static void BeginFrame(float realDelta);
    static void Reset();

private:
    static const TimeState& Read() {
        static const TimeState kAtRest;
        World* w = World::Current();
        return w ? w->time() : kAtRest;
    }
    static TimeState* Write() {
        World* w = World::Current();
        return w ? &w->time() : nullptr;
    }
};

}  // namespace engine
