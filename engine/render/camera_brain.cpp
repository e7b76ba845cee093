/*
 * Each update picks a live virtual camera, gets its target state, blends or cuts to it, adds noise
 * and writes the result to this object's transform and Camera. The clean pose is kept in _base and
 * the shown pose in _state, so shake never feeds back into a blend.
 */
#include "engine/render/camera_brain.h"

#include <algorithm>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/camera_noise.h"
#include "engine/render/quality_settings.h"

namespace engine {
namespace {
// Flat at both ends, so blends start and stop gently: 0.25 gives 0.0625 * 2.5 = 0.156. Expects p
// within 0..1.
float EaseInOut(float p) { return p * p * (3.0f - 2.0f * p); }

CameraState Mix(const CameraState& a, const CameraState& b, float w) {
    CameraState s;
    s.position = glm::mix(a.position, b.position, w);
    s.rotation = glm::slerp(a.rotation, b.rotation, w);
    s.lens.fieldOfView = glm::mix(a.lens.fieldOfView, b.lens.fieldOfView, w);
    s.lens.nearClipPlane = glm::mix(a.lens.nearClipPlane, b.lens.nearClipPlane, w);
    s.lens.farClipPlane = glm::mix(a.lens.farClipPlane, b.lens.farClipPlane, w);
    s.lens.orthographicSize = glm::mix(a.lens.orthographicSize, b.lens.orthographicSize, w);
    return s;
}
}  // namespace

Camera* CameraBrain::outputCamera() const { return GetComponent<Camera>(); }

// Linear in time, before easing.
float CameraBrain::blendProgress() const {
    if (!_blending || _blendDuration <= 0.0f) return 1.0f;
    return std::min(_blendTime / _blendDuration, 1.0f);
}

VirtualCamera* CameraBrain::ChooseCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : VirtualCamera::Live()) {
        if (!v->isActiveAndEnabled()) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationSerial() > best->activationSerial())) {
            best = v;
        }
    }
    return best;
}

void CameraBrain::LateUpdate() {
    ManualUpdate(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void CameraBrain::ManualUpdate(float dt) {
    // Written as a negated test so that NaN becomes 0 as well as negative steps.
    if (!(dt >= 0.0f)) dt = 0.0f;
    VirtualCamera* live = ChooseCamera();
    // With no candidate the last picture stays, and _active is kept, so the same camera coming
    // back resumes without a new blend.
    if (!live) return;
    const CameraState target = live->UpdateState();
    if (live != _active.Get()) {
        // The very first camera cuts, since nothing has been shown to blend from.
        if (_hasState && defaultBlendTime > 0.0f) {
            // Blend from what was shown, even from the middle of another blend.
            _blendFrom = _base;
            _blending = true;
            _blendTime = 0.0f;
            _blendDuration = defaultBlendTime;
        } else {
            _blending = false;
        }
        _active = live;
    }
    if (_blending) {
        _blendTime += dt;
        const float p = std::min(_blendTime / _blendDuration, 1.0f);
        // The start is frozen but the target is fresh each frame, so the blend lands on a moving
        // camera without a jump.
        _base = Mix(_blendFrom, target, EaseInOut(p));
        if (p >= 1.0f) _blending = false;
    } else {
        _base = target;
    }
    _hasState = true;
    _state = _base;
    if (CameraNoise* n = live->noise(); n && n->isActiveAndEnabled()) {
        n->Advance(dt);
        // The offset is along the camera's own axes and uses the rotation before shake, so this
        // must precede the next line.
        _state.position += _state.rotation * n->PositionOffset();
        _state.rotation = glm::normalize(_state.rotation * n->RotationOffset());
    }
    Apply(_state);
}

void CameraBrain::Apply(const CameraState& s) {
    transform().SetPosition(s.position);
    transform().SetRotation(s.rotation);
    if (Camera* cam = outputCamera()) {
        cam->fieldOfView = s.lens.fieldOfView;
        cam->nearClipPlane = s.lens.nearClipPlane;
        // An override above 0 is used in place of the lens's far plane.
        cam->farClipPlane = QualitySettings::farClipOverride() > 0.0f
                                ? QualitySettings::farClipOverride()
                                : s.lens.farClipPlane;
        cam->orthographicSize = s.lens.orthographicSize;
    }
}

}  // namespace engine
