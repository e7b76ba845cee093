/*
 * Keeps one bench slot's card in step with its stored code. The slot tracks a card lying on it
 * and, separately, a card picked up but not yet dropped. Placing, removing, releasing and
 * resetting write the store at once, while picking up does not, so the old code stays until the
 * drop ends. A restore goes through the card's own placement, or clears the slot when the turret
 * cannot be rebuilt.
 */
#include "inventory/inventory_slot.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "inventory/inventory_item_controller.h"
#include "inventory/turret_placement.h"
#include "persistence/player_pref_keys.h"
#include "persistence/slot_code.h"

void InventorySlot::Start() { EnsureRestored(); }

void InventorySlot::EnsureRestored() {
    if (_restored) return;
    _restored = true;
    const int code = PlayerPrefKeys::GetInventorySlotInfo(ID);
    // A negative code names no turret, so the slot stays empty and the store is not touched.
    if (code >= 0) RestorePlacedTurret(code);
}

bool InventorySlot::IsSlotEmpty() const { return !placedItem; }

bool InventorySlot::IsFree() const { return !placedItem && !_held; }

InventoryItemController* InventorySlot::GetHeldItem() const { return _held.Get(); }

InventoryItemController* InventorySlot::GetPlacedItem() const { return placedItem.Get(); }

TurretController* InventorySlot::GetPlacedTurret() const {
    InventoryItemController* item = placedItem.Get();
    return item ? item->turretController.Get() : nullptr;
}

void InventorySlot::PlaceItem(InventoryItemController* item) {
    placedItem = item;
    SaveSlotInfo();
}

bool InventorySlot::RemoveItem(InventoryItemController* item) {
    if (!item || placedItem.Get() != item) return false;
    placedItem = nullptr;
    SaveSlotInfo();
    return true;
}

bool InventorySlot::HoldItem(InventoryItemController* item) {
    if (!item || placedItem.Get() != item) return false;
    placedItem = nullptr;
    // No save here: the stored code still names this card, and a save made meanwhile falls back to
    // the held card.
    _held = item;
    return true;
}

void InventorySlot::ReleaseHold(const InventoryItemController* item) {
    if (!item || _held.Get() != item) return;
    _held = nullptr;
    SaveSlotInfo();
}

void InventorySlot::ResetSlot() {
    placedItem = nullptr;
    _held = nullptr;
    SaveSlotInfo();
}

void InventorySlot::RestorePlacedTurret(int code) {
    const std::optional<SlotCode::Turret> kind = SlotCode::Decode(code);
    if (!kind) return;
    TurretController* turret = TurretPlacement::CreateTurret(
        battleContext ? battleContext->turretPrefab : engine::Prefab<TurretController>{},
        kind->type, kind->level);
    InventoryItemController* card = turret ? TurretPlacement::CardOf(*turret) : nullptr;
    if (!card) {
        engine::Log::Warning("bench slot ", ID, ": stored code ", code,
                             " cannot be restored; the slot is left empty");
        // A turret without a bench card cannot be placed, and would otherwise stay loose in the
        // scene.
        if (turret) engine::Destroy(&turret->gameObject());
        ResetSlot();
        return;
    }
    card->PlaceOnSlot(this, false);
}

void InventorySlot::SaveSlotInfo() const {
    int code = SlotCode::Empty;
    // A placed card wins over a held one: if card A is in the hand and card B lands here, B's code
    // is stored.
    const InventoryItemController* card = placedItem ? placedItem.Get() : _held.Get();
    if (const TurretController* turret = card ? card->turretController.Get() : nullptr) {
        code = TurretPlacement::CodeOf(*turret);
    }
    PlayerPrefKeys::SetInventorySlotInfo(ID, code);
}
