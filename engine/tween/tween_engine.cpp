#include "engine/tween/tween_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/assert.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_engine_impl.h"

namespace engine {
namespace {

TweenEngine* gInstalled = nullptr;

float SafeDelta(float dt) { return dt > 0.0f ? dt : 0.0f; }  // negative and NaN steps count 0

float HashUnit(uint32_t seed, uint32_t i, uint32_t salt) {  // in [0, 1)
    return static_cast<float>(HashUInt32(seed ^ HashUInt32(i * 0x9E3779B9u + salt)) >> 8) *
           (1.0f / 16777216.0f);
}
glm::vec3 HashDirection(uint32_t seed, uint32_t i, uint32_t salt) {
    const float z = HashUnit(seed, i, salt) * 2.0f - 1.0f;
    const float a = HashUnit(seed, i, salt + 1) * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// Offset of a shake at linear progress p: N shake points between a rest at each end; each point
// roughly opposes the last, strayed by up to `randomness` degrees, shrinking when fading out.
glm::vec3 ShakeOffset(const TweenRecord& r, float p) {
    const int n =
        std::max(2, static_cast<int>(std::lround(static_cast<float>(r.vibrato) * r.duration)));
    const float pos = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(n);
    const int segment = std::min(n - 1, static_cast<int>(pos));
    const float f = pos - static_cast<float>(segment);
    glm::vec3 dir = HashDirection(r.seed, 0, 11);
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    const float spread = glm::radians(std::clamp(r.randomness, 0.0f, 180.0f));
    for (int i = 1; i <= segment + 1 && i < n; ++i) {
        glm::vec3 axis = glm::cross(dir, HashDirection(r.seed, static_cast<uint32_t>(i), 23));
        const float len = glm::length(axis);
        axis = len > 1e-5f ? axis / len : glm::vec3(0, 0, 1);
        const float angle = (HashUnit(r.seed, static_cast<uint32_t>(i), 37) * 2.0f - 1.0f) * spread;
        dir = glm::angleAxis(angle, axis) * -dir;
        const float size = r.fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
        const glm::vec3 point = dir * r.shakeStrength * size;
        if (i == segment) a = point;
        if (i == segment + 1) b = point;
    }
    return glm::mix(a, b, f);
}

float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

uint64_t PointerKey(const void* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); }

size_t HashKey(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ull;
    k ^= k >> 33;
    return static_cast<size_t>(k);
}

glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 FromQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

Transform* TransformOf(const TweenRecord& r) {
    return static_cast<Transform*>(Object::Resolve(r.subject));
}

// Moved out first: the callback may start tweens that reuse nothing of this record, but it must
// not run twice.
void CallOnce(std::function<void()>& slot) {
    if (!slot) return;
    std::function<void()> call = std::move(slot);
    slot = nullptr;
    call();
}

}  // namespace

size_t TargetIndex::Find(uint64_t key) const {
    const size_t mask = _slots.size() - 1;
    size_t i = HashKey(key) & mask;
    while (_slots[i].head != 0 && _slots[i].key != key) i = (i + 1) & mask;
    return i;
}

uint32_t TargetIndex::Head(uint64_t key) const {
    if (_slots.empty()) return 0;
    const Slot& slot = _slots[Find(key)];
    return slot.head != 0 ? slot.head : 0;
}

void TargetIndex::Grow() {
    std::vector<Slot> old;
    old.swap(_slots);
    _slots.assign(old.empty() ? 256 : old.size() * 2, Slot{});
    for (const Slot& s : old) {
        if (s.head != 0) _slots[Find(s.key)] = s;
    }
}

uint32_t TargetIndex::PushHead(uint64_t key, uint32_t head) {
    if ((_used + 1) * 2 > _slots.size()) Grow();
    Slot& slot = _slots[Find(key)];
    const uint32_t old = slot.head;
    if (old == 0) ++_used;
    slot = Slot{key, head};
    return old;
}

void TargetIndex::SetHead(uint64_t key, uint32_t head) {
    if (head != 0) {
        if ((_used + 1) * 2 > _slots.size()) Grow();
        Slot& slot = _slots[Find(key)];
        if (slot.head == 0) ++_used;
        slot = Slot{key, head};
        return;
    }
    if (_slots.empty()) return;
    const size_t mask = _slots.size() - 1;
    size_t hole = Find(key);
    if (_slots[hole].head == 0) return;
    --_used;
    // Shift later members of the run back so that no lookup stops early at the hole.
    for (size_t i = (hole + 1) & mask; _slots[i].head != 0; i = (i + 1) & mask) {
        const size_t home = HashKey(_slots[i].key) & mask;
        const bool between = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (between) continue;
        _slots[hole] = _slots[i];
        hole = i;
    }
    _slots[hole] = Slot{};
}

uint64_t TweenEngine::Impl::KeyOf(const TweenRecord& r, int slot) {
    switch (slot) {
        case 0:
            return r.target.index;
        case 1:
            return r.subject.index;
        default:
            return PointerKey(r.targetPointer);
    }
}

void TweenEngine::Impl::Link(uint32_t index, int slot) {
    TweenRecord& r = Get(index);
    const uint32_t node = index << 2 | static_cast<uint32_t>(slot);
    const uint64_t key = KeyOf(r, slot);
    uint32_t head;
    if (slot == 2) {
        head = pointerTargets.PushHead(key, node);
    } else {
        const auto object = static_cast<size_t>(key);
        if (object >= objectHeads.size())
            objectHeads.resize(std::max(object + 1, objectHeads.size() * 2), 0);
        head = objectHeads[object];
        objectHeads[object] = node;
    }
    r.linked[slot] = true;
    links[node] = {0, head};
    if (head != 0) links[head].prev = node;
}

void TweenEngine::Impl::Unlink(uint32_t index, int slot) {
    TweenRecord& r = Get(index);
    if (!r.linked[slot]) return;
    const NodeLink link = links[index << 2 | static_cast<uint32_t>(slot)];
    if (link.prev != 0) {
        links[link.prev].next = link.next;
    } else if (slot == 2) {
        pointerTargets.SetHead(KeyOf(r, slot), link.next);
    } else {
        objectHeads[static_cast<size_t>(KeyOf(r, slot))] = link.next;
    }
    if (link.next != 0) links[link.next].prev = link.prev;
    r.linked[slot] = false;
}

void TweenEngine::Impl::SetTargets(uint32_t index, ObjectId target, ObjectId subject,
                                   const void* pointer) {
    TweenRecord& r = Get(index);
    // Out of the lists it leaves while the old values still name them.
    if (!(r.target == target)) Unlink(index, 0);
    if (!(r.subject == subject) || subject == target) Unlink(index, 1);
    if (r.targetPointer != pointer) Unlink(index, 2);
    r.target = target;
    r.subject = subject;
    r.targetPointer = pointer;
    if (!r.linked[0] && target.index != 0) Link(index, 0);
    if (!r.linked[1] && subject.index != 0 && !(subject == target)) Link(index, 1);
    if (!r.linked[2] && pointer != nullptr) Link(index, 2);
}

TweenEngine::Impl::Impl() {
    active.reserve(1024);
    scratch.reserve(1024);
}

void TweenEngine::Impl::Reserve(size_t records) {
    while (static_cast<size_t>(chunks.size()) * kChunkSize < records + 1) {
        chunks.push_back(std::make_unique<TweenRecord[]>(kChunkSize));
        links.resize(chunks.size() * kChunkSize * 4);
    }
    if (active.capacity() < records) active.reserve(records);
    if (scratch.capacity() < records) scratch.reserve(records);
    if (freeSlots.capacity() < records) freeSlots.reserve(records);
}

TweenRecord* TweenEngine::Impl::Find(const Tween& handle) {
    const uint32_t index = handle.index();
    if (index == 0 || index >= recordCount) return nullptr;
    TweenRecord& r = Get(index);
    return r.alive && r.generation == handle.generation() ? &r : nullptr;
}

uint32_t TweenEngine::Impl::Allocate(TweenKind kind) {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = recordCount++;
        if ((index >> kChunkBits) >= chunks.size()) {
            chunks.push_back(std::make_unique<TweenRecord[]>(kChunkSize));
            links.resize(chunks.size() * kChunkSize * 4);
        }
    }
    TweenRecord& r = Get(index);
    // Pooled records keep their last values: everything a tween's life depends on is set here.
    r.time = 0.0;
    r.loopStart = 0.0;
    r.loop = 0;
    r.invDuration = 0.0f;
    r.delay = 0.0f;
    r.duration = 0.0f;
    r.loops = 1;
    r.kind = kind;
    r.valueType = TweenValueType::Float;
    r.ease = defaultEase;
    r.loopType = LoopType::Restart;
    r.alive = true;
    r.fast = false;
    r.free = false;
    r.paused = false;
    r.realTime = false;
    r.started = false;
    r.relative = false;
    r.inSequence = false;
    r.inActiveList = true;
    r.hasCurve = false;
    r.hasOnUpdate = false;
    r.completeFired = false;
    r.parent = 0;
    r.subject = {};
    r.target = {};
    r.targetPointer = nullptr;
    r.from = r.to = r.end = glm::vec4(0.0f);
    r.shakeStrength = glm::vec3(0.0f);
    r.vibrato = 10;
    r.randomness = 90.0f;
    r.fadeOut = true;
    r.seed = HashUInt32(++nextSeed);
    r.order = nextOrder++;
    r.lastItemStart = 0.0f;
    r.sequenceLocal = -1.0;
    r.sequenceLoop = 0;
    active.push_back(index);
    ++aliveCount;
    return index;
}

