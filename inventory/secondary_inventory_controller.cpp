/*
 * A click flips the panel's own active flag. The listener is added in Awake and removed in
 * OnDestroy, so it stays subscribed while the panel is hidden.
 */
#include "inventory/secondary_inventory_controller.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"

void SecondaryInventoryController::Awake() {
    if (button) {
        button->onClick.Subscribe(this,
                                  &SecondaryInventoryController::OnClickedSecondaryInventoryButton);
        _subscribed = true;
    }
    gameObject().SetActive(false);
}

void SecondaryInventoryController::OnDestroy() {
    if (!_subscribed || !button) return;
    _subscribed = false;
    button->onClick.Unsubscribe(this,
                                &SecondaryInventoryController::OnClickedSecondaryInventoryButton);
}

void SecondaryInventoryController::OnClickedSecondaryInventoryButton() {
    // Reads the panel's own flag, not whether its parents are active.
    gameObject().SetActive(!gameObject().activeSelf());
}
