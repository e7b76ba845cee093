#pragma once
// FinishFailPanel: the screen after a lost battle. Retry goes back to the menu on the same level;
// pass skips the level first (and reports it to analytics as "FailRewarded").
#include "battle_flow/gameplay_controller.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "ui/widgets/ui_panel.h"

namespace UI::Panels {

class FinishFailPanel : public UIPanel {
public:
    engine::Ref<engine::Button> retryButton;
    engine::Ref<engine::Button> passButton;
    // The battle a pass skips; wired by the main scene.
    engine::Ref<GameplayController> gameplayController;

    void Awake() override;
    void OnDestroy() override;

    void Retry();
    void Pass();

protected:
    void OnShowPanel() override;
};

// Builds the failure screen under the screens' canvas.
FinishFailPanel& BuildFinishFailPanel(engine::Transform& canvas);

}  // namespace UI::Panels