void TweenEngine::Impl::Release(uint32_t index) {
    TweenRecord& r = Get(index);
    if (r.free) return;
    for (const SequenceItem& item : r.items) {
        if (item.child != 0) Release(item.child);
    }
    r.items.clear();
    for (int slot = 0; slot < 3; ++slot) Unlink(index, slot);
    r.curve = AnimationCurve();
    r.setter = std::monostate{};
    r.getter = std::monostate{};
    r.onUpdate = nullptr;
    r.onComplete = nullptr;
    r.onKill = nullptr;
    if (r.alive) {
        r.alive = false;
        ++r.generation;
    }
    r.free = true;
    freeSlots.push_back(index);
}

void TweenEngine::Impl::Compact() {
    if (!needsCompact) return;
    needsCompact = false;
    scratch.clear();
    for (uint32_t index : active) {
        TweenRecord& r = Get(index);
        if (r.free) continue;  // released with its sequence already
        if (r.inSequence) {
            r.inActiveList = false;
            continue;
        }
        if (!r.alive) {
            r.inActiveList = false;
            Release(index);
            continue;
        }
        scratch.push_back(index);
    }
    active.swap(scratch);
}

double TweenEngine::Impl::TotalTime(const TweenRecord& r) const {
    const int loops = r.loops < 0 ? 1 : std::max(1, r.loops);
    return static_cast<double>(r.delay) + static_cast<double>(r.duration) * loops;
}

