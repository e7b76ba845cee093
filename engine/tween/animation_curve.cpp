/*
 * Keeps a curve's keys in a shared vector that is never modified once built: an edit copies it,
 * changes the copy and swaps the pointer, so other curves sharing the old keys don't notice. A
 * null pointer stands for the empty curve, and no path stores an empty vector. Keys stay sorted by
 * time from construction on, which the binary searches in AddKey and Evaluate depend on.
 */
#include "engine/tween/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Lets keys() return a reference even when the curve holds no vector.
const std::vector<Keyframe>& NoKeys() {
    static const std::vector<Keyframe> none;
    return none;
}

// Stable, so keys with equal times keep the order they were given in; a jump written as two keys
// at one time survives.
void SortByTime(std::vector<Keyframe>& keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    if (keys.empty()) return;
    SortByTime(keys);
    _keys = std::make_shared<const std::vector<Keyframe>>(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    // Equal times would divide by zero below, so the curve becomes one key and valueEnd is
    // dropped.
    if (timeStart == timeEnd) return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}});
    return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}});
}

const std::vector<Keyframe>& AnimationCurve::keys() const { return _keys ? *_keys : NoKeys(); }

float AnimationCurve::FirstTime() const { return empty() ? 0.0f : _keys->front().time; }
float AnimationCurve::LastTime() const { return empty() ? 0.0f : _keys->back().time; }

int AnimationCurve::AddKey(const Keyframe& key) {
    std::vector<Keyframe> next = keys();
    // Lands after keys of the same time: adding time 1 to keys at 0, 1, 1, 2 returns index 3.
    auto at = std::upper_bound(next.begin(), next.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const auto index = static_cast<int>(at - next.begin());
    next.insert(at, key);
    _keys = std::make_shared<const std::vector<Keyframe>>(std::move(next));
    return index;
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    std::vector<Keyframe> next = keys();
    next.erase(next.begin() + index);
    // Evaluate tests only the pointer before it reads front(), so an emptied curve must go back to
    // null.
    if (next.empty()) {
        _keys.reset();
    } else {
        _keys = std::make_shared<const std::vector<Keyframe>>(std::move(next));
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (!_keys) return 0.0f;
    const std::vector<Keyframe>& k = *_keys;
    // The negated comparison also sends a NaN time here, before it can reach the search.
    if (k.size() == 1 || !(time > k.front().time)) return k.front().value;
    if (time >= k.back().time) return k.back().value;
    // First key strictly after `time`; the segment is [i - 1, i].
    auto it = std::upper_bound(k.begin(), k.end(), time,
                               [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    // Must come before the Hermite sum, where an infinite slope would give infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Slopes are per unit of time while s runs from 0 to 1, hence the factor span. With keys (0,
    // 0) and (2, 6) and slopes of 3, time 0.5 gives s = 0.25 and 0.84375 + 0.9375 - 0.28125 = 1.5,
    // on the straight line.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
