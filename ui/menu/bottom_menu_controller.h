#pragma once
// BottomMenuController: the menu's row of five tabs (shop, inventory, main menu, upgrade, event)
// and the three sub-screens the middle tabs switch between. Selecting a tab widens it and moves
// the highlight (pivot) under it; a sub-screen tab slides the sub-screen in front out and the new
// one in, in the direction their `order` (position in the row) gives. Shop and event only move
// the highlight and announce themselves. When the feature switches turn the bottom menu off they
// call DisablePanel, which leaves the main menu shown on its own.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/events/event.h"
#include "engine/ui/rect_transform.h"
#include "ui/menu/bottom_menu_button.h"
#include "ui/menu/inventory_panel.h"
#include "ui/menu/main_menu.h"
#include "ui/widgets/ui_panel.h"

namespace UI {

class BottomMenuController : public engine::Component {
public:
    enum class PanelType { Shop = 0, Inventory = 1, MainMenu = 2, Upgrade = 3, Event = 4 };

    // Raised after every tab selection, with the tab chosen.
    engine::Event<PanelType> OnPanelActivated;
    engine::Ref<MainMenu> mainMenu;
    engine::Ref<InventoryPanel> inventoryPanel;
    // Any panel: the upgrade screen is built by its own feature.
    engine::Ref<UIPanel> upgradePanel;
    engine::Ref<BottomMenuButton> shopButton;
    engine::Ref<BottomMenuButton> inventoryButton;
    engine::Ref<BottomMenuButton> menuButton;
    engine::Ref<BottomMenuButton> upgradeButton;
    engine::Ref<BottomMenuButton> eventButton;
    // The highlight under the selected tab.
    engine::Ref<engine::RectTransform> pivot;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnClickShopButton();
    void OnClickInventoryButton();
    void OnClickMenuButton();
    void OnClickUpgradeButton();
    void OnClickEventButton();

    // Hides every sub-screen but the main menu and the highlight.
    void DisablePanel();

    PanelType SelectedTab() const { return _selected; }
    UIPanel* ActivePanel() const { return _activePanel.Get(); }

private:
    void FillLists();
    void SelectTab(PanelType tab, BottomMenuButton* chosen, bool animated);
    void SelectSubScreen(PanelType tab, BottomMenuButton* chosen, UIPanel* panel);
    void ChangePanel(UIPanel* oldPanel, UIPanel* newPanel);
    void SetPivotPosition(BottomMenuButton& tab, float duration);
    void Subscribe(bool add);

    std::vector<engine::Ref<BottomMenuButton>> _buttons;
    std::vector<engine::Ref<UIPanel>> _panels;
    engine::Ref<UIPanel> _activePanel;
    PanelType _selected = PanelType::MainMenu;
    bool _subscribed = false;
};

const char* ToString(BottomMenuController::PanelType type);

// {"selected": the selected tab's type name, "active": whether the bottom menu's object is
// active}; null without a controller. The state dump's "bottomMenu".
nlohmann::json BottomMenuState(const BottomMenuController* controller);

}  // namespace UI
