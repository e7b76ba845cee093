#pragma once
// InventorySlot: one bench place on the gameplay screen. It holds at most one turret card, stores
// its content under "islot" + ID at every change, and brings the stored card back when the game
// starts. Its object sits on the "InventorySlot" layer and carries a ray-target image, so that a
// drop finds it under the finger.
#include <string>
#include "battle/battle_context.h"

#include "battle/turret_controller.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class InventoryItemController;

class InventorySlot final : public engine::Component {
public:
    // The battle's shared objects (the turret template among them); wired by the panel builder.
    engine::Ref<BattleContext> battleContext;
    std::string ID;
    engine::Ref<InventoryItemController> placedItem;

    void Start() override;
    // The restore of the stored content, once; the bench calls it for slots that are hidden at
    // start (a hidden slot gets no first frame) so that a purchase never overwrites them.
    void EnsureRestored();

    bool IsSlotEmpty() const;
    // Empty and not keeping a card in the player's hand: where a bought turret may go.
    bool IsFree() const;
    InventoryItemController* GetPlacedItem() const;
    TurretController* GetPlacedTurret() const;
    InventoryItemController* GetHeldItem() const;

    void PlaceItem(InventoryItemController* item);
    bool RemoveItem(InventoryItemController* item);
    // The card leaves for the player's hand but stays stored here until its drop is done, so a
    // game killed mid-drag finds it where it was picked up. False when the card is not here.
    bool HoldItem(InventoryItemController* item);
    // The drop is done: the slot stores what it now holds.
    void ReleaseHold(const InventoryItemController* item);
    void ResetSlot();
    void RestorePlacedTurret(int code);
    void SaveSlotInfo() const;

private:
    bool _restored = false;
    engine::Ref<InventoryItemController> _held;
};
