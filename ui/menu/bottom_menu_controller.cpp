/*
 * Turns a tab click into a selection, a slide of panels and an announcement. Awake fills the lists
 * and hooks the clicks, Start puts the main menu in front, and from then on each click passes
 * through SelectTab, by way of SelectSubScreen for tabs with a screen. _selected and _activePanel
 * may differ: shop and event change only the first, so the next slide still starts from the panel
 * that is in front. OnPanelActivated is raised last, when both are up to date.
 */
#include "ui/menu/bottom_menu_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "services/extension_method.h"

namespace UI {

namespace {

using Click = void (BottomMenuController::*)();

}  // namespace

const char* ToString(BottomMenuController::PanelType type) {
    switch (type) {
        case BottomMenuController::PanelType::Shop:
            return "Shop";
        case BottomMenuController::PanelType::Inventory:
            return "Inventory";
        case BottomMenuController::PanelType::MainMenu:
            return "MainMenu";
        case BottomMenuController::PanelType::Upgrade:
            return "Upgrade";
        case BottomMenuController::PanelType::Event:
            return "Event";
    }
    // Reached only by a value outside the enumerators; with no default label, compilers can warn
    // when a new tab type lacks its case.
    return "MainMenu";
}

nlohmann::json BottomMenuState(const BottomMenuController* controller) {
    if (!controller) return nullptr;
    // Each inner pair starts with a string, which makes nlohmann::json build an object and not an
    // array.
    return {{"selected", ToString(controller->SelectedTab())},
            {"active", controller->gameObject().activeSelf()}};
}

void BottomMenuController::Awake() {
    // Has to come before the sound loop below, which walks _buttons.
    FillLists();
    Subscribe(true);
    for (const auto& tab : _buttons) {
        if (tab && tab->button) ExtensionMethod::PlayButtonClickSound(*tab->button);
    }
}

void BottomMenuController::Start() {
    for (const auto& panel : _panels) {
        if (panel) panel->HidePanel(true);
    }
    // Set without animation; the other tabs jump to the width they measured in their own Awake.
    SelectTab(PanelType::MainMenu, menuButton.Get(), false);
    if (MainMenu* menu = mainMenu.Get()) menu->ShowPanel();
    // Assigned directly, as there is no earlier panel to slide out.
    _activePanel = mainMenu.Get();
    OnPanelActivated.Raise(PanelType::MainMenu);
}

void BottomMenuController::OnDestroy() { Subscribe(false); }

void BottomMenuController::Subscribe(bool add) {
    // Makes a repeated call do nothing: handlers are not hooked twice, and OnDestroy without an
    // earlier Awake has nothing to undo.
    if (add == _subscribed) return;
    _subscribed = add;
    // One table serves both directions, so what is unsubscribed matches what was subscribed.
    const std::pair<BottomMenuButton*, Click> clicks[] = {
        {shopButton.Get(), &BottomMenuController::OnClickShopButton},
        {inventoryButton.Get(), &BottomMenuController::OnClickInventoryButton},
        {menuButton.Get(), &BottomMenuController::OnClickMenuButton},
        {upgradeButton.Get(), &BottomMenuController::OnClickUpgradeButton},
        {eventButton.Get(), &BottomMenuController::OnClickEventButton},
    };
    for (const auto& [tab, click] : clicks) {
        engine::Button* button = tab ? tab->button.Get() : nullptr;
        if (!button) continue;
        if (add)
            button->onClick.Subscribe(this, click);
        else
            button->onClick.Unsubscribe(this, click);
    }
}

void BottomMenuController::FillLists() {
    for (const auto& tab : {shopButton, inventoryButton, menuButton, upgradeButton, eventButton})
        _buttons.push_back(tab);
    // The main menu and inventory references have derived types, so their list entries are built
    // from raw pointers. A missing panel becomes a null entry, which the loops skip.
    _panels.emplace_back(mainMenu.Get());
    _panels.push_back(upgradePanel);
    _panels.emplace_back(inventoryPanel.Get());
}

void BottomMenuController::OnClickShopButton() {
    SelectTab(PanelType::Shop, shopButton.Get(), true);
    OnPanelActivated.Raise(PanelType::Shop);
}

void BottomMenuController::OnClickInventoryButton() {
    SelectSubScreen(PanelType::Inventory, inventoryButton.Get(), inventoryPanel.Get());
}

void BottomMenuController::OnClickMenuButton() {
    SelectSubScreen(PanelType::MainMenu, menuButton.Get(), mainMenu.Get());
}

void BottomMenuController::OnClickUpgradeButton() {
    SelectSubScreen(PanelType::Upgrade, upgradeButton.Get(), upgradePanel.Get());
}

void BottomMenuController::OnClickEventButton() {
    SelectTab(PanelType::Event, eventButton.Get(), true);
    OnPanelActivated.Raise(PanelType::Event);
}

void BottomMenuController::SelectSubScreen(PanelType tab, BottomMenuButton* chosen,
                                           UIPanel* panel) {
    SelectTab(tab, chosen, true);
    // Without a panel the tab is still selected and announced, and the panel in front stays.
    if (panel) {
        panel->ShowPanel();
        // Needs the outgoing panel, so _activePanel is overwritten only afterwards.
        ChangePanel(_activePanel.Get(), panel);
        _activePanel = panel;
    }
    OnPanelActivated.Raise(tab);
}

// Every tab but the chosen one is told to hide, even if already narrow. With a null choice all of
// them hide and the highlight stays where it was.
void BottomMenuController::SelectTab(PanelType tab, BottomMenuButton* chosen, bool animated) {
    _selected = tab;
    for (const auto& ref : _buttons) {
        BottomMenuButton* button = ref.Get();
        if (!button) continue;
        if (button == chosen) {
            if (animated)
                button->Show();
            else
                button->ShowStatic();
            SetPivotPosition(*button, button->transitionDuration);
        } else if (animated) {
            button->Hide();
        } else {
            button->HideStatic();
        }
    }
}

void BottomMenuController::ChangePanel(UIPanel* oldPanel, UIPanel* newPanel) {
    // Equal orders also cover a tap on the tab already in front, where old and new are the same
    // panel.
    if (!oldPanel || !newPanel || oldPanel->order == newPanel->order) return;
    // From the main menu (order 2) to upgrade (3), 3 > 2 gives RightOut and LeftIn; to inventory
    // (1) it is LeftOut and RightIn.
    if (newPanel->order > oldPanel->order) {
        oldPanel->MovePanel(UIPanel::UIMoveDirection::RightOut);
        newPanel->MovePanel(UIPanel::UIMoveDirection::LeftIn);
    } else {
        oldPanel->MovePanel(UIPanel::UIMoveDirection::LeftOut);
        newPanel->MovePanel(UIPanel::UIMoveDirection::RightIn);
    }
}

void BottomMenuController::SetPivotPosition(BottomMenuButton& tab, float duration) {
    engine::RectTransform* highlight = pivot.Get();
    if (!highlight) return;
    // Stops a move still under way, whose target was a position within the previous tab.
    engine::tween::Kill(&highlight->transform());
    highlight->transform().SetParent(&tab.transform(), true);
    // Behind the tab's icon and caption.
    highlight->transform().SetAsFirstSibling();
    highlight->SetOffsetMin({0.0f, 0.0f});
    highlight->SetOffsetMax({0.0f, 0.0f});
    engine::Transform& t = highlight->transform();
    // Read after the new parent and offsets are set, so the move changes x alone.
    const glm::vec3 at = t.localPosition();
    engine::tween::LocalMove(t, {0.0f, at.y, at.z}, duration);
}

void BottomMenuController::DisablePanel() {
    // Fills the lists itself, so it does not depend on Awake having run.
    FillLists();
    for (const auto& panel : _panels) {
        if (panel) panel->HidePanel(true);
    }
    if (MainMenu* menu = mainMenu.Get()) menu->ShowPanel();
    if (engine::RectTransform* highlight = pivot.Get()) highlight->gameObject().SetActive(false);
}

}  // namespace UI
