/*
 * Advances the shared frame clock: BeginFrame turns a real delta, with negatives taken as zero,
 * into scaled and unscaled times, and Reset restores the start-up values.
 */
#include "engine/core/time.h"

namespace engine {

void Time::BeginFrame(float realDelta) {
    if (realDelta < 0.0f) realDelta = 0.0f;
    _unscaledDeltaTime = realDelta;
    _deltaTime = realDelta * _timeScale;
    _unscaledTime += realDelta;
    _time += _deltaTime;
    ++_frameCount;
}

void Time::Reset() {
    _deltaTime = _unscaledDeltaTime = 0.0f;
    _time = _unscaledTime = 0.0;
    _timeScale = 1.0f;
    _stepsPerFrame = 1;
    _frameCount = 0;
    _targetFrameRate = 60;
}

}  // namespace engine
