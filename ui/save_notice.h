#pragma once
// SaveNotice: the note a player sees at start when the save file could not be used: restored
// from its newest good backup, or a fresh game with the damaged file kept aside. It shows from
// the first frame for showSeconds of real time (the intro and loading screens run beneath it),
// and a tap on it takes it away sooner.
#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_interfaces.h"

namespace UI {

class SaveNotice : public engine::Component, public engine::IPointerDownHandler {
public:
    // What happened to the save this run; None builds no notice.
    enum class Kind { None = 0, Restored = 1, StartedFresh = 2 };

    float showSeconds = 8.0f;

    void Start() override;
    void OnDestroy() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;

private:
    engine::Tween _hide;
};

// Builds the notice on a canvas of its own above the screens; null for Kind::None.
SaveNotice* BuildSaveNotice(SaveNotice::Kind kind);

}  // namespace UI
