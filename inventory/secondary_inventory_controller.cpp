/*
 * Toggles a bench panel and swaps the symbol on its button to match. The handler is attached in
 * Awake, before the panel hides itself, and stays attached while it is hidden, so the same button
 * can open it again.
 */
#include "inventory/secondary_inventory_controller.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

void SecondaryInventoryController::Awake() {
    if (button) {
        button->onClick.Subscribe(this,
                                  &SecondaryInventoryController::OnClickedSecondaryInventoryButton);
        _subscribed = true;
    }
    gameObject().SetActive(false);
    ShowSymbol(false);
}

void SecondaryInventoryController::OnDestroy() {
    // The flag keeps this from unsubscribing twice, or when Awake found no button.
    if (!_subscribed || !button) return;
    _subscribed = false;
    button->onClick.Unsubscribe(this,
                                &SecondaryInventoryController::OnClickedSecondaryInventoryButton);
}

void SecondaryInventoryController::OnClickedSecondaryInventoryButton() {
    gameObject().SetActive(!gameObject().activeSelf());
    ShowSymbol(IsOpen());
}

bool SecondaryInventoryController::IsOpen() const { return gameObject().activeSelf(); }

void SecondaryInventoryController::ShowSymbol(bool open) {
    if (engine::Text* plus = openSymbol.Get()) plus->gameObject().SetActive(!open);
    if (engine::GameObject* cross = closeSymbol.Get()) cross->SetActive(open);
}
