// The tweens of one target: every tween is filed under its target object, its subject and its
// target pointer, so that killing or asking about one target costs that target's tweens only.
#include <algorithm>

#include "engine/tween/tween_engine_impl.h"

namespace engine {
namespace {

uint64_t PointerKey(const void* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); }

// Mixes the high bits into the low ones. The table keeps only the low bits of the hash, and
// aligned pointers differ little there.
size_t HashKey(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ull;
    k ^= k >> 33;
    return static_cast<size_t>(k);
}

}  // namespace

// Linear probing: walks from the key's home slot to the key itself or to the first empty slot,
// where it would be inserted. A head of 0 marks a slot as empty. The table must not be empty, and
// needs one free slot for the loop to end; growing at half load ensures that.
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
    // Sizes are 256 and its doublings, so `size - 1` works as a bit mask. A new mask changes the
    // home slots, which is why the entries are placed again one by one.
    _slots.assign(old.empty() ? 256 : old.size() * 2, Slot{});
    for (const Slot& s : old) {
        if (s.head != 0) _slots[Find(s.key)] = s;
    }
}

// Makes `head` the first node of the key's list and returns the former first node, or 0, for the
// caller to link behind it.
uint32_t TargetIndex::PushHead(uint64_t key, uint32_t head) {
    // Keeps the table at most half full: with 256 slots, the 129th key doubles it. This comes
    // before Find, since growing would leave the slot reference dangling.
    if ((_used + 1) * 2 > _slots.size()) Grow();
    Slot& slot = _slots[Find(key)];
    const uint32_t old = slot.head;
    if (old == 0) ++_used;
    slot = Slot{key, head};
    return old;
}

// Replaces the first node of a key's list. A head of 0 removes the key, without leaving a marker
// in the table.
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
        // True if the entry's home lies after the hole and up to i, so a lookup for it never
        // crosses the hole. With hole 5 and i 7, home 6 stays, while home 5 moves into the hole
        // and slot 7 becomes the new hole. The second form covers a run that wraps around the
        // table's end.
        const bool between = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (between) continue;
        _slots[hole] = _slots[i];
        hole = i;
    }
    _slots[hole] = Slot{};
}

// The key is read from the record's present fields, so these must not change while the slot is
// linked. Objects are keyed by index alone, which is why the list walks still compare the whole id
// with MatchesTarget.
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
    // Record and slot in one number: record 5 in slot 2 is node 22, and 22 >> 2 gives 5 back. Node
    // 0 can mean "none" because record 0 is not used.
    const uint32_t node = index << 2 | static_cast<uint32_t>(slot);
    const uint64_t key = KeyOf(r, slot);
    uint32_t head;
    if (slot == 2) {
        head = pointerTargets.PushHead(key, node);
    } else {
        // Slots 0 and 1 share these lists, so one walk finds an object both as target and as
        // subject.
        const auto object = static_cast<size_t>(key);
        if (object >= objectHeads.size())
            objectHeads.resize(std::max(object + 1, objectHeads.size() * 2), 0);
        head = objectHeads[object];
        objectHeads[object] = node;
    }
    r.linked[slot] = true;
    // The new node goes to the front, so it has no previous node and the old head follows it.
    links[node] = {0, head};
    if (head != 0) links[head].prev = node;
}

void TweenEngine::Impl::Unlink(uint32_t index, int slot) {
    TweenRecord& r = Get(index);
    if (!r.linked[slot]) return;
    const NodeLink link = links[index << 2 | static_cast<uint32_t>(slot)];
    // Without a previous node this is the head of its list, so the head entry itself has to move
    // on to the next node. For a pointer, a next of 0 removes the key from the table.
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
    // A subject equal to the target is not filed a second time, as slot 0 already puts the tween
    // in that object's list.
    if (!(r.subject == subject) || subject == target) Unlink(index, 1);
    if (r.targetPointer != pointer) Unlink(index, 2);
    r.target = target;
    r.subject = subject;
    r.targetPointer = pointer;
    // Slots whose value did not change are still linked. Linking them again would overwrite their
    // node and break the list.
    if (!r.linked[0] && target.index != 0) Link(index, 0);
    if (!r.linked[1] && subject.index != 0 && !(subject == target)) Link(index, 1);
    if (!r.linked[2] && pointer != nullptr) Link(index, 2);
}

// Index 0 and a null pointer match nothing, so tweens without a target are not caught by an empty
// query.
bool TweenEngine::Impl::MatchesTarget(const TweenRecord& r, ObjectId target,
                                      const void* pointer) const {
    if (target.index != 0 && (r.target == target || r.subject == target)) return true;
    return pointer != nullptr && r.targetPointer == pointer;
}

// Kills the matching parts of a sequence that does not match itself, and looks into nested
// sequences in the same way. A nested sequence that matches is killed whole and counts as one.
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

// Fills killScratch with the live tweens that match, sorted by order number, and returns true if
// none of them is inside a sequence. On false the caller must walk the active list instead.
bool TweenEngine::Impl::Candidates(ObjectId target, const void* pointer) {
    killScratch.clear();
    auto collect = [&](uint32_t head) {
        for (uint32_t node = head; node != 0; node = links[node].next) {
            const uint32_t index = node >> 2;
            const TweenRecord& r = Get(index);
            // Ended tweens stay linked until Compact releases them, so the lists can hold dead
            // records.
            if (r.alive && MatchesTarget(r, target, pointer))
                killScratch.push_back({r.order, index, r.generation});
        }
    };
    if (target.index != 0 && target.index < objectHeads.size()) collect(objectHeads[target.index]);
    if (pointer != nullptr) collect(pointerTargets.Head(PointerKey(pointer)));
    // A tween filed under two of the keys (a transform tween's target and subject) once.
    std::sort(killScratch.begin(), killScratch.end(),
              [](const TargetCandidate& a, const TargetCandidate& b) { return a.order < b.order; });
    // Sorting has put double entries side by side: orders 7, 3, 7 become 3, 7, 7 and then 3, 7.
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
        // The generation tells a reused record from the tween that was collected.
        if (!r.alive || r.generation != c.generation || r.inSequence ||
            !MatchesTarget(r, target, pointer)) {
            continue;
        }
        Kill(c.index, complete);
        ++killed;
    }
    mine.clear();
    // Hands the larger buffer back for the next call, unless a nested kill has left one at least
    // as large.
    if (mine.capacity() > killScratch.capacity()) killScratch.swap(mine);
    return killed;
}

// Goes through top-level tweens in active order. A matching sequence is killed whole, and End
// takes its children with it; otherwise only its matching parts are killed.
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
    // An index past the end of objectHeads has had no tween filed under it, so there is no list to
    // walk.
    return (target.index != 0 && target.index < objectHeads.size() &&
            any(objectHeads[target.index])) ||
           (pointer != nullptr && any(pointerTargets.Head(PointerKey(pointer))));
}

}  // namespace engine
