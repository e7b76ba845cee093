/*
 * Paces a loop against SDL's performance counter: the wait and the measurement both count from the
 * reading Measure stored last, so the time returned includes the wait.
 */
#include "engine/backend/sdl/frame_limiter.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

FrameLimiter::FrameLimiter(int targetFps, float maxDelta)
    : _targetFps(targetFps), _maxDelta(maxDelta), _frequency(SDL_GetPerformanceFrequency()) {}

void FrameLimiter::SetTargetFps(int fps) { _targetFps = fps; }

float FrameLimiter::Measure() {
    const uint64_t now = SDL_GetPerformanceCounter();
    // Zero means no reading yet; a counter that ran backwards also starts afresh instead of
    // wrapping to a huge unsigned difference.
    if (_last == 0 || now < _last) {
        _last = now;
        return 0.0f;
    }
    const double seconds = static_cast<double>(now - _last) / static_cast<double>(_frequency);
    _last = now;
    return std::clamp(static_cast<float>(seconds), 0.0f, _maxDelta);
}

float FrameLimiter::WaitForNextFrame() {
    // A target of zero or less turns the waiting off.
    if (_last != 0 && _targetFps > 0) {
        const double frame = 1.0 / static_cast<double>(_targetFps);
        for (;;) {
            const uint64_t now = SDL_GetPerformanceCounter();
            if (now < _last) break;
            const double elapsed =
                static_cast<double>(now - _last) / static_cast<double>(_frequency);
            const double left = frame - elapsed;
            if (left <= 0.0) break;
            // Sleep most of the wait; the last millisecond is cheap to spin and keeps pacing even.
            if (left > 0.002) {
                // At 60 fps with 4 ms gone, about 12.67 ms are left, so this sleeps 11 ms and the
                // loop spins through the rest.
                SDL_Delay(static_cast<uint32_t>((left - 0.001) * 1000.0));
            }
        }
    }
    return Measure();
}

}  // namespace engine
