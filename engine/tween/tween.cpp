/*
 * Implements the tween and sequence handles and the functions that create tweens, as a thin layer
 * over records kept by the tween engine. A creating function allocates a record, fills it in and
 * returns a handle to it. Handle methods look the record up again on use and leave things alone or
 * answer with false or zero when it is gone, except Restart, which passes the handle on to the
 * engine. Setters return the same handle so that calls chain. Delay and relative mode can be set
 * only before the tween starts, and a tween can join a sequence only before its clock has moved.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/tween/tween_engine.h"
#include "engine/tween/tween_engine_impl.h"

namespace engine {
namespace {

// For calls that create or change tweens. Unlike FindRecord it does not test whether an engine is
// in force, so clean-up paths should go through FindRecord or TweensInForce instead.
TweenEngine::Impl& Engine() { return Tweens().impl(); }

// A handle's record, or null. With no engine in force no handle has one, so the clean-up of an
// object in a world without tweens finds nothing to stop.
template <typename Handle>
TweenRecord* FindRecord(const Handle& handle) {
    TweenEngine* e = TweensInForce();
    return e ? e->impl().Find(handle) : nullptr;
}

// The last branch takes whatever is left as a quaternion, so a new value type needs its own branch
// here and in Pack.
template <typename T>
constexpr TweenValueType ValueTypeOf() {
    if constexpr (std::is_same_v<T, float>)
        return TweenValueType::Float;
    else if constexpr (std::is_same_v<T, glm::vec2>)
        return TweenValueType::Vec2;
    else if constexpr (std::is_same_v<T, glm::vec3>)
        return TweenValueType::Vec3;
    else if constexpr (std::is_same_v<T, glm::vec4>)
        return TweenValueType::Vec4;
    else
        return TweenValueType::Quat;
}

// Every value type travels in one vec4, with unused components zero. A quaternion is stored as x,
// y, z, w by name, whatever order its constructor takes.
template <typename T>
glm::vec4 Pack(const T& v) {
    if constexpr (std::is_same_v<T, float>)
        return {v, 0, 0, 0};
    else if constexpr (std::is_same_v<T, glm::vec2>)
        return {v, 0, 0};
    else if constexpr (std::is_same_v<T, glm::vec3>)
        return {v, 0};
    else if constexpr (std::is_same_v<T, glm::vec4>)
        return v;
    else
        return {v.x, v.y, v.z, v.w};
}

float SafeSeconds(float s) { return s > 0.0f ? s : 0.0f; }  // NaN and negatives become 0

// Shared by the transform tweens. The transform's id serves as both target and subject, so killing
// by that id finds the tween, while SetTarget can later change the target and keep the subject.
// The start value is not written here, only the end value and duration.
Tween TransformTween(TweenKind kind, Transform& t, glm::vec4 to, float duration) {
    TweenEngine::Impl& e = Engine();
    const uint32_t index = e.Allocate(kind);
    e.SetTargets(index, t.Id(), t.Id(), nullptr);
    TweenRecord& r = e.Get(index);
    r.to = to;
    r.duration = SafeSeconds(duration);
    return e.Handle(index);
}

// A shake has no end value of its own, so it passes zero and describes the motion in the shake
// fields. The ease is set to linear outright, and a vibrato of 0 or less becomes 1.
Tween Shake(TweenKind kind, Transform& t, float duration, glm::vec3 strength, int vibrato,
            float randomness, bool fadeOut) {
    Tween h = TransformTween(kind, t, glm::vec4(0.0f), duration);
    TweenRecord& r = Engine().Get(h.index());
    r.shakeStrength = strength;
    r.vibrato = std::max(1, vibrato);
    r.randomness = randomness;
    r.fadeOut = fadeOut;
    r.ease = Ease::Linear;
    return h;
}

}  // namespace

bool Tween::IsActive() const { return FindRecord(*this) != nullptr; }

bool Tween::IsPlaying() const {
    const TweenRecord* r = FindRecord(*this);
    return r && !r->paused;
}

void Tween::Kill(bool complete) {
    // The engine's Kill takes a bare index, which does not tell whether this handle still has a
    // record, so that is checked first.
    if (FindRecord(*this)) Engine().Kill(_index, complete);
}

// A null pointer means no new end value is given. The other overload passes the address of its own
// parameter, which is valid only during the call.
bool Tween::Restart(float duration) { return Engine().Restart(*this, nullptr, duration); }
bool Tween::Restart(glm::vec3 to, float duration) { return Engine().Restart(*this, &to, duration); }

void Tween::Pause() {
    if (TweenRecord* r = FindRecord(*this)) {
        r->paused = true;
        // Setters that change pausing, ease, loops or the update callback finish with RefreshFast.
        // Keep it after the writes, as it reads the record as it stands.
        RefreshFast(*r);
    }
}

void Tween::Play() {
    if (TweenRecord* r = FindRecord(*this)) {
        r->paused = false;
        RefreshFast(*r);
    }
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = FindRecord(*this)) {
        r->ease = ease;
        // Drops the flag of a curve set earlier so that the named ease counts; the curve itself
        // stays in the record.
        r->hasCurve = false;
        RefreshFast(*r);
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (TweenRecord* r = FindRecord(*this)) {
        r->curve = curve;
        // An empty curve reads 0 everywhere and would pin the tween to its start, so it leaves the
        // flag off and the earlier ease stays in use.
        r->hasCurve = !curve.empty();
        RefreshFast(*r);
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The record's time includes the delay, so changing the delay after the start would make the
    // elapsed time jump.
    if (TweenRecord* r = FindRecord(*this); r && !r->started) r->delay = SafeSeconds(seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenRecord* r = FindRecord(*this)) {
        // Any negative count becomes -1, which stands for endless, and 0 becomes 1: -3 gives -1, 0
        // gives 1, 5 stays 5.
        r->loops = loops < 0 ? -1 : std::max(1, loops);
        r->loopType = type;
        RefreshFast(*r);
    }
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (TweenRecord* r = FindRecord(*this)) r->realTime = realTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenRecord* r = FindRecord(*this); r && !r->started) r->relative = relative;
    return *this;
}

// A tween can carry an object id and a plain pointer as targets side by side. Each overload
// replaces one and passes the other back unchanged, along with the subject.
Tween& Tween::SetTarget(ObjectId target) {
    if (TweenRecord* r = FindRecord(*this))
        Engine().SetTargets(_index, target, r->subject, r->targetPointer);
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (TweenRecord* r = FindRecord(*this))
        Engine().SetTargets(_index, r->target, r->subject, target);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenRecord* r = FindRecord(*this)) {
        // The flag must be taken before the move, since a moved-from function no longer tells
        // whether it held a callback. An empty callback clears the flag.
        r->hasOnUpdate = static_cast<bool>(callback);
        r->onUpdate = std::move(callback);
        RefreshFast(*r);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenRecord* r = FindRecord(*this)) r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenRecord* r = FindRecord(*this)) r->onKill = std::move(callback);
    return *this;
}

float Tween::Duration() const {
    const TweenRecord* r = FindRecord(*this);
    return r ? r->duration : 0.0f;
}

float Tween::Elapsed() const {
    const TweenRecord* r = FindRecord(*this);
    // Time spent in the delay counts as 0: with a delay of 0.5, a time of 0.3 gives 0 and a time
    // of 1.2 gives 0.7.
    return r ? static_cast<float>(std::max(0.0, r->time - r->delay)) : 0.0f;
}

int Tween::CompletedLoops() const {
    const TweenRecord* r = FindRecord(*this);
    // A zero duration would divide by zero below, so such a tween reports 0 loops.
    if (!r || r->duration <= 0.0f) return 0;
    const int done = static_cast<int>(Elapsed() / r->duration);
    // With 3.5 seconds elapsed and a duration of 1, a tween of 2 loops reports 2 and an endless
    // one reports 3.
    return r->loops > 0 ? std::min(done, r->loops) : done;
}

namespace {

// Only a tween that has not started and belongs to nothing else may join a sequence.
bool CanJoin(TweenEngine::Impl& e, const Sequence& s, const Tween& t) {
    const TweenRecord* seq = e.Find(s);
    const TweenRecord* child = e.Find(t);
    if (!seq || !child || t.index() == s.index()) return false;
    // Time is tested as well as the started flag because it also runs through the delay: a tween
    // whose clock has moved is refused even if it is not marked as started.
    if (child->inSequence || child->started || child->time > 0.0) return false;
    // A sequence may not hold itself further down.
    for (uint32_t p = seq->parent; p != 0; p = e.Get(p).parent) {
        // Climbs from the sequence to its outermost parent, where index 0 means no parent. If A
        // holds B, appending A to B finds A as B's parent and is refused, which keeps the parent
        // chain free of cycles.
        if (p == t.index()) return false;
    }
    return true;
}

}  // namespace

// Places the tween at the sequence's present duration, that is, at its end. A tween that CanJoin
// refuses is left as it was and the sequence does not change; Join and Insert do the same.
Sequence& Sequence::Append(Tween tween) {
    TweenEngine::Impl& e = Engine();
    if (CanJoin(e, *this, tween))
        e.SequenceAdd(_index, e.Get(_index).duration, tween.index(), {}, false);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    TweenEngine::Impl& e = Engine();
    // The final true marks a join, so the engine settles the position; the other additions pass
    // false and a time of their own.
    if (CanJoin(e, *this, tween)) e.SequenceAdd(_index, 0.0f, tween.index(), {}, true);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    TweenEngine::Impl& e = Engine();
    if (CanJoin(e, *this, tween))
        e.SequenceAdd(_index, SafeSeconds(atSeconds), tween.index(), {}, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // A gap needs no item: lengthening the duration is enough, because Append and AppendCallback
    // place things there. After 1 second of content, a gap of 0.5 puts the next one at 1.5.
    if (TweenRecord* r = FindRecord(*this)) r->duration += SafeSeconds(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (FindRecord(*this)) Engine().SequencePrepend(_index, SafeSeconds(seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    TweenEngine::Impl& e = Engine();
    // Index 0 says that the item has no tween, only a callback. CanJoin is not involved here, so
    // the sequence's own handle has to be checked before its duration is read.
    if (e.Find(*this)) e.SequenceAdd(_index, e.Get(_index).duration, 0, std::move(callback), false);
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    TweenEngine::Impl& e = Engine();
    if (e.Find(*this)) e.SequenceAdd(_index, SafeSeconds(atSeconds), 0, std::move(callback), false);
    return *this;
}

namespace tween {

// The type_identity wrappers keep T from being deduced from the callbacks, so it comes from the
// end value alone and plain lambdas can be passed. The start value is not set here; the getter is
// stored for reading it.
template <TweenValue T>
Tween To(std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T to, float duration) {
    TweenEngine::Impl& e = Engine();
    const uint32_t index = e.Allocate(TweenKind::Value);
    TweenRecord& r = e.Get(index);
    r.valueType = ValueTypeOf<T>();
    r.getter = std::move(getter);
    r.setter = std::move(setter);
    r.to = Pack(to);
    r.duration = SafeSeconds(duration);
    return e.Handle(index);
}

template <TweenValue T>
Tween Value(T from, std::type_identity_t<T> to, float duration,
            std::type_identity_t<std::function<void(T)>> setter) {
    TweenEngine::Impl& e = Engine();
    const uint32_t index = e.Allocate(TweenKind::Value);
    TweenRecord& r = e.Get(index);
    r.valueType = ValueTypeOf<T>();
    // The start value is given by the caller, so the record holds no getter. T is deduced from
    // that value, and the end value converts to it.
    r.getter = std::monostate{};
    r.setter = std::move(setter);
    r.from = Pack(from);
    r.to = Pack(to);
    r.duration = SafeSeconds(duration);
    return e.Handle(index);
}

Tween Move(Transform& t, glm::vec3 to, float duration) {
    return TransformTween(TweenKind::Move, t, glm::vec4(to, 0), duration);
}
Tween LocalMove(Transform& t, glm::vec3 to, float duration) {
    return TransformTween(TweenKind::LocalMove, t, glm::vec4(to, 0), duration);
}
Tween Rotate(Transform& t, glm::quat to, float duration) {
    return TransformTween(TweenKind::Rotate, t, Pack(glm::normalize(to)), duration);
}
Tween LocalRotate(Transform& t, glm::quat to, float duration) {
    return TransformTween(TweenKind::LocalRotate, t, Pack(glm::normalize(to)), duration);
}
// The angles are stored as given and not turned into a quaternion, so a target of 360 degrees
// stays different from 0.
Tween LocalRotateEuler(Transform& t, glm::vec3 toDegrees, float duration) {
    return TransformTween(TweenKind::LocalRotateEuler, t, glm::vec4(toDegrees, 0), duration);
}
Tween LocalScale(Transform& t, glm::vec3 to, float duration) {
    return TransformTween(TweenKind::LocalScale, t, glm::vec4(to, 0), duration);
}
Tween LocalScale(Transform& t, float to, float duration) {
    return LocalScale(t, glm::vec3(to), duration);
}
Tween ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                 bool fadeOut) {
    return ShakeScale(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween ShakeScale(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness,
                 bool fadeOut) {
    return Shake(TweenKind::ShakeScale, t, duration, strength, vibrato, randomness, fadeOut);
}
Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    return ShakePosition(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween ShakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    return Shake(TweenKind::ShakePosition, t, duration, strength, vibrato, randomness, fadeOut);
}

// The wait is the tween's duration and the callback is its completion callback, so calling
// OnComplete on the returned handle replaces the delayed call. No target is set here; use
// SetTarget if the call should be found by target.
Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime) {
    TweenEngine::Impl& e = Engine();
    const uint32_t index = e.Allocate(TweenKind::Callback);
    TweenRecord& r = e.Get(index);
    r.duration = SafeSeconds(seconds);
    r.realTime = realTime;
    r.ease = Ease::Linear;
    r.onComplete = std::move(callback);
    return e.Handle(index);
}

Sequence NewSequence() {
    TweenEngine::Impl& e = Engine();
    const uint32_t index = e.Allocate(TweenKind::Sequence);
    e.Get(index).ease = Ease::Linear;
    return e.SequenceHandle(index);
}

// With no engine in force nothing can be tweening: these answer so, as an object's clean-up in
// a world without tweens asks them.
int Kill(ObjectId target, bool complete) {
    TweenEngine* e = TweensInForce();
    // Ids and pointers share one search in the engine; each overload fills in one and leaves the
    // other empty.
    return e ? e->impl().KillTarget(target, nullptr, complete) : 0;
}
int Kill(const void* target, bool complete) {
    TweenEngine* e = TweensInForce();
    return e ? e->impl().KillTarget({}, target, complete) : 0;
}
bool IsTweening(ObjectId target) {
    TweenEngine* e = TweensInForce();
    return e && e->impl().HasTarget(target, nullptr);
}
bool IsTweening(const void* target) {
    TweenEngine* e = TweensInForce();
    return e && e->impl().HasTarget({}, target);
}
int KillAll(bool complete) {
    TweenEngine* e = TweensInForce();
    return e ? e->impl().KillAll(complete) : 0;
}

}  // namespace tween

// The template bodies live in this source file, so other files can link only against the types
// instantiated below. A new value type needs a line here too.
#define ENGINE_TWEEN_INSTANTIATE(T)                                                      \
    template Tween tween::To<T>(std::type_identity_t<std::function<T()>>,                \
                                std::type_identity_t<std::function<void(T)>>, T, float); \
    template Tween tween::Value<T>(T, std::type_identity_t<T>, float,                    \
                                   std::type_identity_t<std::function<void(T)>>);
ENGINE_TWEEN_INSTANTIATE(float)
ENGINE_TWEEN_INSTANTIATE(glm::vec2)
ENGINE_TWEEN_INSTANTIATE(glm::vec3)
ENGINE_TWEEN_INSTANTIATE(glm::vec4)
ENGINE_TWEEN_INSTANTIATE(glm::quat)
#undef ENGINE_TWEEN_INSTANTIATE

}  // namespace engine
