#pragma once
// CameraController: the camera rig of the main scene. A start camera for the menu and a game
// camera for the battle, switched by priority (the brain blends to the higher one), and a shake of
// the game camera. The battle controller cuts to the start camera when it prepares a level; every
// battle start blends to the game camera.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera_brain.h"
#include "engine/render/camera_noise.h"
#include "engine/render/virtual_camera.h"
#include "engine/tween/tween.h"

class CameraController : public engine::Component {
public:
    enum class CameraType { StartCamera = 0, GameCamera = 1 };

    engine::Ref<engine::VirtualCamera> startCamera;
    engine::Ref<engine::VirtualCamera> gameCamera;
    engine::Ref<engine::CameraBrain> brain;
    float defaultBlendTime = 1.0f;
    CameraType activeCameraType = CameraType::StartCamera;
    int activeCameraPriority = 10;
    int deActiveCameraPriority = 9;
    engine::Ref<engine::CameraNoise> gameCameraNoise;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ActivateStartCamera() { ActivateCamera(CameraType::StartCamera, 0.0f); }
    void ActivateGameCamera() { ActivateCamera(CameraType::GameCamera, -1.0f); }
    // blendTime −1 means defaultBlendTime.
    void ActivateCamera(CameraType cameraType, float blendTime);
    void SetCameraTargets(engine::Transform* target) const;
    engine::VirtualCamera* GetCamera(CameraType cameraType) const;
    void DeActivateCamera(engine::VirtualCamera* camera) const;
    // A running shake is neither extended nor strengthened.
    void ShakeGameCamera(float intensity, float time);
    bool isShaking() const { return _isShaking; }

private:
    bool _isShaking = false;
    bool _subscribed = false;
    engine::Tween _shakeTween;
};
