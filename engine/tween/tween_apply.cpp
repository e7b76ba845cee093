// What a tween does to what it drives: the start values read when it starts, and the value,
// move, turn, scale or shake applied at an eased progress.
#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/tween/tween_engine_impl.h"

namespace engine {
namespace {

// Reads where a tween starts and ends, and writes the value for a given progress. Start runs
// first: it fills r.from and r.end from the live transform or the getter, then Apply blends
// between them and writes through a Transform setter or the tween's own setter. Both ends are held
// as glm::vec4 whatever the type, a quaternion as x, y, z, w. Each step is worked out from the
// record and the progress alone, so nothing builds up from frame to frame. Start and Apply both
// end the tween silently when its object is gone.
float HashUnit(uint32_t seed, uint32_t i, uint32_t salt) {  // in [0, 1)
    // The shift keeps 24 bits, which a float holds exactly, so the largest result is
    // 16777215/16777216 and never rounds up to 1.
    return static_cast<float>(HashUInt32(seed ^ HashUInt32(i * 0x9E3779B9u + salt)) >> 8) *
           (1.0f / 16777216.0f);
}
// An even z and an even angle around it give directions spread evenly over the unit sphere. It
// uses up salt and salt + 1, so salts of different callers must lie at least two apart.
glm::vec3 HashDirection(uint32_t seed, uint32_t i, uint32_t salt) {
    const float z = HashUnit(seed, i, salt) * 2.0f - 1.0f;
    const float a = HashUnit(seed, i, salt + 1) * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// Offset of a shake at linear progress p: N shake points between a rest at each end; each point
// roughly opposes the last, strayed by up to `randomness` degrees, shrinking when fading out.
glm::vec3 ShakeOffset(const TweenRecord& r, float p) {
    // With vibrato 10 over 0.5 s, n is 5: points 1 to 4 shake, 0 and 5 are the rests. Below 2
    // there would be no point between the rests and so no shake.
    const int n =
        std::max(2, static_cast<int>(std::lround(static_cast<float>(r.vibrato) * r.duration)));
    const float pos = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(n);
    // For n = 5, p = 0.5 gives pos 2.5: segment 2, halfway from point 2 to point 3. At p = 1 the
    // min keeps segment 4 with f = 1, which lands on the closing rest.
    const int segment = std::min(n - 1, static_cast<int>(pos));
    const float f = pos - static_cast<float>(segment);
    glm::vec3 dir = HashDirection(r.seed, 0, 11);
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    const float spread = glm::radians(std::clamp(r.randomness, 0.0f, 180.0f));
    // Each direction depends on the one before, so the chain is rebuilt from the seed on every
    // call. Stopping before n leaves b zero in the last segment, as a stays zero in the first;
    // that is what brings the shake back exactly to its start.
    for (int i = 1; i <= segment + 1 && i < n; ++i) {
        glm::vec3 axis = glm::cross(dir, HashDirection(r.seed, static_cast<uint32_t>(i), 23));
        const float len = glm::length(axis);
        // The cross product vanishes when the random direction is parallel to dir; a fixed axis
        // then avoids dividing by zero.
        axis = len > 1e-5f ? axis / len : glm::vec3(0, 0, 1);
        const float angle = (HashUnit(r.seed, static_cast<uint32_t>(i), 37) * 2.0f - 1.0f) * spread;
        dir = glm::angleAxis(angle, axis) * -dir;
        // For n = 5 the sizes run 0.8, 0.6, 0.4, 0.2.
        const float size = r.fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
        const glm::vec3 point = dir * r.shakeStrength * size;
        if (i == segment) a = point;
        if (i == segment + 1) b = point;
    }
    return glm::mix(a, b, f);
}

// Brings an angle into -180..180. fmod keeps the sign and leaves less than a full turn, so one
// correction is enough: 350 becomes -10, and -350 becomes 10.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// The quaternion constructor takes w first, while the vector keeps it last.
glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 FromQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// A value tween's start: what its getter reads now (nothing read without a getter).
void ReadStartValue(TweenRecord& r) {
    std::visit(
        [&](auto& get) {
            using G = std::decay_t<decltype(get)>;
            if constexpr (!std::is_same_v<G, std::monostate>) {
                // Leaves only the lambda: r.from stays as it was and the end is still worked out
                // below.
                if (!get) return;
                const auto v = get();
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, float>)
                    r.from = glm::vec4(v, 0, 0, 0);
                else if constexpr (std::is_same_v<V, glm::vec2>)
                    r.from = glm::vec4(v, 0, 0);
                else if constexpr (std::is_same_v<V, glm::vec3>)
                    r.from = glm::vec4(v, 0);
                else if constexpr (std::is_same_v<V, glm::vec4>)
                    r.from = v;
                else
                    r.from = FromQuat(v);
            }
        },
        r.getter);
    if (r.valueType == TweenValueType::Quat) {
        // The offset stands on the left, so it turns about the axes of the surrounding space, not
        // the already turned ones.
        r.end = r.relative ? FromQuat(ToQuat(r.to) * ToQuat(r.from)) : r.to;
    } else {
        r.end = r.relative ? r.from + r.to : r.to;
    }
}

// A value tween's setter called with the value at eased progress e.
void SetValue(const TweenRecord& r, glm::vec4 from, glm::vec4 to, float e) {
    // mix does not clamp, so a progress outside 0..1 overshoots the ends. The quaternion case
    // ignores this blend and uses slerp.
    const glm::vec4 v = glm::mix(from, to, e);
    switch (r.valueType) {
        case TweenValueType::Float:
            // get_if gives null when the setter holds another type; such a mismatch, like an empty
            // function, calls nothing.
            if (const auto* f = std::get_if<std::function<void(float)>>(&r.setter); f && *f)
                (*f)(v.x);
            break;
        case TweenValueType::Vec2:
            if (const auto* f = std::get_if<std::function<void(glm::vec2)>>(&r.setter); f && *f)
                (*f)(glm::vec2(v));
            break;
        case TweenValueType::Vec3:
            if (const auto* f = std::get_if<std::function<void(glm::vec3)>>(&r.setter); f && *f)
                (*f)(glm::vec3(v));
            break;
        case TweenValueType::Vec4:
            if (const auto* f = std::get_if<std::function<void(glm::vec4)>>(&r.setter); f && *f)
                (*f)(v);
            break;
        case TweenValueType::Quat:
            if (const auto* f = std::get_if<std::function<void(glm::quat)>>(&r.setter); f && *f) {
                (*f)(glm::normalize(glm::slerp(ToQuat(from), ToQuat(to), e)));
            }
            break;
    }
}

// A driven transform's start: where it stands now, and where the tween ends from there.
void ReadTransformStart(TweenRecord& r, Transform& t) {
    switch (r.kind) {
        case TweenKind::LocalMove:
            r.from = glm::vec4(t.localPosition(), 0);
            r.end = r.relative ? r.from + r.to : r.to;
            break;
        case TweenKind::Move:
            r.from = glm::vec4(t.position(), 0);
            r.end = r.relative ? r.from + r.to : r.to;
            break;
        case TweenKind::LocalRotate:
            r.from = FromQuat(t.localRotation());
            r.end = r.relative ? FromQuat(ToQuat(r.to) * ToQuat(r.from)) : r.to;
            break;
        case TweenKind::Rotate:
            r.from = FromQuat(t.rotation());
            r.end = r.relative ? FromQuat(ToQuat(r.to) * ToQuat(r.from)) : r.to;
            break;
        case TweenKind::LocalRotateEuler: {
            const glm::vec3 from = t.localEulerAngles();
            r.from = glm::vec4(from, 0);
            glm::vec3 delta = glm::vec3(r.to);
            // From 350 to 10 the difference of -340 wraps to 20, so the end becomes 370 and the
            // blend passes through 360. A relative offset is not wrapped, so 720 makes two full
            // turns.
            if (!r.relative) {
                delta = {WrapDegrees(delta.x - from.x), WrapDegrees(delta.y - from.y),
                         WrapDegrees(delta.z - from.z)};
            }
            r.end = glm::vec4(from + delta, 0);
            break;
        }
        case TweenKind::LocalScale:
            r.from = glm::vec4(t.localScale(), 0);
            r.end = r.relative ? r.from + r.to : r.to;
            break;
        case TweenKind::ShakeScale:
            // Equal ends make the incremental step in Apply zero, so every loop shakes around the
            // same value.
            r.from = r.end = glm::vec4(t.localScale(), 0);
            break;
        case TweenKind::ShakePosition:
            r.from = r.end = glm::vec4(t.localPosition(), 0);
            break;
        default:
            break;
    }
}

// A driven transform at eased progress e between `from` and `to` (a shake at linear progress).
void ApplyToTransform(const TweenRecord& r, Transform& t, glm::vec4 from, glm::vec4 to, float e,
                      float linear) {
    switch (r.kind) {
        case TweenKind::LocalMove:
            t.SetLocalPosition(glm::vec3(glm::mix(from, to, e)));
            break;
        case TweenKind::Move:
            t.SetPosition(glm::vec3(glm::mix(from, to, e)));
            break;
        case TweenKind::LocalRotate:
            t.SetLocalRotation(glm::slerp(ToQuat(from), ToQuat(to), e));
            break;
        case TweenKind::Rotate:
            t.SetRotation(glm::normalize(glm::slerp(ToQuat(from), ToQuat(to), e)));
            break;
        case TweenKind::LocalRotateEuler:
            t.SetLocalEulerAngles(glm::vec3(glm::mix(from, to, e)));
            break;
        case TweenKind::LocalScale:
            t.SetLocalScale(glm::vec3(glm::mix(from, to, e)));
            break;
        case TweenKind::ShakeScale:
            t.SetLocalScale(glm::vec3(r.from) + ShakeOffset(r, linear));
            break;
        case TweenKind::ShakePosition:
            t.SetLocalPosition(glm::vec3(r.from) + ShakeOffset(r, linear));
            break;
        default:
            break;
    }
}

bool DrivesTransform(TweenKind kind) {
    // Relies on the enum order: a new transform kind must be placed between these two, and other
    // kinds outside them.
    return kind >= TweenKind::LocalMove && kind <= TweenKind::ShakePosition;
}

}  // namespace

void TweenEngine::Impl::Start(uint32_t index, TweenRecord& r) {
    r.started = true;
    r.loop = 0;
    r.loopStart = 0.0;
    // Zero stands in for a duration of 0, which has no inverse.
    r.invDuration = r.duration > 0.0f ? 1.0f / r.duration : 0.0f;
    if (DrivesTransform(r.kind)) {
        Transform* t = TransformOf(r);
        if (!t) {
            End(index, false, true);
            return;
        }
        ReadTransformStart(r, *t);
    } else if (r.kind == TweenKind::Value) {
        ReadStartValue(r);
    }
    // Comes after started is set, since RefreshFast lets only started tweens onto the short path.
    RefreshFast(r);
}

void TweenEngine::Impl::Apply(uint32_t index, TweenRecord& r, float e, int loop, float linear) {
    glm::vec4 from = r.from;
    glm::vec4 to = r.end;
    // With from 0, end 10 and loop 2, the step is 20 and this loop runs 20 to 30. Only the local
    // copies move, so the record keeps the first loop's ends. Quaternions are left out because
    // adding their components does not add turns.
    if (r.loopType == LoopType::Incremental && loop > 0 && r.valueType != TweenValueType::Quat &&
        r.kind != TweenKind::LocalRotate && r.kind != TweenKind::Rotate) {
        const glm::vec4 step = (to - from) * static_cast<float>(loop);
        from += step;
        to += step;
    }
    switch (r.kind) {
        case TweenKind::Callback:
        case TweenKind::Sequence:
            return;
        case TweenKind::Value:
            // Index 0 means no object target. The check comes before the setter, which may refer
            // to the destroyed object.
            if (r.target.index != 0 && !Object::Resolve(r.target)) {
                End(index, false, true);
                return;
            }
            SetValue(r, from, to, e);
            return;
        default:
            break;
    }
    // Resolved anew on each call because the transform can be destroyed between two steps.
    Transform* t = TransformOf(r);
    if (!t) {
        End(index, false, true);
        return;
    }
    ApplyToTransform(r, *t, from, to, e, linear);
}

}  // namespace engine
