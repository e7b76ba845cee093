/*
 * Keeps each world's list of enabled cameras and computes a camera's placement from its targets.
 * OnEnable joins the list of the object's world and OnDisable or destruction leaves it, with
 * `_liveIn` remembering which list to leave.
 */
#include "engine/render/virtual_camera.h"

#include <algorithm>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera_noise.h"

namespace engine {
namespace {
// One world's live cameras and the count of activations that orders them.
struct LiveCameras {
    std::vector<VirtualCamera*> live;
    uint64_t activations = 0;
};
const std::vector<VirtualCamera*> kNoCameras;
}  // namespace

VirtualCamera::VirtualCamera() = default;
VirtualCamera::~VirtualCamera() { Leave(); }

const std::vector<VirtualCamera*>& VirtualCamera::Live() {
    World* w = World::Current();
    return w ? w->State<LiveCameras>().live : kNoCameras;
}

void VirtualCamera::OnEnable() {
    // Leaving first prevents a duplicate entry and moves a re-enabled camera to the back.
    Leave();
    LiveCameras& cameras = gameObject().scene().world().State<LiveCameras>();
    cameras.live.push_back(this);
    _liveIn = &cameras.live;
    // Counting starts at 1 in each world, so 0 means never enabled.
    _activationSerial = ++cameras.activations;
}

void VirtualCamera::OnDisable() { Leave(); }

void VirtualCamera::Leave() {
    if (_liveIn) std::erase(*_liveIn, this);
    _liveIn = nullptr;
}

CameraNoise* VirtualCamera::noise() const { return GetComponent<CameraNoise>(); }

CameraState VirtualCamera::UpdateState() {
    CameraState s;
    s.lens = lens;
    Transform& own = transform();
    s.position = own.position();
    s.rotation = own.rotation();
    if (Transform* target = follow.Get()) {
        // With the offset in target space, (0, 0, -10) behind a target turned 180 degrees about Y
        // becomes (0, 0, 10).
        s.position = target->position() +
                     (followOffsetInTargetSpace ? target->rotation() * followOffset : followOffset);
        own.SetPosition(s.position);
    }
    if (Transform* target = lookAt.Get()) {
        // Uses the position after following, so the follow step has to come first.
        const glm::vec3 dir = target->position() + lookAtOffset - s.position;
        // A target within about 1e-6 units gives no usable direction, and normalizing it could
        // yield NaN; the current rotation is kept.
        if (glm::dot(dir, dir) > 1e-12f) {
            s.rotation = glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
            own.SetRotation(s.rotation);
        }
    }
    return s;
}

}  // namespace engine
