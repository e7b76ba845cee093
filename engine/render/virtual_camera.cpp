/*
 * Works out where a virtual camera stands and looks, and keeps the list of enabled ones. Enabling
 * appends a camera and stamps it with a rising serial; disabling or destroying removes it.
 * UpdateState starts from the camera's own transform and lets the follow and look-at targets
 * override it.
 */
#include "engine/render/virtual_camera.h"

#include <algorithm>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera_noise.h"

namespace engine {
namespace {
std::vector<VirtualCamera*>& LiveList() {
    static std::vector<VirtualCamera*> live;
    return live;
}
uint64_t gActivations = 0;
}  // namespace

VirtualCamera::VirtualCamera() = default;
VirtualCamera::~VirtualCamera() { std::erase(LiveList(), this); }

const std::vector<VirtualCamera*>& VirtualCamera::Live() { return LiveList(); }

void VirtualCamera::OnEnable() {
    // Removed first, so a camera appears once and re-enabling moves it to the back.
    std::erase(LiveList(), this);
    LiveList().push_back(this);
    _activationSerial = ++gActivations;
}

void VirtualCamera::OnDisable() { std::erase(LiveList(), this); }

CameraNoise* VirtualCamera::noise() const { return GetComponent<CameraNoise>(); }

CameraState VirtualCamera::UpdateState() {
    CameraState s;
    s.lens = lens;
    Transform& own = transform();
    s.position = own.position();
    s.rotation = own.rotation();
    if (Transform* target = follow.Get()) {
        s.position = target->position() +
                     (followOffsetInTargetSpace ? target->rotation() * followOffset : followOffset);
        own.SetPosition(s.position);
    }
    if (Transform* target = lookAt.Get()) {
        const glm::vec3 dir = target->position() + lookAtOffset - s.position;
        // Measured from the followed position; a target at that very spot gives no direction, so
        // the rotation stays.
        if (glm::dot(dir, dir) > 1e-12f) {
            s.rotation = glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
            own.SetRotation(s.rotation);
        }
    }
    return s;
}

}  // namespace engine
