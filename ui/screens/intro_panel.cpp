#include "ui/screens/intro_panel.h"

#include "core/game_manager.h"
#include "engine/tween/tween.h"

namespace UI::Panels {

void IntroPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    // Not cancelled if the intro is hidden sooner: the state machine ignores a second request.
    engine::tween::DelayedCall(kShowLoadingAfter, [gm = gameManager] {
        if (gm) gm->ShowLoading();
    });
}

}  // namespace UI::Panels
