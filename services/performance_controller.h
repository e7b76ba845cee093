#pragma once
// PerformanceController: applies a graphics quality level to the scene's main light (shadows),
// the battle camera's far clip plane, the engine's quality preset and the physics solver. It
// listens to the quality controller's announcement from the moment it is created.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/light.h"
#include "engine/render/virtual_camera.h"
#include "services/graphic_quality_controller.h"

class PerformanceController : public engine::Component {
public:
    engine::Ref<engine::Light> light;
    engine::Ref<engine::VirtualCamera> mainCamera;

    void Awake() override;
    void OnDestroy() override;

    void SetQuality(GraphicQuality level);
    void LowQuality();
    void MidQuality();
    void HighQuality();
    void CheckPerformance(bool isPassed);

private:
    void Apply(engine::LightShadows shadows, float farClip, int preset, int solverIterations,
               float contactOffset) const;
};
