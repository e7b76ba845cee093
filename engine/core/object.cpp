/*
 * Keeps the slot table behind Object and Ref: the constructor claims a slot, Resolve checks an id
 * against it, and the destructor retires the id and frees the slot for reuse.
 */
#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Slot 0 stays empty so that a zero id is null.
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}
std::vector<uint32_t>& FreeList() {
    static std::vector<uint32_t> free;
    return free;
}
size_t gLive = 0;
}  // namespace

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = this;
    _id = {index, slots[index].generation};
    ++gLive;
}

Object::~Object() {
    auto& slot = Slots()[_id.index];
    slot.object = nullptr;
    // Bumped so that ids already handed out stop matching: a Ref holding {3, 1} reads as null once
    // slot 3 is at generation 2, even after a new object takes that slot.
    ++slot.generation;
    FreeList().push_back(_id.index);
    --gLive;
}

Object* Object::Resolve(ObjectId id) {
    if (id.index == 0) return nullptr;
    const auto& slots = Slots();
    if (id.index >= slots.size()) return nullptr;
    const Slot& slot = slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() { return gLive; }

}  // namespace engine
