#pragma once
// Toggle: an on/off switch. A click flips it; the checkmark graphic is shown while it is on.
#include "engine/events/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;  // the checkmark

    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);  // raises onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on);

    void Start() override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    void UpdateGraphic() const;
    bool _isOn = false;
};

}  // namespace engine
