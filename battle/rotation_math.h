#pragma once
// Rotation helpers of the battle: look rotations (forward is +Z) and turning at a limited rate.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace rotation_math {

// The rotation whose forward axis is `forward` and whose up axis leans towards `up`. With `up`
// along `forward`, the shortest turn from +Z to `forward`; with no forward, identity.
inline glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float length = glm::length(forward);
    if (length <= 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 f = forward / length;
    const glm::vec3 r = glm::cross(up, f);
    const float rl = glm::length(r);
    if (rl <= 1e-6f) return glm::rotation(glm::vec3(0.0f, 0.0f, 1.0f), f);
    const glm::vec3 right = r / rl;
    return glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(f, right), f)));
}

// Angle between two rotations in degrees.
inline float AngleBetween(const glm::quat& a, const glm::quat& b) {
    const float d = std::fmin(std::fabs(glm::dot(a, b)), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

// Turns `from` towards `to` by at most maxDegrees; lands on `to` when they already agree.
inline glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    if (std::fabs(glm::dot(from, to)) > 0.999999f) return to;
    const float angle = AngleBetween(from, to);
    const float t = angle > 0.0f ? std::fmin(1.0f, maxDegrees / angle) : 1.0f;
    return glm::normalize(glm::slerp(from, to, t));
}

}  // namespace rotation_math
