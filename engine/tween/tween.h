#pragma once
// Tweens, sequences and delayed calls. Game code starts them through the free functions in
// engine::tween (Move, LocalScale, To, Value, DelayedCall, NewSequence, Kill ...) and keeps the
// returned handle if it wants to change or stop the tween later. Everything runs on the main
// thread from TweenEngine::Update, which the frame loop calls after the components' Update.
//
// Rules every tween follows:
// - A tween starts on the engine's next update, never inside the call that made it (also a
//   delayed call of 0 seconds). Its start value is read when it starts, after its delay.
// - The ease defaults to OutQuad (TweenEngine::SetDefaultEase changes it).
// - Game time by default (scaled by Time's time scale); SetRealTime() ignores the time scale,
//   also at 0.
// - A handle is an id with a generation: after the tween ends (completed or killed) it reads as
//   inactive and every call on it does nothing.
// - A tween with an engine object as target (every Transform shortcut; SetTarget(ObjectId) for
//   value tweens) is dropped, without callbacks, once that object is destroyed.
#include <cstdint>
#include <functional>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"

namespace engine {

class Transform;
class TweenEngine;

// Restart: every loop runs start→end. Yoyo: loops alternate start→end and end→start.
// Incremental: every loop continues from where the last one ended (value and move tweens).
enum class LoopType : uint8_t { Restart = 0, Yoyo = 1, Incremental = 2 };

// Handle of a tween, sequence or delayed call. Cheap to copy; safe to keep after the tween
// ended. Setters return the handle so that settings chain: Move(t, to, 1).SetEase(...).
class Tween {
public:
    Tween() = default;

    bool IsActive() const;   // not yet completed or killed
    bool IsPlaying() const;  // active and not paused
    // Ends the tween; with complete = true it first jumps to its end (value, OnUpdate,
    // OnComplete; a sequence fires the callbacks it has not reached yet). OnKill runs either way.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();  // resumes a paused tween

    // Plays the tween again from its start, `duration` a loop, as one made now would: its delay
    // and loops run again from the next update and a move or value reads its start value again
    // when it starts. It keeps its handle, settings, callbacks, target and place in the order
    // tweens update in, and costs none of a kill and a new tween's work. The second form also
    // gives a transform tween of a vector (move, scale, Euler turn) a new end value. False, and
    // nothing changed, when the tween has ended, sits in a sequence or the engine is updating.
    bool Restart(float duration);
    bool Restart(glm::vec3 to, float duration);

    Tween& SetEase(Ease ease);
    // The curve is read over normalised time: its last key's time stands for the tween's end.
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetDelay(float seconds);
    // loops: how many times it plays (1 = once); -1 plays forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetRealTime(bool realTime = true);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Lets Kill(target) find the tween; an object target also ends it when the object dies.
    Tween& SetTarget(ObjectId target);
    Tween& SetTarget(const void* target);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // One loop's length, without the delay.
    float Duration() const;
    // Seconds played since the delay ended, over all loops.
    float Elapsed() const;
    int CompletedLoops() const;

    uint32_t index() const { return _index; }
    uint32_t generation() const { return _generation; }
    bool operator==(const Tween&) const = default;

protected:
    friend class TweenEngine;
    Tween(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}

    uint32_t _index = 0;  // slot 0 is never used, so a default handle is inactive
    uint32_t _generation = 0;
};

// A timeline of tweens and callbacks. Tweens placed in a sequence are driven by it (their own
// delay and loops are kept inside their slot); the sequence's own settings (ease excepted,
// which it ignores) apply to the whole.
class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(Tween tween);  // after everything placed so far
    Sequence& Join(Tween tween);    // at the start of the last appended or inserted item
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);  // moves everything later
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    friend class TweenEngine;
    Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
};

// The value types a tween can drive.
template <typename T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> ||
    std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>;

namespace tween {

// Any value through a getter and a setter; the start is read from the getter when the tween
// starts. Quaternions take the shortest arc; glm::vec4 serves colours.
template <TweenValue T>
Tween To(std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T to, float duration);
// A value from `from` to `to`, handed to `setter` on every update.
template <TweenValue T>
Tween Value(T from, std::type_identity_t<T> to, float duration,
            std::type_identity_t<std::function<void(T)>> setter);

// Transform shortcuts; the transform is the tween's target.
Tween Move(Transform& transform, glm::vec3 to, float duration);       // world position
Tween LocalMove(Transform& transform, glm::vec3 to, float duration);  // local position
Tween Rotate(Transform& transform, glm::quat to, float duration);     // world rotation
Tween LocalRotate(Transform& transform, glm::quat to, float duration);
// Euler degrees (Z, X, Y order as Transform uses); each axis turns the short way round.
Tween LocalRotateEuler(Transform& transform, glm::vec3 toDegrees, float duration);
Tween LocalScale(Transform& transform, glm::vec3 to, float duration);
Tween LocalScale(Transform& transform, float to, float duration);
// Shakes around the value at the start and ends exactly on it. vibrato: shakes per second;
// randomness: degrees by which each shake's direction may stray from the last one's opposite;
// fadeOut: shakes shrink towards the end. Shakes run linearly and ignore the ease.
Tween ShakeScale(Transform& transform, float duration, float strength, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true);
Tween ShakeScale(Transform& transform, float duration, glm::vec3 strength, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true);
Tween ShakePosition(Transform& transform, float duration, float strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);  // local position
Tween ShakePosition(Transform& transform, float duration, glm::vec3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);

// Runs `callback` once `seconds` have passed (at the earliest on the next update).
Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime = false);
Sequence NewSequence();

// Kill every tween with this target (also inside sequences); returns how many were killed.
int Kill(ObjectId target, bool complete = false);
int Kill(const void* target, bool complete = false);
inline int Kill(const Object& target, bool complete = false) { return Kill(target.Id(), complete); }
inline int Kill(const Object* target, bool complete = false) {
    return target ? Kill(target->Id(), complete) : 0;
}
// Whether a running tween has this target.
bool IsTweening(ObjectId target);
bool IsTweening(const void* target);
int KillAll(bool complete = false);

}  // namespace tween

#define ENGINE_TWEEN_EXTERN(T)                                                                  \
    extern template Tween tween::To<T>(std::type_identity_t<std::function<T()>>,                \
                                       std::type_identity_t<std::function<void(T)>>, T, float); \
    extern template Tween tween::Value<T>(T, std::type_identity_t<T>, float,                    \
                                          std::type_identity_t<std::function<void(T)>>);
ENGINE_TWEEN_EXTERN(float)
ENGINE_TWEEN_EXTERN(glm::vec2)
ENGINE_TWEEN_EXTERN(glm::vec3)
ENGINE_TWEEN_EXTERN(glm::vec4)
ENGINE_TWEEN_EXTERN(glm::quat)
#undef ENGINE_TWEEN_EXTERN

}  // namespace engine
