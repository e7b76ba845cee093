// Stepping tweens through time: the frame's update with its short path for plain moves and
// timers, a jump to any time, and the ends (completion, kill) with their callbacks.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/tween_engine_impl.h"

namespace engine {
namespace {

float SafeDelta(float dt) { return dt > 0.0f ? dt : 0.0f; }  // negative and NaN steps count 0

// Moved out first: the callback may start tweens that reuse nothing of this record, but it must
// not run twice.
void CallOnce(std::function<void()>& slot) {
    if (!slot) return;
    std::function<void()> call = std::move(slot);
    slot = nullptr;
    call();
}

}  // namespace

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
    r->waiting = false;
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
        if (r.waiting) {
            // A delayed call has nothing to apply until its time comes.
            const double time = r.time + (r.realTime ? realDt : gameDt);
            if (time - r.delay - r.loopStart < r.duration) {
                r.time = time;
            } else {
                Goto(index, time);
            }
            continue;
        }
        if (!r.alive || r.inSequence || r.paused) continue;
        Goto(index, r.time + (r.realTime ? realDt : gameDt));
    }
    updating = false;
    Compact();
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

void TweenEngine::Impl::End(uint32_t index, bool completed, bool silent) {
    TweenRecord& r = Get(index);
    if (!r.alive) return;
    r.alive = false;
    r.fast = false;
    r.waiting = false;
    ++r.generation;
    needsCompact = true;
    if (!r.inSequence && aliveCount > 0) --aliveCount;
    for (const SequenceItem& item : r.items) {
        if (item.child == 0) continue;
        TweenRecord& c = Get(item.child);
        if (c.alive) {
            c.alive = false;
            c.fast = false;
            c.waiting = false;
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

}  // namespace engine
