#pragma once
// CasualMenuPanel: the menu screen the panel manager shows in the menu state. Its button row is
// hidden while an upgrade result is on screen (the result screen reports open and close).
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/events/event.h"
#include "engine/ui/button.h"
#include "ui/menu_panel.h"
#include "ui/tap_to_start.h"
#include "ui/ui_panel.h"

struct UpgradeData;

namespace Casual::Scripts {

class UpgradePanel;
class UpgradeResultPanel;

class CasualMenuPanel : public UI::UIPanel {
public:
    engine::Ref<engine::GameObject> menuButtonLayout;
    // The upgrade result screen's open/close report, when the scene has one.
    engine::Event<bool>* upgradeResultStateChanged = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // True while the result is up: the menu's buttons hide.
    void ChangeMenuButtonState(bool isActive) const;
};

// The menu screen as its builder hands it back: the screen, its settings toggle (wired to the
// settings screen by the caller) and the start-battle button (wired by the panel manager).
struct MenuScreen {
    CasualMenuPanel* menu = nullptr;
    UI::Panels::MenuPanel* topBar = nullptr;
    engine::Button* startBattle = nullptr;
    UI::TapToStart* tapToStart = nullptr;
    // The upgrade sub-screen and its result card, when the menu was given the upgrade table.
    UpgradePanel* upgradePanel = nullptr;
    UpgradeResultPanel* upgradeResult = nullptr;
};

// Builds the menu screen under the screens' canvas; with an upgrade table, its upgrade screens.
MenuScreen BuildMenuPanel(engine::Transform& canvas, const UpgradeData* upgrades = nullptr);

}  // namespace Casual::Scripts
