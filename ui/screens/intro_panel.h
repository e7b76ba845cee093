#pragma once
// IntroPanel: the first screen. One second after it is shown it asks for the loading screen.
#include "engine/core/transform.h"
#include "ui/widgets/ui_panel.h"

namespace UI::Panels {

class IntroPanel : public UIPanel {
public:
    static constexpr float kShowLoadingAfter = 1.0f;

    void Awake() override { isFaded = false; }

protected:
    void OnShowPanel() override;
};

// Builds the intro screen under the screens' canvas.
IntroPanel& BuildIntroPanel(engine::Transform& canvas);

}  // namespace UI::Panels
