/*
 * Switches cameras through two priority values and remembers the current choice in
 * activeCameraType, which the next switch needs to know whom to lower. The GameplayStarted event
 * drives the change to the game camera. A shake raises the noise gain and leaves a delayed call to
 * lower it, with _isShaking turning away further requests until then.
 */
#include "levels/camera_controller.h"

#include "core/event_manager.h"
#include "engine/core/transform.h"

void CameraController::Awake() {
    if (!gameCameraNoise && gameCamera) gameCameraNoise = gameCamera->noise();
}

void CameraController::Start() {
    // Lives as long as the game; kept until the controller itself goes.
    Game::EventManager::GameplayStarted.Subscribe(this, &CameraController::ActivateGameCamera);
    _subscribed = true;
}

void CameraController::OnDestroy() {
    if (_subscribed)
        Game::EventManager::GameplayStarted.Unsubscribe(this,
                                                        &CameraController::ActivateGameCamera);
    _shakeTween.Kill();
}

void CameraController::ActivateCamera(CameraType cameraType, float blendTime) {
    // Lowering comes before raising so that activating the current camera again works: it goes 10,
    // 9, 10. The other way round it would end at 9.
    if (engine::VirtualCamera* previous = GetCamera(activeCameraType)) {
        previous->priority = deActiveCameraPriority;
    }
    activeCameraType = cameraType;
    // Only exactly -1 picks the default; 0 is passed on as a blend of no length.
    if (blendTime == -1.0f) blendTime = defaultBlendTime;
    if (brain) brain->defaultBlendTime = blendTime;
    if (engine::VirtualCamera* next = GetCamera(cameraType)) next->priority = activeCameraPriority;
}

void CameraController::SetCameraTargets(engine::Transform* target) const {
    for (engine::VirtualCamera* camera : {gameCamera.Get(), startCamera.Get()}) {
        if (!camera) continue;
        camera->follow = target;
        camera->lookAt = target;
    }
}

engine::VirtualCamera* CameraController::GetCamera(CameraType cameraType) const {
    // Any value but GameCamera gives the start camera; the result is null if that camera is not
    // wired.
    return cameraType == CameraType::GameCamera ? gameCamera.Get() : startCamera.Get();
}

void CameraController::DeActivateCamera(engine::VirtualCamera* camera) const {
    if (camera) camera->priority = deActiveCameraPriority;
}

void CameraController::ShakeGameCamera(float intensity, float time) {
    if (_isShaking) return;
    _isShaking = true;
    if (gameCameraNoise) gameCameraNoise->amplitudeGain = intensity;
    engine::Ref<CameraController> self(this);
    _shakeTween = engine::tween::DelayedCall(time, [self] {
        CameraController* c = self.Get();
        if (!c) return;
        // The gain goes to 0, not to its value before the shake.
        if (c->gameCameraNoise) c->gameCameraNoise->amplitudeGain = 0.0f;
        c->_isShaking = false;
    });
}
