#include "ui/menu/main_menu.h"

namespace UI {

void MainMenu::OnEnable() {
    // One routine only: an enable that follows an unfinished one replaces it.
    engine::StopRoutine(_tick);
    _tick = engine::StartRoutine(*this, TickPerSecond());
}

void MainMenu::OnDisable() {
    engine::StopRoutine(_tick);
    _tick = {};
}

bool MainMenu::IsTicking() const {
    return _tick && engine::RoutineScheduler::Current().IsRunning(_tick);
}

engine::Routine MainMenu::TickPerSecond() {
    while (true) {
        onMainMenuUpdatePerSecond.Raise();
        co_await engine::WaitForSecondsRealtime{kTickSeconds};
    }
}

}  // namespace UI
