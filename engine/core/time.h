#pragma once
// Frame time as the game sees it. The engine's frame loop advances it; everything else reads.
// Game time is scaled by the time scale; real time is not (it runs on at time scale 0).
// Accumulated times are doubles so a battle left running for days keeps exact timers (a float
// sum of 1/60 s steps is seconds off after two hours and stops at about 146 hours); the frame
// deltas stay floats.

namespace engine {

class Time {
public:
    static float deltaTime() { return _deltaTime; }
    static float unscaledDeltaTime() { return _unscaledDeltaTime; }
    static double time() { return _time; }
    static double unscaledTime() { return _unscaledTime; }
    static double realtimeSinceStartup() { return _unscaledTime; }
    static float timeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    // Whole steps the engine runs in one frame, each of frame time / steps of real time: a time
    // scale of n with n steps gives every step a game delta of exactly one frame, so game timers
    // see the same deltas at any speed.
    static int stepsPerFrame() { return _stepsPerFrame; }
    static void SetStepsPerFrame(int steps) { _stepsPerFrame = steps < 1 ? 1 : steps; }
    static long frameCount() { return _frameCount; }
    static int targetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Called by the frame loop only.
    static void BeginFrame(float realDelta);
    static void Reset();

private:
    static inline float _deltaTime = 0.0f;
    static inline float _unscaledDeltaTime = 0.0f;
    static inline double _time = 0.0;
    static inline double _unscaledTime = 0.0;
    static inline float _timeScale = 1.0f;
    static inline int _stepsPerFrame = 1;
    static inline long _frameCount = 0;
    static inline int _targetFrameRate = 60;
};

}  // namespace engine
