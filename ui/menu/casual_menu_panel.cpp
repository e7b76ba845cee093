/*
 * Ties the visibility of the menu's button row to an optional event held by pointer; without one,
 * nothing is subscribed and the row is left alone.
 */
#include "ui/menu/casual_menu_panel.h"

namespace Casual::Scripts {

void CasualMenuPanel::Awake() {
    if (upgradeResultStateChanged) {
        upgradeResultStateChanged->Subscribe(this, &CasualMenuPanel::ChangeMenuButtonState);
    }
}

void CasualMenuPanel::OnDestroy() {
    if (upgradeResultStateChanged) {
        upgradeResultStateChanged->Unsubscribe(this, &CasualMenuPanel::ChangeMenuButtonState);
    }
}

void CasualMenuPanel::ChangeMenuButtonState(bool isActive) const {
    if (engine::GameObject* layout = menuButtonLayout.Get()) layout->SetActive(!isActive);
}

}  // namespace Casual::Scripts
