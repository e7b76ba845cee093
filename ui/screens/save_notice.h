#pragma once
// SaveNotice: the note a player sees when the save file could not be used: at start, restored
// from its newest good backup, or a fresh game with the damaged file kept aside; in play, the
// first time the disk refuses the game's writes (a full disk), once a session. It shows for
// showSeconds of real time (the intro and loading screens run beneath it), and a tap on it takes
// it away sooner.
#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_interfaces.h"

namespace UI {

class SaveNotice : public engine::Component, public engine::IPointerDownHandler {
public:
    // What happened to the save this run; None builds no notice.
    enum class Kind { None = 0, Restored = 1, StartedFresh = 2, CannotSave = 3 };

    float showSeconds = 8.0f;

    void Start() override;
    void OnDestroy() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;

private:
    engine::Tween _hide;
};

// Watches the save in play: the first time it refuses writes, it shows the CannotSave notice.
class SaveTroubleWatch : public engine::Component {
public:
    void Update() override;

private:
    bool _told = false;
};

// Builds the notice on a canvas of its own above the screens; null for Kind::None.
SaveNotice* BuildSaveNotice(SaveNotice::Kind kind);

}  // namespace UI
