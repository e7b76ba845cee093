/*
 * Turns pointer events into two flags, pressed and inside, and those into one tint on the target
 * graphic. Each handler updates its flags before ApplyTint reads them, and LateUpdate applies the
 * tint again, so a tint set elsewhere on that graphic does not last.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::EffectiveFor(gameObject()).interactable;
}

void Selectable::OnPointerDown(PointerEventData&) {
    _pointerDown = true;
    _pointerInside = true;  // a touch that presses is inside
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pointerDown = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    // Without this reset, a press cut short by disabling would still read as pressed once enabled
    // again.
    _pointerDown = false;
    _pointerInside = false;
    if (Graphic* g = targetGraphic.Get()) g->SetTint(glm::vec4(1.0f));
}

void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::ApplyTint() const {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (transition != Transition::ColorTint) {
        g->SetTint(glm::vec4(1.0f));
        return;
    }
    glm::vec4 tint = colors.normalColor;
    // Disabled wins over pressed, so a widget switched off mid-press shows the disabled look.
    if (!IsInteractable()) {
        tint = colors.disabledColor;
    } else if (isPressed()) {
        tint = colors.pressedColor;
    }
    g->SetTint(tint * colors.colorMultiplier);
}

}  // namespace engine
