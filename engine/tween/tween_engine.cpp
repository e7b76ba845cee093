/*
 * Forwards the public engine calls to Impl and keeps the pointer to the engine in force. SetTweens
 * swaps that pointer without taking ownership, and the caller can pass the returned one back to
 * restore it. Tweens asserts that an engine is installed, while TweensInForce may return null.
 */
#include "engine/tween/tween_engine.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/tween/tween_engine_impl.h"

namespace engine {
namespace {

TweenEngine* gInstalled = nullptr;

}  // namespace

TweenEngine::Impl::Impl() {
    active.reserve(1024);
    scratch.reserve(1024);
}

double TweenEngine::Impl::TotalTime(const TweenRecord& r) const {
    // Endless tweens count as one loop, and 0 loops as 1. Delay 0.5, duration 2 and 3 loops give
    // 6.5.
    const int loops = r.loops < 0 ? 1 : std::max(1, r.loops);
    return static_cast<double>(r.delay) + static_cast<double>(r.duration) * loops;
}

TweenEngine::TweenEngine() : _impl(std::make_unique<Impl>()) {}

TweenEngine::~TweenEngine() {
    // Clears the pointer only if it is this engine's, so another installed engine stays in force.
    if (gInstalled == this) gInstalled = nullptr;
}

void TweenEngine::Update(float gameDt, float realDt) { _impl->Update(gameDt, realDt); }
size_t TweenEngine::ActiveCount() const { return _impl->aliveCount; }
int TweenEngine::KillAll(bool complete) { return _impl->KillAll(complete); }
void TweenEngine::Reserve(size_t records) { _impl->Reserve(records); }
Ease TweenEngine::DefaultEase() const { return _impl->defaultEase; }
void TweenEngine::SetDefaultEase(Ease ease) { _impl->defaultEase = ease; }

TweenEngine* TweensInForce() { return gInstalled; }

TweenEngine& Tweens() {
    GAME_ASSERT(gInstalled,
                "a tween was made with no tween engine in force (an engine::Engine installs one; "
                "a test wires its own with SetTweens)");
    return *gInstalled;
}

TweenEngine* SetTweens(TweenEngine* engine) {
    TweenEngine* previous = gInstalled;
    gInstalled = engine;
    return previous;
}

}  // namespace engine