bool TweenEngine::Impl::Restart(const Tween& handle, const glm::vec3* to, float duration) {
    TweenRecord* r = Find(handle);
    if (!r || updating || r->inSequence || r->kind == TweenKind::Sequence) return false;
    if (to) {
        const bool vector = r->kind == TweenKind::LocalMove || r->kind == TweenKind::Move ||
                            r->kind == TweenKind::LocalScale ||
                            r->kind == TweenKind::LocalRotateEuler;
        if (!vector) return false;
        r->to = glm::vec4(*to, 0.0f);
    }
    r->time = 0.0;
    r->loopStart = 0.0;
    r->loop = 0;
    r->duration = duration > 0.0f ? duration : 0.0f;  // NaN and negatives become 0
    r->invDuration = 0.0f;
    r->started = false;
    r->fast = false;
    r->completeFired = false;
    r->order = nextOrder++;
    return true;
}

void TweenEngine::Impl::Update(float gameDt, float realDt) {
    gameDt = SafeDelta(gameDt);
    realDt = SafeDelta(realDt);
    updating = true;
    // Tweens made from callbacks below land after `n`: they start on the next update.
    const size_t n = active.size();
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            // Records are reached through an index list: fetch the hot part a few steps early.
            const char* next = reinterpret_cast<const char*>(&Get(active[i + kAhead]));
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
        }
        const uint32_t index = active[i];
        TweenRecord& r = Get(index);
        if (r.fast) {
            const double time = r.time + (r.realTime ? realDt : gameDt);
            const double local = time - r.delay - r.loopStart;
            if (local < r.duration) {
                r.time = time;
                float p = static_cast<float>(local) * r.invDuration;
                if (r.loopType == LoopType::Yoyo && (r.loop & 1) != 0) p = 1.0f - p;
                // The default ease is worth skipping the call for.
                const float e = r.ease == Ease::OutQuad ? p * (2.0f - p) : EaseValue(r.ease, p);
                Transform* t = TransformOf(r);
                if (!t) {
                    End(index, false, true);
                    continue;
                }
                const glm::vec3 from(r.from);
                const glm::vec3 v = from + (glm::vec3(r.end) - from) * e;
                if (r.kind == TweenKind::LocalMove) {
                    t->SetLocalPosition(v);
                } else if (r.kind == TweenKind::Move) {
                    t->SetPosition(v);
                } else {
                    t->SetLocalScale(v);
                }
                continue;
            }
            Goto(index, time);  // crosses into the next loop or ends
            continue;
        }
        if (!r.alive || r.inSequence || r.paused) continue;
        Goto(index, r.time + (r.realTime ? realDt : gameDt));
    }
    updating = false;
    Compact();
}

