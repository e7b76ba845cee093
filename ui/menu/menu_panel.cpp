/*
 * Flips the settings screen on each button click. IsShown() is asked every time, so nothing
 * remembered here can go stale when the screen is closed by other means.
 */
#include "ui/menu/menu_panel.h"

namespace UI::Panels {

void MenuPanel::Awake() {
    if (engine::Button* b = settingsButton.Get())
        b->onClick.Subscribe(this, &MenuPanel::ToggleSettings);
}

void MenuPanel::OnDestroy() {
    if (engine::Button* b = settingsButton.Get())
        b->onClick.Unsubscribe(this, &MenuPanel::ToggleSettings);
}

void MenuPanel::ToggleSettings() const {
    UIPanel* settings = settingsPanel.Get();
    if (!settings) return;
    if (settings->IsShown()) {
        settings->HidePanel(true);
    } else {
        settings->ShowPanel();
    }
}

}  // namespace UI::Panels
