/*
 * Describes bench, board, shop buttons and wallet as JSON, reading the panel without changing it.
 * Each slot gives both its stored code and its live turret, so a reader can notice when the two
 * disagree. Parts of the panel that are not set are left out.
 */
#include "inventory/inventory_state.h"

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "inventory/turret_placement.h"
#include "persistence/player_pref_keys.h"

namespace {

nlohmann::json TurretJson(const TurretController* turret) {
    // nullptr becomes a JSON null, so an empty slot still has a "turret" key. The level is the raw
    // one, counted from 0, one less than the card shows.
    if (!turret) return nullptr;
    return {{"type", ToString(turret->turretData.type)}, {"level", turret->turretData.level}};
}

nlohmann::json ButtonJson(const engine::Button* button, const engine::Text* price) {
    if (!button) return nullptr;
    // "pressable" and "shown" are independent: a button on a hidden panel may still be
    // interactable.
    return {{"pressable", button->interactable},
            {"shown", button->gameObject().activeInHierarchy()},
            {"price", price ? price->text() : std::string()}};
}

}  // namespace

nlohmann::json InventoryState(const GameplayPanel& panel) {
    nlohmann::json state;
    nlohmann::json bench = nlohmann::json::array();
    for (const auto& ref : panel.benchSlots) {
        const InventorySlot* slot = ref.Get();
        // Skipped slots leave no gap, so entries should be matched by "id" and not by their place
        // in the array.
        if (!slot) continue;
        bench.push_back({{"id", slot->ID},
                         {"code", PlayerPrefKeys::GetInventorySlotInfo(slot->ID)},
                         {"turret", TurretJson(slot->GetPlacedTurret())}});
    }
    state["bench"] = std::move(bench);
    nlohmann::json board = nlohmann::json::array();
    for (const auto& ref : panel.boardSlots) {
        const TurretSlot* slot = ref.Get();
        if (!slot) continue;
        board.push_back({{"id", slot->ID},
                         {"code", PlayerPrefKeys::GetTurretSlotInfo(slot->ID)},
                         {"unlocked", slot->IsSlotUnlocked()},
                         {"turret", TurretJson(slot->GetPlacedTurret())}});
    }
    state["board"] = std::move(board);
    if (const InventoryController* shop = panel.inventory.Get()) {
        state["buttons"] = {{"buy", ButtonJson(shop->buyButton.Get(), shop->buyButtonText.Get())},
                            {"zombieValue", ButtonJson(shop->earningUpgradeButton.Get(),
                                                       shop->earningUpgradeButtonText.Get())},
                            {"spawnRate", ButtonJson(shop->spawnRateUpgradeButton.Get(),
                                                     shop->spawnRateUpgradeButtonText.Get())}};
    }
    // With no next-level object the key is missing; with an object but no button its value is
    // null.
    if (const NextLevelButton* next = panel.nextLevelButton.Get()) {
        state["nextLevel"] = ButtonJson(next->button.Get(), next->costText.Get());
    }
    if (const Casual::Scripts::CurrencyController* wallet = panel.wallet.Get()) {
        state["wallet"] = {
            {"amount", wallet->currencyAmount()},
            {"text", wallet->currencyText ? wallet->currencyText->text() : std::string()}};
    }
    return state;
}
