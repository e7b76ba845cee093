/*
 * Advances the current world's clock by a frame, or resets it.
 */
#include "engine/core/time.h"

namespace engine {

void Time::BeginFrame(float realDelta) {
    TimeState* t = Write();
    if (!t) return;
    if (realDelta < 0.0f) realDelta = 0.0f;
    t->unscaledDeltaTime = realDelta;
    t->deltaTime = realDelta * t->timeScale;
    t->unscaledTime += realDelta;
    t->time += t->deltaTime;
    ++t->frameCount;
}

void Time::Reset() {
    // Time scale, steps per frame and target rate return to their defaults too.
    if (TimeState* t = Write()) *t = TimeState{};
}

}  // namespace engine
