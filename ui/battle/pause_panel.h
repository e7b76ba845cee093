#pragma once
// PausePanel: the small window over a paused battle: resume, and the settings screen (the pause
// window steps aside while it is open and comes back when it closes). It follows the battle
// clock: shown while paused, hidden otherwise.
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "services/battle_clock.h"
#include "ui/widgets/ui_panel.h"

namespace UI::Panels {

class PausePanel : public UIPanel {
public:
    engine::Ref<BattleClock> battleClock;
    engine::Ref<engine::Button> resumeButton;
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<UIPanel> settingsPanel;

    void Awake() override;
    void OnDestroy() override;

    void OnClockChanged();
    void OnSettingsHidden();

private:
    void Resume() const;
    void OpenSettings();

    bool _subscribed = false;
};

}  // namespace UI::Panels
