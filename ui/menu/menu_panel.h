#pragma once
// MenuPanel: the menu's settings toggle: its button shows the settings screen, or hides it when
// it is already shown.
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "ui/widgets/ui_panel.h"

namespace UI::Panels {

class MenuPanel : public UIPanel {
public:
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<UIPanel> settingsPanel;

    void Awake() override;
    void OnDestroy() override;

    void ToggleSettings() const;
};

}  // namespace UI::Panels