void TweenEngine::Impl::Start(uint32_t index, TweenRecord& r) {
    r.started = true;
    r.loop = 0;
    r.loopStart = 0.0;
    r.invDuration = r.duration > 0.0f ? 1.0f / r.duration : 0.0f;
    Transform* t = nullptr;
    if (r.kind >= TweenKind::LocalMove && r.kind <= TweenKind::ShakePosition) {
        t = TransformOf(r);
        if (!t) {
            End(index, false, true);
            return;
        }
    }
    switch (r.kind) {
        case TweenKind::Callback:
        case TweenKind::Sequence:
            break;
        case TweenKind::Value:
            std::visit(
                [&](auto& get) {
                    using G = std::decay_t<decltype(get)>;
                    if constexpr (!std::is_same_v<G, std::monostate>) {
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
                r.end = r.relative ? FromQuat(ToQuat(r.to) * ToQuat(r.from)) : r.to;
            } else {
                r.end = r.relative ? r.from + r.to : r.to;
            }
            break;
        case TweenKind::LocalMove:
            r.from = glm::vec4(t->localPosition(), 0);
            r.end = r.relative ? r.from + r.to : r.to;
            break;
        case TweenKind::Move:
            r.from = glm::vec4(t->position(), 0);
            r.end = r.relative ? r.from + r.to : r.to;
            break;
        case TweenKind::LocalRotate:
            r.from = FromQuat(t->localRotation());
            r.end = r.relative ? FromQuat(ToQuat(r.to) * ToQuat(r.from)) : r.to;
            break;
        case TweenKind::Rotate:
            r.from = FromQuat(t->rotation());
            r.end = r.relative ? FromQuat(ToQuat(r.to) * ToQuat(r.from)) : r.to;
            break;
        case TweenKind::LocalRotateEuler: {
            const glm::vec3 from = t->localEulerAngles();
            r.from = glm::vec4(from, 0);
            glm::vec3 delta = glm::vec3(r.to);
            if (!r.relative) {
                delta = {WrapDegrees(delta.x - from.x), WrapDegrees(delta.y - from.y),
                         WrapDegrees(delta.z - from.z)};
            }
            r.end = glm::vec4(from + delta, 0);
            break;
        }
        case TweenKind::LocalScale:
            r.from = glm::vec4(t->localScale(), 0);
            r.end = r.relative ? r.from + r.to : r.to;
            break;
        case TweenKind::ShakeScale:
            r.from = r.end = glm::vec4(t->localScale(), 0);
            break;
        case TweenKind::ShakePosition:
            r.from = r.end = glm::vec4(t->localPosition(), 0);
            break;
    }
    RefreshFast(r);
}

void TweenEngine::Impl::Apply(uint32_t index, TweenRecord& r, float e, int loop, float linear) {
    glm::vec4 from = r.from;
    glm::vec4 to = r.end;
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
        case TweenKind::Value: {
            if (r.target.index != 0 && !Object::Resolve(r.target)) {
                End(index, false, true);
                return;
            }
            const glm::vec4 v = glm::mix(from, to, e);
            switch (r.valueType) {
                case TweenValueType::Float:
                    if (auto* f = std::get_if<std::function<void(float)>>(&r.setter); f && *f)
                        (*f)(v.x);
                    break;
                case TweenValueType::Vec2:
                    if (auto* f = std::get_if<std::function<void(glm::vec2)>>(&r.setter); f && *f)
                        (*f)(glm::vec2(v));
                    break;
                case TweenValueType::Vec3:
                    if (auto* f = std::get_if<std::function<void(glm::vec3)>>(&r.setter); f && *f)
                        (*f)(glm::vec3(v));
                    break;
                case TweenValueType::Vec4:
                    if (auto* f = std::get_if<std::function<void(glm::vec4)>>(&r.setter); f && *f)
                        (*f)(v);
                    break;
                case TweenValueType::Quat:
                    if (auto* f = std::get_if<std::function<void(glm::quat)>>(&r.setter); f && *f) {
                        (*f)(glm::normalize(glm::slerp(ToQuat(from), ToQuat(to), e)));
                    }
                    break;
            }
            return;
        }
        default:
            break;
    }
    Transform* t = TransformOf(r);
    if (!t) {
        End(index, false, true);
        return;
    }
    switch (r.kind) {
        case TweenKind::LocalMove:
            t->SetLocalPosition(glm::vec3(glm::mix(from, to, e)));
            break;
        case TweenKind::Move:
            t->SetPosition(glm::vec3(glm::mix(from, to, e)));
            break;
        case TweenKind::LocalRotate:
            t->SetLocalRotation(glm::slerp(ToQuat(from), ToQuat(to), e));
            break;
        case TweenKind::Rotate:
            t->SetRotation(glm::normalize(glm::slerp(ToQuat(from), ToQuat(to), e)));
            break;
        case TweenKind::LocalRotateEuler:
            t->SetLocalEulerAngles(glm::vec3(glm::mix(from, to, e)));
            break;
        case TweenKind::LocalScale:
            t->SetLocalScale(glm::vec3(glm::mix(from, to, e)));
            break;
        case TweenKind::ShakeScale:
            t->SetLocalScale(glm::vec3(r.from) + ShakeOffset(r, linear));
            break;
        case TweenKind::ShakePosition:
            t->SetLocalPosition(glm::vec3(r.from) + ShakeOffset(r, linear));
            break;
        default:
            break;
    }
}

void TweenEngine::Impl::Goto(uint32_t index, double time) {
    TweenRecord& r = Get(index);
    r.time = time;
    if (time < static_cast<double>(r.delay)) return;
    if (!r.started) {
        Start(index, r);
        if (!r.alive) return;
    }
    const double played = time - static_cast<double>(r.delay);
    const double d = r.duration;
    bool finished = false;
    int loop = 0;
    double local = 0.0;
    if (d <= 0.0) {
        finished = true;
        loop = r.loops > 0 ? r.loops - 1 : 0;
        local = 1.0;
    } else if (r.loops > 0 && played >= d * r.loops) {
        finished = true;
        loop = r.loops - 1;
        local = 1.0;
    } else if (played >= r.loopStart && played < r.loopStart + d) {
        // Still in the loop of the last step: no division needed.
        loop = r.loop;
        local = std::min(1.0, (played - r.loopStart) * r.invDuration);
    } else if (played >= r.loopStart + d && played < r.loopStart + 2.0 * d &&
               r.loop < std::numeric_limits<int>::max()) {
        loop = ++r.loop;
        r.loopStart += d;
        local = std::min(1.0, (played - r.loopStart) * r.invDuration);
    } else {
        const double whole = std::floor(played / d);
        loop = whole >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                        : static_cast<int>(whole);
        r.loop = loop;
        r.loopStart = static_cast<double>(loop) * d;
        local = std::clamp((played - r.loopStart) / d, 0.0, 1.0);
    }
    const bool backwards = r.loopType == LoopType::Yoyo && (loop % 2) == 1;
    const float linear = static_cast<float>(backwards ? 1.0 - local : local);
    if (r.kind == TweenKind::Sequence) {
        GotoSequence(index, r, linear * d, loop, finished);
    } else {
        float eased;
        if (r.hasCurve) {
            eased = r.curve.Evaluate(linear * r.curve.LastTime());
        } else {
            eased = EaseValue(r.ease, linear);
        }
        Apply(index, r, eased, loop, linear);
    }
    if (!r.alive) return;
    if (r.hasOnUpdate && r.onUpdate) {
        r.onUpdate();
        if (!r.alive) return;
    }
    if (!finished) {
        r.completeFired = false;
        return;
    }
    if (r.inSequence) {
        // Driven by a sequence, which may rewind it: report completion once per pass.
        if (!r.completeFired && r.onComplete) {
            r.completeFired = true;
            r.onComplete();
        }
        r.completeFired = true;
        return;
    }
    End(index, true, false);
}

void TweenEngine::Impl::RewindChildren(TweenRecord& r) {
    for (size_t i = r.items.size(); i-- > 0;) {
        const uint32_t child = r.items[i].child;
        if (child == 0) continue;
        TweenRecord& c = Get(child);
        if (!c.alive || !c.started) continue;
        Goto(child, c.delay);
        c.completeFired = false;
    }
}

void TweenEngine::Impl::GotoSequence(uint32_t index, TweenRecord& r, double local, int loop,
                                     bool finished) {
    if (loop != r.sequenceLoop) {
        r.sequenceLoop = loop;
        if (r.loopType != LoopType::Yoyo) {
            // A new pass: finish the old one, then rewind.
            const double end = r.duration;
            const double previous = r.sequenceLocal;
            for (size_t i = 0; i < r.items.size() && r.alive; ++i) {
                SequenceItem& item = r.items[i];
                if (item.child == 0) {
                    if (item.at > previous && item.at <= end && item.callback) item.callback();
                } else if (Get(item.child).alive) {
                    Goto(item.child, std::min(end - item.at, TotalTime(Get(item.child))));
                }
            }
            if (!r.alive) return;
            RewindChildren(r);
            r.sequenceLocal = -1.0;
        }
    }
    const double previous = r.sequenceLocal;
    const bool forward = local >= previous;
    for (size_t i = 0; i < r.items.size(); ++i) {
        SequenceItem& item = r.items[i];
        if (item.child == 0) {
            if (forward && item.at > previous && item.at <= local && item.callback) {
                const std::function<void()>& call = item.callback;
                call();
                if (!r.alive) return;
            }
            continue;
        }
        TweenRecord& c = Get(item.child);
        if (!c.alive) continue;
        const double childTime = local - item.at;
        if (childTime < 0.0) {
            if (c.started) Goto(item.child, c.delay);
            continue;
        }
        Goto(item.child, std::min(childTime, TotalTime(c)));
        if (!r.alive) return;
    }
    r.sequenceLocal = local;
    (void)finished;
    (void)index;
}

void TweenEngine::Impl::End(uint32_t index, bool completed, bool silent) {
    TweenRecord& r = Get(index);
    if (!r.alive) return;
    r.alive = false;
    r.fast = false;
    ++r.generation;
    needsCompact = true;
    if (!r.inSequence && aliveCount > 0) --aliveCount;
    for (const SequenceItem& item : r.items) {
        if (item.child == 0) continue;
        TweenRecord& c = Get(item.child);
        if (c.alive) {
            c.alive = false;
            c.fast = false;
            ++c.generation;
        }
    }
    if (silent) return;
    if (completed) CallOnce(r.onComplete);
    CallOnce(r.onKill);
}

void TweenEngine::Impl::Kill(uint32_t index, bool complete) {
    TweenRecord& r = Get(index);
    if (!r.alive) return;
    if (!complete) {
        End(index, false, false);
        return;
    }
    if (r.loops < 0) {
        // An endless tween completes at the end of the pass it is in.
        const double d = r.duration;
        const double played = std::max(0.0, r.time - r.delay);
        r.loops = d > 0.0 ? static_cast<int>(std::floor(played / d)) + 1 : 1;
    }
    if (r.inSequence) {
        // Inside a sequence: jump to its end, then stop taking part.
        Goto(index, TotalTime(r));
        if (r.alive) End(index, false, false);
        return;
    }
    Goto(index, TotalTime(r));
    if (r.alive) End(index, true, false);
}

bool TweenEngine::Impl::MatchesTarget(const TweenRecord& r, ObjectId target,
                                      const void* pointer) const {
    if (target.index != 0 && (r.target == target || r.subject == target)) return true;
    return pointer != nullptr && r.targetPointer == pointer;
}

int TweenEngine::Impl::KillChildren(uint32_t index, ObjectId target, const void* pointer,
                                    bool complete) {
    int killed = 0;
    TweenRecord& r = Get(index);
    for (size_t i = 0; i < r.items.size(); ++i) {
        const uint32_t child = r.items[i].child;
        if (child == 0 || !Get(child).alive) continue;
        if (MatchesTarget(Get(child), target, pointer)) {
            Kill(child, complete);
            ++killed;
        } else if (Get(child).kind == TweenKind::Sequence) {
            killed += KillChildren(child, target, pointer, complete);
        }
    }
    return killed;
}

bool TweenEngine::Impl::Candidates(ObjectId target, const void* pointer) {
    killScratch.clear();
    auto collect = [&](uint32_t head) {
        for (uint32_t node = head; node != 0; node = links[node].next) {
            const uint32_t index = node >> 2;
            const TweenRecord& r = Get(index);
            if (r.alive && MatchesTarget(r, target, pointer))
                killScratch.push_back({r.order, index, r.generation});
        }
    };
    if (target.index != 0 && target.index < objectHeads.size()) collect(objectHeads[target.index]);
    if (pointer != nullptr) collect(pointerTargets.Head(PointerKey(pointer)));
    // A tween filed under two of the keys (a transform tween's target and subject) once.
    std::sort(killScratch.begin(), killScratch.end(),
              [](const TargetCandidate& a, const TargetCandidate& b) { return a.order < b.order; });
    killScratch.erase(std::unique(killScratch.begin(), killScratch.end(),
                                  [](const TargetCandidate& a, const TargetCandidate& b) {
                                      return a.order == b.order;
                                  }),
                      killScratch.end());
    return std::ranges::none_of(
        killScratch, [this](const TargetCandidate& c) { return Get(c.index).inSequence; });
}

int TweenEngine::Impl::KillTarget(ObjectId target, const void* pointer, bool complete) {
    if (target.index == 0 && pointer == nullptr) return 0;
    // Inside a sequence the walk decides who is killed (the sequence or its part) and in which
    // order; that is rare enough to pay for walking every tween.
    if (!Candidates(target, pointer)) return KillTargetByWalk(target, pointer, complete);
    // A callback below may kill by target again: it gets a buffer of its own.
    std::vector<TargetCandidate> mine;
    mine.swap(killScratch);
    int killed = 0;
    for (const TargetCandidate& c : mine) {
        // Callbacks of earlier kills may have ended or retargeted it; tweens they started are
        // not among the candidates.
        TweenRecord& r = Get(c.index);
        if (!r.alive || r.generation != c.generation || r.inSequence ||
            !MatchesTarget(r, target, pointer)) {
            continue;
        }
        Kill(c.index, complete);
        ++killed;
    }
    mine.clear();
    if (mine.capacity() > killScratch.capacity()) killScratch.swap(mine);
    return killed;
}

int TweenEngine::Impl::KillTargetByWalk(ObjectId target, const void* pointer, bool complete) {
    int killed = 0;
    const size_t n = active.size();  // callbacks may start tweens; those are not looked at
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = active[i];
        TweenRecord& r = Get(index);
        if (!r.alive || r.inSequence) continue;
        if (MatchesTarget(r, target, pointer)) {
            Kill(index, complete);
            ++killed;
        } else if (r.kind == TweenKind::Sequence) {
            killed += KillChildren(index, target, pointer, complete);
        }
    }
    return killed;
}

