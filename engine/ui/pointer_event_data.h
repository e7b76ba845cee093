#pragma once
// What the EventSystem hands to pointer handlers, and what a ray through the UI finds.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {

class Canvas;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;  // the graphic's object
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;  // the root canvas
    int sortOrder = 0;
    int depth = 0;  // drawing index inside the canvas; higher is drawn later, on top
    glm::vec2 screenPosition{0.0f};

    bool isValid() const { return gameObject.Get() != nullptr; }
};

struct PointerEventData {
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 delta{0.0f};          // since the previous frame
    glm::vec2 pressPosition{0.0f};  // where the current press began
    // The object that took the press (the pointer-down handler, or the click handler when no one
    // handles the down), the object the ray actually hit, and the object being dragged.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> pointerEnter;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Everything under the pointer this frame, topmost first.
    std::vector<RaycastResult> raycastResults;
    // Objects the pointer is inside, innermost last.
    std::vector<Ref<GameObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    // A handler may clear this in its begin-drag step to start dragging at once next time.
    bool useDragThreshold = true;
};

}  // namespace engine
