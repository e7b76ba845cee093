#pragma once
// Frame time as the game sees it. The engine's frame loop advances it; everything else reads.
// Game time is scaled by the time scale; real time is not (it runs on at time scale 0).

namespace engine {

class Time {
public:
    static float deltaTime() { return _deltaTime; }
    static float unscaledDeltaTime() { return _unscaledDeltaTime; }
    static float time() { return _time; }
    static float unscaledTime() { return _unscaledTime; }
    static float realtimeSinceStartup() { return _unscaledTime; }
    static float timeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    static long frameCount() { return _frameCount; }
    static int targetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Called by the frame loop only.
    static void BeginFrame(float realDelta);
    static void Reset();

private:
    static inline float _deltaTime = 0.0f;
    static inline float _unscaledDeltaTime = 0.0f;
    static inline float _time = 0.0f;
    static inline float _unscaledTime = 0.0f;
    static inline float _timeScale = 1.0f;
    static inline long _frameCount = 0;
    static inline int _targetFrameRate = 60;
};

}  // namespace engine
