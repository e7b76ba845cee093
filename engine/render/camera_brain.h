#pragma once
// CameraBrain: sits on the real Camera and shows the live virtual camera of highest priority
// (ties: the one enabled last). When that changes it blends position, rotation and lens from what
// it showed to the new camera over defaultBlendTime with ease-in-out, or cuts when the time is 0.
// The live camera's noise is added on top. Runs in LateUpdate, after targets have moved.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/virtual_camera.h"

namespace engine {

class Camera;

class CameraBrain : public Component {
public:
    float defaultBlendTime = 2.0f;
    bool ignoreTimeScale = false;

    void LateUpdate() override;
    // The same work as a frame's LateUpdate, with an explicit time step (tests, tools).
    void ManualUpdate(float dt);

    Camera* outputCamera() const;
    VirtualCamera* activeVirtualCamera() const { return _active.Get(); }
    bool isBlending() const { return _blending; }
    // 0..1 progress of the blend in force (1 when not blending).
    float blendProgress() const;
    // What the brain showed last, noise included.
    const CameraState& state() const { return _state; }

private:
    VirtualCamera* ChooseCamera() const;
    void Apply(const CameraState& s);

    Ref<VirtualCamera> _active;
    CameraState _base;  // without noise
    CameraState _state;
    CameraState _blendFrom;
    bool _hasState = false;
    bool _blending = false;
    float _blendTime = 0.0f;
    float _blendDuration = 0.0f;
};

}  // namespace engine
