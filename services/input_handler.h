#pragma once
// InputHandler: the touch screen as a one-pointer mouse. Only the first touch counts. One
// component in the main scene updates the shared movement once per frame; everything else reads
// the static operations (the turret card's drop, the tutorial hand, the runner's steering).
// Positions are pixels from the bottom left; movement is also given in inches. The shared state
// is the current world's (engine::World::State): two worlds never move each other's pointer.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/input/input.h"

namespace engine {
class Camera;
}

class InputHandler : public engine::Component {
public:
    // Used when the screen reports no density (0 dpi or less): a common phone baseline.
    static constexpr float kFallbackDpi = 160.0f;

    static bool GetMouseButtonDown();
    // Began, moved and stationary all count as held.
    static bool GetMouseButton();
    static bool GetMouseButtonUp();
    // The first touch's position with z = 0 while any of the three is true; else zero.
    static glm::vec3 GetMousePosition();

    static glm::vec2 DeltaMousePosition();
    static glm::vec2 DeltaMouseInchesPosition();
    static float GetScreenDPI();

    static engine::Camera* GameCamera();
    static void SetGameCamera(engine::Camera* camera);

    // The touches read instead of the device's (scripted input, tests); null restores the device.
    static void UseTouches(const std::vector<engine::Touch>* touches);

    void Awake() override;
    void Update() override;

private:
    struct Shared;
    static const std::vector<engine::Touch>& Touches();
    static const Shared& Read();
    static Shared* Write();
    Shared& shared() const;
};
