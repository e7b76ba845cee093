#pragma once
// Easing functions for tweens: map normalised time [0, 1] to eased progress; every ease maps 0
// to 0 and 1 to 1 (back and elastic overshoot in between).
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear = 0,
    InSine = 1,
    OutSine = 2,
    InOutSine = 3,
    InQuad = 4,
    OutQuad = 5,
    InOutQuad = 6,
    InCubic = 7,
    OutCubic = 8,
    InOutCubic = 9,
    InQuart = 10,
    OutQuart = 11,
    InOutQuart = 12,
    InQuint = 13,
    OutQuint = 14,
    InOutQuint = 15,
    InExpo = 16,
    OutExpo = 17,
    InOutExpo = 18,
    InCirc = 19,
    OutCirc = 20,
    InOutCirc = 21,
    InBack = 22,
    OutBack = 23,
    InOutBack = 24,
    InElastic = 25,
    OutElastic = 26,
    InOutElastic = 27,
    InBounce = 28,
    OutBounce = 29,
    InOutBounce = 30,
};

inline constexpr int kEaseCount = 31;

// Eased progress of `ease` at normalised time t (t is clamped to [0, 1]).
float EaseValue(Ease ease, float t);

}  // namespace engine
