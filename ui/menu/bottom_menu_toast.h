#pragma once
// BottomMenuToast: the short "coming soon" note of the bottom menu's tabs that have no screen yet
// (shop, event). Selecting one shows the note for showSeconds of real time; any other tab takes
// it away at once.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "ui/menu/bottom_menu_controller.h"

namespace UI {

class BottomMenuToast : public engine::Component {
public:
    engine::Ref<BottomMenuController> controller;
    // Starts hidden; a child of an object that stays active, so this component hears the tabs.
    engine::Ref<engine::GameObject> toast;
    float showSeconds = 1.5f;

    void Awake() override;
    void OnDestroy() override;

    bool IsShowing() const;

private:
    void OnPanelActivated(BottomMenuController::PanelType tab);

    engine::Tween _hide;
    bool _subscribed = false;
};

}  // namespace UI
