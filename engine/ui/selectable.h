#pragma once
// Selectable: the base of widgets the player presses (Button, Toggle, Slider, Dropdown,
// InputField). It is interactable when its own flag is set and every canvas group above allows it,
// and tints its target graphic for the normal, pressed and disabled looks.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/graphic.h"

namespace engine {

struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    bool isPressed() const { return _pointerDown && _pointerInside; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnDisable() override;
    // Keeps the tint in step with interactable changes made by code or canvas groups.
    void LateUpdate() override;

protected:
    void ApplyTint() const;

private:
    bool _pointerDown = false;
    bool _pointerInside = false;
};

}  // namespace engine
