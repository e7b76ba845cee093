#pragma once
// VirtualCamera: one shot the camera brain can show: where to stand (its own transform, or a
// follow target plus an offset), where to look (its own rotation, or a look-at target) and the
// lens. The brain shows the active one of highest priority and writes the computed placement
// back to this object's transform. A CameraNoise on the same object shakes it.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class CameraNoise;
class Transform;

struct LensSettings {
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float orthographicSize = 5.0f;
};

struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    LensSettings lens;
};

class VirtualCamera : public Component {
public:
    VirtualCamera();
    ~VirtualCamera() override;

    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    // World-space offset from the follow target; in the target's own frame when set.
    glm::vec3 followOffset{0.0f, 0.0f, -10.0f};
    bool followOffsetInTargetSpace = false;
    // Added to the look-at target's position.
    glm::vec3 lookAtOffset{0.0f};
    LensSettings lens;

    // Placement without noise, from the targets as they stand now; writes it to the transform
    // when the camera has targets.
    CameraState UpdateState();
    CameraNoise* noise() const;

    void OnEnable() override;
    void OnDisable() override;

    // Enabled virtual cameras on active objects, in the order they were last enabled.
    static const std::vector<VirtualCamera*>& Live();
    // Bumped each time this camera is enabled, to break priority ties (the later one wins).
    uint64_t activationSerial() const { return _activationSerial; }

private:
    void Leave();

    uint64_t _activationSerial = 0;
    std::vector<VirtualCamera*>* _liveIn = nullptr;  // the live list of the world it is enabled in
};

}  // namespace engine
