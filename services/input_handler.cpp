/*
 * Turns the first entry of the touch list into mouse-like queries and a movement per frame. The
 * queries read the list afresh at each call, while the movement is shared static state that
 * changes only when Update runs. Both go through the same accessor, so an override list replaces
 * the device's touches for both.
 */
#include "services/input_handler.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"

namespace {

bool IsReleased(engine::TouchPhase phase) {
    // A canceled touch counts as a release too, so a press that the system takes away still ends.
    return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}

}  // namespace

const std::vector<engine::Touch>& InputHandler::Touches() {
    return _touchOverride != nullptr ? *_touchOverride : engine::Input::touches();
}

bool InputHandler::GetMouseButtonDown() {
    const auto& touches = Touches();
    return !touches.empty() && touches.front().phase == engine::TouchPhase::Began;
}

bool InputHandler::GetMouseButton() {
    const auto& touches = Touches();
    return !touches.empty() && !IsReleased(touches.front().phase);
}

bool InputHandler::GetMouseButtonUp() {
    const auto& touches = Touches();
    return !touches.empty() && IsReleased(touches.front().phase);
}

glm::vec3 InputHandler::GetMousePosition() {
    // With any touch present exactly one of the three tests holds.
    const auto& touches = Touches();
    if (touches.empty()) {
        return glm::vec3(0.0f);
    }
    return glm::vec3(touches.front().position, 0.0f);
}

engine::Camera* InputHandler::GameCamera() { return _gameCamera.Get(); }

void InputHandler::SetGameCamera(engine::Camera* camera) { _gameCamera = camera; }

void InputHandler::Awake() {
    _gameCamera = engine::Camera::main();
    const float dpi = engine::Input::screenDpi();
    if (dpi > 0.0f) {
        _screenDpi = dpi;
    } else {
        // Dividing movement by 0 dpi would give infinite inches.
        _screenDpi = kFallbackDpi;
        engine::Log::Info("the screen reports no density; touch movement assumes ", kFallbackDpi,
                          " dpi");
    }
}

void InputHandler::Update() {
    if (GetMouseButtonDown()) {
        _firstMousePosition = GetMousePosition();
        _lastMousePosition = _firstMousePosition;
        // A new touch starts with no movement, or the jump between touches would count: lifting at
        // x = 100 and touching again at x = 400 gives 0, not 300.
        _deltaMousePosition = glm::vec2(0.0f);
    } else if (GetMouseButton() || GetMouseButtonUp()) {
        // The release frame is included, so the last stretch before lifting counts: from (100, 50)
        // to (112, 45) the movement is (12, −5).
        const glm::vec3 p = GetMousePosition();
        _deltaMousePosition = glm::vec2(p.x - _lastMousePosition.x, p.y - _lastMousePosition.y);
        _lastMousePosition = p;
    } else {
        _deltaMousePosition = glm::vec2(0.0f);
    }
}
