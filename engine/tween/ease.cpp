/*
 * Turns a tween's normalised time into eased progress by looking up a formula in a table.
 * EaseValue answers both ends itself and uses the ease's number as an index into kEases, so the
 * formulas see only t strictly between 0 and 1. The table must stay in step with the enumeration
 * in ease.h, which two compile-time checks enforce. No state is kept: the result depends on the
 * arguments alone.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
// The in-out form halves its curve, which would halve the dip too, so the factor is raised to make
// up for it: InBack and InOutBack both dip to about -0.1.
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

struct EaseEntry {
    Ease ease;
    float (*value)(float t);
};

// In the enumeration's order: the value of an ease is its place here.
constexpr EaseEntry kEases[] = {
    {Ease::Linear, [](float t) { return t; }},
    {Ease::InSine, [](float t) { return 1.0f - std::cos(t * kPi / 2.0f); }},
    {Ease::OutSine, [](float t) { return std::sin(t * kPi / 2.0f); }},
    {Ease::InOutSine, [](float t) { return -(std::cos(kPi * t) - 1.0f) / 2.0f; }},
    {Ease::InQuad, [](float t) { return t * t; }},
    {Ease::OutQuad, [](float t) { return t * (2.0f - t); }},
    {Ease::InOutQuad,
     [](float t) {
         // The second half is the first one mirrored about (0.5, 0.5): t = 0.25 gives 0.125 and t
         // = 0.75 gives 1 - 0.125 = 0.875.
         return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
     }},
    {Ease::InCubic, [](float t) { return t * t * t; }},
    {Ease::OutCubic,
     [](float t) {
         const float u = 1.0f - t;
         return 1.0f - u * u * u;
     }},
    {Ease::InOutCubic,
     [](float t) {
         return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
     }},
    {Ease::InQuart, [](float t) { return t * t * t * t; }},
    {Ease::OutQuart, [](float t) { return 1.0f - std::pow(1.0f - t, 4.0f); }},
    {Ease::InOutQuart,
     [](float t) {
         return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
     }},
    {Ease::InQuint, [](float t) { return t * t * t * t * t; }},
    {Ease::OutQuint, [](float t) { return 1.0f - std::pow(1.0f - t, 5.0f); }},
    {Ease::InOutQuint,
     [](float t) {
         return t < 0.5f ? 16.0f * t * t * t * t * t
                         : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
     }},
    {Ease::InExpo, [](float t) { return std::pow(2.0f, 10.0f * t - 10.0f); }},
    {Ease::OutExpo, [](float t) { return 1.0f - std::pow(2.0f, -10.0f * t); }},
    {Ease::InOutExpo,
     [](float t) {
         // As t nears 0 this tends to 2^-10 / 2, about 0.0005, not 0; the end checks in EaseValue
         // supply the exact 0 and 1.
         return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                         : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
     }},
    {Ease::InCirc, [](float t) { return 1.0f - std::sqrt(1.0f - t * t); }},
    {Ease::OutCirc, [](float t) { return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f)); }},
    {Ease::InOutCirc,
     [](float t) {
         return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                         : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
     }},
    {Ease::InBack, [](float t) { return (kBack + 1.0f) * t * t * t - kBack * t * t; }},
    {Ease::OutBack,
     [](float t) {
         const float u = t - 1.0f;
         return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
     }},
    {Ease::InOutBack,
     [](float t) {
         if (t < 0.5f) {
             const float u = 2.0f * t;
             return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
         }
         const float u = 2.0f * t - 2.0f;
         return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
     }},
    {Ease::InElastic,
     [](float t) {
         // The phase makes the sine -1 at t = 1, so the negated product arrives at exactly 1
         // there.
         return -std::pow(2.0f, 10.0f * t - 10.0f) *
                std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
     }},
    {Ease::OutElastic,
     [](float t) {
         return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) +
                1.0f;
     }},
    {Ease::InOutElastic,
     [](float t) {
         constexpr float c = 2.0f * kPi / 4.5f;
         return t < 0.5f
                    ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) /
                          2.0f
                    : std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c) /
                              2.0f +
                          1.0f;
     }},
    {Ease::InBounce, [](float t) { return 1.0f - OutBounce(1.0f - t); }},
    {Ease::OutBounce, [](float t) { return OutBounce(t); }},
    {Ease::InOutBounce,
     [](float t) {
         // Each half runs the bounce at double speed and half height; t = 0.25 gives (1 -
         // OutBounce(0.5)) / 2, about 0.117.
         return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                         : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
     }},
};
static_assert(std::size(kEases) == kEaseCount);

// Compares each row's ease with its position, since two swapped rows would pass the count check
// and silently exchange their curves.
consteval bool InEnumerationOrder() {
    for (int i = 0; i < kEaseCount; ++i) {
        if (static_cast<int>(kEases[i].ease) != i) return false;
    }
    return true;
}
static_assert(InEnumerationOrder());

}  // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    // Exact ends matter because some formulas miss them slightly, and the circular ones would take
    // the root of a negative number beyond 1.
    if (t >= 1.0f) return 1.0f;
    const auto index = static_cast<size_t>(ease);
    // A value outside the enumeration eases linearly.
    return index < std::size(kEases) ? kEases[index].value(t) : t;
}

}  // namespace engine
