// Sequences: their items (children and callbacks at a time), and a sequence moved to a time,
// which moves its children and fires the callbacks it passes.
#include <algorithm>

#include "engine/tween/tween_engine_impl.h"

namespace engine {

// Puts live, started children back to their first frame. Items are sorted by start time and walked
// from last to first, so where two children drive the same value, the earlier one writes last and
// its start value stays.
void TweenEngine::Impl::RewindChildren(TweenRecord& r) {
    for (size_t i = r.items.size(); i-- > 0;) {
        const uint32_t child = r.items[i].child;
        if (child == 0) continue;
        TweenRecord& c = Get(child);
        if (!c.alive || !c.started) continue;
        Goto(child, c.delay);
        // A child of zero duration finishes again in the Goto above, which sets the flag. Clearing
        // it lets the next pass report completion.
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
                    // Fires what the old pass had left: with duration 2, last time 1.8 and a
                    // callback at 1.9, a step into the next loop would otherwise miss it.
                    if (item.at > previous && item.at <= end && item.callback) item.callback();
                } else if (Get(item.child).alive) {
                    Goto(item.child, std::min(end - item.at, TotalTime(Get(item.child))));
                }
            }
            if (!r.alive) return;
            RewindChildren(r);
            // Below any item time, so a callback at 0 passes the `item.at > previous` test again.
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
            // The child has run but time is now before it, as on a yoyo's way back. Its delay is
            // the earliest time at which Goto applies a value, so it rests at its start.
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

void TweenEngine::Impl::SequenceAdd(uint32_t sequence, float at, uint32_t child,
                                    std::function<void()> callback, bool isJoin) {
    TweenRecord& s = Get(sequence);
    if (isJoin) at = s.lastItemStart;
    // With 0 as the first argument, std::max turns NaN into 0 as well as negative times.
    at = std::max(0.0f, at);
    float length = 0.0f;
    if (child != 0) {
        TweenRecord& c = Get(child);
        // From here the sequence drives the child: Update skips it, Compact drops it from the
        // active list, and End no longer lowers aliveCount for it, so that happens below.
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
    // Goes behind items with the same time, so equal times keep the order in which they were
    // added.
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

}  // namespace engine
