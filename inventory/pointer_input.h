#pragma once
// The first touch as the bench and the board read it: went down this frame, is held, was
// released this frame, and where it is (screen pixels, origin bottom left).
#include <glm/glm.hpp>

#include "engine/input/input.h"

namespace PointerInput {

inline bool GetMouseButtonDown() {
    return engine::Input::touchCount() > 0 &&
           engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

inline bool GetMouseButtonUp() {
    if (engine::Input::touchCount() == 0) return false;
    const engine::TouchPhase phase = engine::Input::GetTouch(0).phase;
    return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}

inline bool GetMouseButton() { return engine::Input::touchCount() > 0 && !GetMouseButtonUp(); }

inline glm::vec2 GetMousePosition() {
    return engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position : glm::vec2(0.0f);
}

}  // namespace PointerInput
