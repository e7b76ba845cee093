#pragma once
// CustomizationPanelController: the profile pop-up over the menu, with its three sub-panels
// stacked in one place (name, picture, flag). It sits on the main menu's profile button, which
// opens the pop-up; the three tab buttons bring one sub-panel to the front (the name tab also
// focuses the name field, opening the keyboard) and the apply button closes the pop-up. Every
// change is stored by the sub-panels themselves as it happens.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "ui/profile/profile_choice_panel.h"
#include "ui/profile/profile_name_panel.h"

namespace UI {

class CustomizationPanelController : public engine::Component {
public:
    engine::Ref<engine::Button> nameButton;
    engine::Ref<engine::Button> iconButton;
    engine::Ref<engine::Button> flagButton;
    engine::Ref<ProfileNamePanel> nameSelectionPanel;
    engine::Ref<ProfileChoicePanel> iconSelectionPanel;
    engine::Ref<ProfileChoicePanel> flagSelectionPanel;
    engine::Ref<engine::Button> applyButton;
    engine::Ref<engine::Transform> selectedPanel;
    // The main menu's button that opens the pop-up, and the pop-up's root.
    engine::Ref<engine::Button> customizationButton;
    engine::Ref<engine::GameObject> panel;

    void Awake() override;
    void OnDestroy() override;

    void Open() const;
    void Close() const;
    bool IsOpen() const;

private:
    void ShowName();
    void ShowIcons();
    void ShowFlags();
    void BringToFront(engine::Component* subPanel);
    void MarkTabs() const;
};

}  // namespace UI

namespace UI {

// The round profile button on the main menu's right column, with the controller on it.
CustomizationPanelController& BuildCustomizationButton(engine::Transform& mainMenu);
// The pop-up on the menu's overlay, handed to the controller.
void BuildCustomizationPopup(engine::Transform& overlay, CustomizationPanelController& controller);

}  // namespace UI
