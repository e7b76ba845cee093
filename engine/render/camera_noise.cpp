/*
 * Turns a noise clock into position and rotation offsets. Each axis reads its own channel of a
 * seeded hash, so the axes move independently, and the offsets change only when Advance moves the
 * clock or a setting changes.
 */
#include "engine/render/camera_noise.h"

#include <cmath>

#include "engine/core/transform.h"

namespace engine {
namespace {
// Smooth value noise in -1..1: hashed values at whole times, eased between.
float Hash01(uint32_t seed, uint32_t channel, int64_t i) {
    uint32_t h = seed * 0x9E3779B1u ^ channel * 0x85EBCA77u ^
                 static_cast<uint32_t>(i) * 0xC2B2AE3Du ^ static_cast<uint32_t>(i >> 32);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return static_cast<float>(h) / 4294967295.0f;
}

// At t = 2.5 the result is halfway between the values hashed for 2 and 3. Floor, unlike
// truncation, keeps this continuous below zero: -0.25 gives i = -1, u = 0.75.
float Noise(uint32_t seed, uint32_t channel, float t) {
    const float f = std::floor(t);
    const auto i = static_cast<int64_t>(f);
    const float u = t - f;
    const float s = u * u * (3.0f - 2.0f * u);
    const float a = Hash01(seed, channel, i);
    const float b = Hash01(seed, channel, i + 1);
    return (a + (b - a) * s) * 2.0f - 1.0f;
}
}  // namespace

glm::vec3 CameraNoise::PositionOffset() const {
    if (amplitudeGain == 0.0f) return glm::vec3(0.0f);
    return amplitudeGain * positionAmplitude *
           glm::vec3(Noise(seed, 0, _time), Noise(seed, 1, _time), Noise(seed, 2, _time));
}

glm::quat CameraNoise::RotationOffset() const {
    // glm's constructor takes w first, so this is the identity rotation.
    if (amplitudeGain == 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 degrees =
        amplitudeGain * rotationAmplitude *
        glm::vec3(Noise(seed, 3, _time), Noise(seed, 4, _time), Noise(seed, 5, _time));
    return QuatFromEuler(degrees);
}

}  // namespace engine
