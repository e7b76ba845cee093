/*
 * Maps each quality level to a fixed set of values and writes them all through one method. Levels
 * arrive through the quality event, while a failed performance check applies the low set directly,
 * leaving the stored choice and the drop-down as they are.
 */
#include "services/performance_controller.h"

#include "engine/physics/physics_world.h"
#include "engine/render/quality_settings.h"
#include "engine/runtime/engine.h"

void PerformanceController::Awake() {
    GraphicQualityController::OnGraphicQualitySet.Subscribe(this,
                                                            &PerformanceController::SetQuality);
}

void PerformanceController::OnDestroy() {
    GraphicQualityController::OnGraphicQualitySet.Unsubscribe(this,
                                                              &PerformanceController::SetQuality);
}

void PerformanceController::SetQuality(GraphicQuality level) {
    switch (level) {
        case GraphicQuality::Low:
            LowQuality();
            break;
        case GraphicQuality::Mid:
            MidQuality();
            break;
        case GraphicQuality::High:
            HighQuality();
            break;
    }
}

// Low runs half the solver iterations of the other two (3 against 6) with a contact offset five
// times as large (0.05 against 0.01). Mid and High differ only in shadows, far plane and preset.
void PerformanceController::LowQuality() { Apply(engine::LightShadows::None, 100.0f, 1, 3, 0.05f); }
void PerformanceController::MidQuality() { Apply(engine::LightShadows::Hard, 150.0f, 2, 6, 0.01f); }
void PerformanceController::HighQuality() {
    Apply(engine::LightShadows::Soft, 200.0f, 3, 6, 0.01f);
}

// A passed check changes nothing; it does not lift the level again after an earlier failure.
void PerformanceController::CheckPerformance(bool isPassed) {
    if (!isPassed) LowQuality();
}

void PerformanceController::Apply(engine::LightShadows shadows, float farClip, int preset,
                                  int solverIterations, float contactOffset) const {
    // Light, camera and engine are tested separately, so a missing one does not keep the others
    // from being set.
    if (engine::Light* l = light.Get()) l->shadows = shadows;
    if (engine::VirtualCamera* camera = mainCamera.Get()) camera->lens.farClipPlane = farClip;
    // Anti-aliasing and the like follow at the next restart, not now.
    engine::QualitySettings::SetQualityLevel(preset, false);
    if (engine::Engine* e = engine::Engine::Current()) {
        e->physics().settings.defaultSolverIterations = solverIterations;
        e->physics().settings.defaultContactOffset = contactOffset;
    }
}
