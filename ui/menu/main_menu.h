#pragma once
// MainMenu: the bottom menu's home sub-screen (the start button and, later, the retention
// features). While it is enabled it raises onMainMenuUpdatePerSecond once at once and then every
// second of real time, so the features' timers keep counting while the game is paused or at time
// scale 0; hiding it (which disables it) stops the tick.
#include "engine/events/event.h"
#include "engine/routine/routine.h"
#include "ui/widgets/ui_panel.h"

namespace UI {

class MainMenu : public UIPanel {
public:
    static constexpr float kTickSeconds = 1.0f;

    // Retention features add their timer refresh here and remove it when they go.
    engine::Event<> onMainMenuUpdatePerSecond;

    void OnEnable() override;
    void OnDisable() override;

    bool IsTicking() const;

private:
    engine::Routine TickPerSecond();

    engine::RoutineHandle _tick;
};

}  // namespace UI