bool TweenEngine::Impl::HasTarget(ObjectId target, const void* pointer) {
    if (target.index == 0 && pointer == nullptr) return false;
    auto any = [&](uint32_t head) {
        for (uint32_t node = head; node != 0; node = links[node].next) {
            const TweenRecord& r = Get(node >> 2);
            if (!r.alive || !MatchesTarget(r, target, pointer)) continue;
            if (!r.inSequence) return true;
            // One level into a sequence: a part of a running top-level sequence.
            if (r.parent != 0 && Get(r.parent).alive && !Get(r.parent).inSequence) return true;
        }
        return false;
    };
    return (target.index != 0 && target.index < objectHeads.size() &&
            any(objectHeads[target.index])) ||
           (pointer != nullptr && any(pointerTargets.Head(PointerKey(pointer))));
}

int TweenEngine::Impl::KillAll(bool complete) {
    int killed = 0;
    const size_t n = active.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = active[i];
        const TweenRecord& r = Get(index);
        if (!r.alive || r.inSequence) continue;
        Kill(index, complete);
        ++killed;
    }
    return killed;
}

void TweenEngine::Impl::SequenceAdd(uint32_t sequence, float at, uint32_t child,
                                    std::function<void()> callback, bool isJoin) {
    TweenRecord& s = Get(sequence);
    if (isJoin) at = s.lastItemStart;
    at = std::max(0.0f, at);
    float length = 0.0f;
    if (child != 0) {
        TweenRecord& c = Get(child);
        c.inSequence = true;
        needsCompact = true;
        c.parent = sequence;
        c.paused = false;
        if (aliveCount > 0) --aliveCount;
        length = static_cast<float>(TotalTime(c));
        s.lastItemStart = at;
    }
    SequenceItem item;
    item.at = at;
    item.child = child;
    item.callback = std::move(callback);
    auto pos = std::upper_bound(s.items.begin(), s.items.end(), at,
                                [](float t, const SequenceItem& i) { return t < i.at; });
    s.items.insert(pos, std::move(item));
    s.duration = std::max(s.duration, at + length);
}

