/*
 * Flips a stored on/off state on a click and shows the graphic to match; SetIsOn updates the
 * graphic first, then raises the event, and only on a change.
 */
#include "engine/ui/toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Raise(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    UpdateGraphic();
}

void Toggle::Start() { UpdateGraphic(); }

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::UpdateGraphic() const {
    if (Graphic* g = graphic.Get()) g->SetEnabled(_isOn);
}

}  // namespace engine
