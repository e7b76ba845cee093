#pragma once
// AnimationCurve: a designer-made curve (keyframes with value and in/out tangents, Hermite
// segments between them). Used as a tween's ease and evaluated directly by animation components.
// Copies share their keys until one of them changes, so passing a curve to a tween is cheap.
#include <initializer_list>
#include <memory>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per second) arriving at and leaving the key; an infinite slope holds the
    // value of the left key until the next key (a step).
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line through two points (tangents set to its slope).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends, smooth in between.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                    float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // Value at `time`; before the first key and after the last the end values hold. An empty
    // curve reads 0.
    float Evaluate(float time) const;

    // Inserts in time order; returns the key's index.
    int AddKey(const Keyframe& key);
    void RemoveKey(int index);
    const std::vector<Keyframe>& keys() const;
    int length() const { return _keys ? static_cast<int>(_keys->size()) : 0; }
    bool empty() const { return length() == 0; }
    float FirstTime() const;
    float LastTime() const;

private:
    std::shared_ptr<const std::vector<Keyframe>> _keys;
};

}  // namespace engine
