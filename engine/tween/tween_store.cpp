// The store of tween records: pooled in chunks so that a record never moves, handed out from
// the free list first, and the list of live top-level tweens compacted after a frame in which
// some ended.
#include "engine/core/random.h"
#include "engine/tween/tween_engine_impl.h"

namespace engine {

// Makes room for a total of `records` tweens, not for that many more. The extra one is index 0,
// which stands for "no tween" and is refused by Find.
void TweenEngine::Impl::Reserve(size_t records) {
    while (static_cast<size_t>(chunks.size()) * kChunkSize < records + 1) {
        chunks.push_back(std::make_unique<TweenRecord[]>(kChunkSize));
        // Four link nodes per record, because a node number is the record index shifted left by
        // two plus the slot. The array must grow with the chunks, or Link would write past its
        // end.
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
    // End and Release raise the generation, so a handle to an ended tween fails here even after
    // its record is reused.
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
    r.waiting = false;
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

// Returns a record and, recursively, the children of a sequence to the free list. The `free` flag
// keeps an index from being pushed twice, which would hand one record to two tweens.
void TweenEngine::Impl::Release(uint32_t index) {
    TweenRecord& r = Get(index);
    if (r.free) return;
    for (const SequenceItem& item : r.items) {
        if (item.child != 0) Release(item.child);
    }
    r.items.clear();
    // Must come before the record is reused: Unlink finds the list through the target fields, and
    // Allocate resets those.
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

// Rebuilds the active list in its old order. It releases records, so it must not run while the
// list is being walked; Update calls it after its loop.
void TweenEngine::Impl::Compact() {
    if (!needsCompact) return;
    needsCompact = false;
    scratch.clear();
    for (uint32_t index : active) {
        TweenRecord& r = Get(index);
        if (r.free) continue;  // released with its sequence already
        // Only leaves the list. The record stays in use until its sequence is released.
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
    // Swapping keeps both buffers, so later frames can reuse their capacity.
    active.swap(scratch);
}

}  // namespace engine
