#pragma once
// NoConnectionPanel: shown when a battle was asked for without a network. Its button checks the
// network again (the state machine also retries every 5 seconds); with one, back to the menu.
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "ui/widgets/ui_panel.h"

namespace UI::Panels {

class NoConnectionPanel : public UIPanel {
public:
    engine::Ref<engine::Button> retryConnectionButton;

    void Awake() override;
    void OnDestroy() override;

private:
    void RetryConnection();
};

// Builds the no-connection screen under the screens' canvas.
NoConnectionPanel& BuildNoConnectionPanel(engine::Transform& canvas);

}  // namespace UI::Panels
