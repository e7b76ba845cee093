/*
 * The window follows the battle clock: its buttons act on the clock or the settings panel, and the
 * events of those two bring it up or down. It keeps no pause flag of its own but asks the clock
 * each time it may have to show. Awake subscribes, and OnDestroy takes back the clock and settings
 * subscriptions.
 */
#include "ui/battle/pause_panel.h"

#include "services/extension_method.h"

namespace UI::Panels {

void PausePanel::Awake() {
    if (engine::Button* b = resumeButton.Get()) {
        b->onClick.Subscribe(this, &PausePanel::Resume);
        ExtensionMethod::PlayButtonClickSound(*b);
    }
    if (engine::Button* b = settingsButton.Get()) {
        b->onClick.Subscribe(this, &PausePanel::OpenSettings);
        ExtensionMethod::PlayButtonClickSound(*b);
    }
    if (BattleClock* clock = battleClock.Get())
        clock->OnChanged.Subscribe(this, &PausePanel::OnClockChanged);
    if (UIPanel* settings = settingsPanel.Get())
        settings->OnPanelHidden.Subscribe(this, &PausePanel::OnSettingsHidden);
    _subscribed = true;
    // Built shown so that it wakes and listens; it waits hidden for the first pause.
    gameObject().SetActive(false);
}

void PausePanel::OnDestroy() {
    if (!_subscribed) return;
    _subscribed = false;
    if (BattleClock* clock = battleClock.Get())
        clock->OnChanged.Unsubscribe(this, &PausePanel::OnClockChanged);
    if (UIPanel* settings = settingsPanel.Get())
        settings->OnPanelHidden.Unsubscribe(this, &PausePanel::OnSettingsHidden);
}

void PausePanel::OnClockChanged() {
    const BattleClock* clock = battleClock.Get();
    // A missing clock counts as not paused. The IsShown tests below make a repeated notice of the
    // same state do nothing.
    const bool paused = clock && clock->IsPaused();
    if (paused && !IsShown()) {
        ShowPanel();
    } else if (!paused && IsShown()) {
        HidePanel(false);
    }
}

void PausePanel::OnSettingsHidden() {
    const BattleClock* clock = battleClock.Get();
    // Settings closed while the battle runs must not bring the pause window up.
    if (clock && clock->IsPaused() && !IsShown()) ShowPanel();
}

void PausePanel::Resume() const {
    if (BattleClock* clock = battleClock.Get()) clock->Resume();
}

void PausePanel::OpenSettings() {
    UIPanel* settings = settingsPanel.Get();
    // Returning before HidePanel keeps this window up when there is no settings panel to replace
    // it.
    if (!settings) return;
    HidePanel(false);
    settings->ShowPanel();
}

}  // namespace UI::Panels
