#pragma once
// FrameLimiter: keeps the window loop at its target rate and measures the real time between
// frames. A clock that jumps (a debugger stop, a suspended laptop) gives one long frame capped
// at maxDelta instead of a burst of catching up.
#include <cstdint>

namespace engine {

class FrameLimiter {
public:
    explicit FrameLimiter(int targetFps = 60, float maxDelta = 0.25f);

    // Sleeps until the next frame is due, then returns the seconds since the previous call
    // (0 on the first call), between 0 and maxDelta.
    float WaitForNextFrame();
    // Without sleeping: seconds since the previous call, with the same bounds.
    float Measure();
    void SetTargetFps(int fps);
    int targetFps() const { return _targetFps; }

private:
    int _targetFps;
    float _maxDelta;
    uint64_t _last = 0;
    uint64_t _frequency;
};

}  // namespace engine
