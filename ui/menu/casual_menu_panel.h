#pragma once
// CasualMenuPanel: the menu screen the panel manager shows in the menu state: the bottom menu's
// sub-screens (the main menu with the start button, the turret collection, the upgrades) under
// its button row (top bar and tabs). The button row is hidden while an upgrade result is on
// screen (the result screen reports open and close).
#include "core/turrets_data.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/events/event.h"
#include "engine/ui/button.h"
#include "ui/menu/bottom_menu_controller.h"
#include "ui/menu/gem_panel.h"
#include "ui/menu/inventory_panel.h"
#include "ui/menu/inventory_panel_cards.h"
#include "ui/menu/main_menu.h"
#include "ui/menu/menu_panel.h"
#include "ui/menu/tap_to_start.h"
#include "ui/menu/upgrade_panel.h"
#include "ui/mini_games/mini_game_panel.h"
#include "ui/profile/profile_panel.h"
#include "ui/rewards/daily_missions_panel.h"
#include "ui/rewards/login_rewards_panel.h"
#include "ui/rewards/wheel_of_fortune_panel.h"
#include "ui/widgets/ui_panel.h"

namespace Casual::Scripts {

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
// settings screen by the caller), the start-battle button (wired by the panel manager), the
// bottom menu with its sub-screens, the gem display (its wallet wired by the caller), the
// collection cards (their collection wired by the caller) and the overlay above everything
// else on the menu (for pop-ups such as an upgrade's result).
struct MenuScreen {
    CasualMenuPanel* menu = nullptr;
    UI::Panels::MenuPanel* topBar = nullptr;
    engine::Button* startBattle = nullptr;
    UI::TapToStart* tapToStart = nullptr;
    UI::MainMenu* mainMenu = nullptr;
    UI::InventoryPanel* inventoryPanel = nullptr;
    // The upgrade sub-screen and its result card, when the menu was given the upgrade table.
    UpgradePanel* upgradePanel = nullptr;
    UpgradeResultPanel* upgradeResult = nullptr;
    UI::InventoryPanelCards* collectionCards = nullptr;
    // The object the feature switches deactivate: the tab row, the highlight, the controller.
    engine::GameObject* bottomMenu = nullptr;
    UI::BottomMenuController* bottomMenuController = nullptr;
    UI::GemPanel* gemPanel = nullptr;
    engine::Transform* overlay = nullptr;
    // The wheel's pop-up (on the overlay) and its button on the main menu.
    UI::WheelOfFortunePanel* wheel = nullptr;
    // The main menu's feature buttons, each with its pop-up on the overlay.
    UI::DailyMissionsPanel* dailyMissions = nullptr;
    UI::LoginRewardsPanel* loginRewards = nullptr;
    // The profile button on the main menu, with its pop-up on the overlay.
    UI::CustomizationPanelController* customization = nullptr;
    // The timing shot's button in the right column and its pop-up on the overlay.
    UI::MiniGamePanel* miniGame = nullptr;
};

// Builds the menu screen under the screens' canvas; the collection shows every row of `turrets`
// (none without a table), and the upgrade sub-screen exists when there is an upgrade table.
MenuScreen BuildMenuPanel(engine::Transform& canvas, const TurretsData* turrets,
                          const UpgradeData* upgrades);

}  // namespace Casual::Scripts