void TweenEngine::Impl::SequencePrepend(uint32_t sequence, float seconds) {
    TweenRecord& s = Get(sequence);
    if (!(seconds > 0.0f)) return;
    for (SequenceItem& item : s.items) item.at += seconds;
    s.lastItemStart += seconds;
    s.duration += seconds;
}

TweenEngine::TweenEngine() : _impl(std::make_unique<Impl>()) {}

TweenEngine::~TweenEngine() {
    if (gInstalled == this) gInstalled = nullptr;
}

void TweenEngine::Update(float gameDt, float realDt) { _impl->Update(gameDt, realDt); }
size_t TweenEngine::ActiveCount() const { return _impl->aliveCount; }
int TweenEngine::KillAll(bool complete) { return _impl->KillAll(complete); }
void TweenEngine::Reserve(size_t records) { _impl->Reserve(records); }
Ease TweenEngine::DefaultEase() const { return _impl->defaultEase; }
void TweenEngine::SetDefaultEase(Ease ease) { _impl->defaultEase = ease; }

TweenEngine* TweensInForce() { return gInstalled; }

TweenEngine& Tweens() {
    GAME_ASSERT(gInstalled,
                "a tween was made with no tween engine in force (an engine::Engine installs one; "
                "a test wires its own with SetTweens)");
    return *gInstalled;
}

TweenEngine* SetTweens(TweenEngine* engine) {
    TweenEngine* previous = gInstalled;
    gInstalled = engine;
    return previous;
}

}  // namespace engine
