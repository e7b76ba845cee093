#pragma once
// TweenEngine: owns every tween record (pooled, so starting a tween after warm-up allocates
// nothing) and advances them. The frame loop calls Update once per frame after the components'
// Update; tests make their own engine or use the default one.
#include <cstddef>
#include <memory>

#include "engine/tween/tween.h"

namespace engine {

class TweenEngine {
public:
    TweenEngine();
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // gameDt is scaled by the time scale, realDt is not; each tween takes the one it runs on.
    void Update(float gameDt, float realDt);

    // Tweens not yet completed or killed, sequences counted once (their contents not).
    size_t ActiveCount() const;
    int KillAll(bool complete = false);
    // Grows the pool ahead of time.
    void Reserve(size_t records);

    Ease DefaultEase() const;
    void SetDefaultEase(Ease ease);

    struct Impl;
    Impl& impl() { return *_impl; }

private:
    std::unique_ptr<Impl> _impl;
};

// The engine in force: the one the runtime installed. Making a tween with none in force is a
// wiring mistake and stops with a message; there is no default engine to leak tweens into.
TweenEngine& Tweens();
// The engine in force, or null.
TweenEngine* TweensInForce();
// Installs `engine` (null: none); returns the one in force before.
TweenEngine* SetTweens(TweenEngine* engine);

}  // namespace engine
