/*
 * Works out where transforms stand in the world by composing local placements from the root down.
 * A frame carries the linear matrix that children need; a pose leaves it out. FrameCache shares
 * frames between lookups until Reset, which must follow transform changes, since stored frames are
 * returned unchecked.
 */
#include "engine/physics/world_frame.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/transform.h"

namespace engine {
namespace {

glm::mat3 LocalLinear(const Transform& t) {
    glm::mat3 m = glm::mat3_cast(t.localRotation());
    const glm::vec3 s = t.localScale();
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    return m;
}

WorldFrame LocalFrame(const Transform& t) {
    return {LocalLinear(t), t.localPosition(), t.localRotation(), t.localScale()};
}

// The same arithmetic as PoseUnder, so a frame and a pose worked out from it agree exactly.
WorldFrame Compose(const WorldFrame& parent, const Transform& t) {
    // Scales multiply per axis, ignoring rotation: under a parent scaled (2, 1, 1), a child turned
    // 90 degrees about z gets x scale 2, though its x axis keeps length 1 in the matrix.
    return {parent.linear * LocalLinear(t), parent.position + parent.linear * t.localPosition(),
            parent.rotation * t.localRotation(), parent.scale * t.localScale()};
}

}  // namespace

WorldFrame ComputeWorldFrame(const Transform& transform) {
    const Transform* parent = transform.parent();
    return parent ? Compose(ComputeWorldFrame(*parent), transform) : LocalFrame(transform);
}

WorldPose PoseUnder(const WorldFrame& parent, const Transform& t) {
    return {parent.position + parent.linear * t.localPosition(),
            parent.rotation * t.localRotation(), parent.scale * t.localScale()};
}

WorldPose ComputeWorldPose(const Transform& transform) {
    const Transform* parent = transform.parent();
    if (!parent)
        return {transform.localPosition(), transform.localRotation(), transform.localScale()};
    return PoseUnder(ComputeWorldFrame(*parent), transform);
}

void FrameCache::Reset() {
    // A new stamp outdates the slots without touching them; after a wrap, old stamps could match
    // again, so they are wiped.
    if (++_stamp == 0) {
        for (Slot& s : _slots) s = Slot{};
        _stamp = 1;
    }
}

WorldFrame FrameCache::Of(const Transform& transform) {
    const auto bits = reinterpret_cast<uintptr_t>(&transform);
    // The product's top eight bits pick the slot; transforms sharing one overwrite each other,
    // costing only recomputation.
    Slot& slot = _slots[((bits >> 4) * 0x9E3779B97F4A7C15ull >> 56) & (kSlots - 1)];
    if (slot.key == &transform && slot.stamp == _stamp) return slot.frame;
    const Transform* parent = transform.parent();
    // Worked out before the slot is written: the parent may share the slot.
    const WorldFrame frame = parent ? Compose(Of(*parent), transform) : LocalFrame(transform);
    slot.key = &transform;
    slot.stamp = _stamp;
    slot.frame = frame;
    return frame;
}

// Caches the ancestors' frames, not the object's own.
WorldPose FrameCache::PoseOf(const Transform& transform) {
    const Transform* parent = transform.parent();
    if (!parent)
        return {transform.localPosition(), transform.localRotation(), transform.localScale()};
    return PoseUnder(Of(*parent), transform);
}

}  // namespace engine
