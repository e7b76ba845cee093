#pragma once
// TurretSlot: a board place on the tower. It starts locked showing its price, is bought by a tap,
// then holds at most one fighting turret. Its content (or lock) is stored under "tslot" + ID at
// every change and restored when the game starts; startUnlocked wins over a stored lock. Its tap
// collider sits on the "TurretSlot" physics layer.
#include <limits>
#include <string>
#include "battle/battle_context.h"

#include "battle/floating_text.h"
#include "battle/turret_controller.h"
#include "battle/turret_seat.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

class GameEconomyManager;

class TurretSlot final : public TurretSeat {
public:
    // The battle's shared objects (the turret template among them); wired by the panel builder.
    engine::Ref<BattleContext> battleContext;
    bool startUnlocked = false;
    engine::Ref<FloatingText> costText;
    engine::Ref<engine::GameObject> mesh;           // shown while unlocked
    engine::Ref<engine::GameObject> costComponent;  // shown while locked
    std::string ID;
    engine::Ref<TurretController> placedTurret;
    // The battle's prices and purchases.
    engine::Ref<GameEconomyManager> economy;

    void Start() override;
    void OnDestroy() override;

    void SetSlot() const;
    void OnGoldCurrencyUpdated(float amount) const;
    // The player tapped the slot: a locked slot buys itself when the gold covers the price.
    void OnTap();

    bool IsSlotEmpty() const { return !placedTurret; }
    bool IsSlotUnlocked() const override { return _isUnlocked; }
    TurretController* GetPlacedTurret() const override { return placedTurret.Get(); }
    bool HasEnoughMoneyToUnlock() const;
    // The next board slot's price; 0 without an economy.
    float SlotPrice() const;

    // A locked slot ignores the call.
    void PlaceTurret(TurretController* turret);
    // False, with no change, when the slot is locked or holds another turret.
    bool RemovePlacedTurret(TurretController* turret) override;
    // The turret leaves for the player's hand but stays stored here until its drop is done. False
    // when the slot is locked or holds another turret.
    bool HoldPlacedTurret(TurretController* turret) override;
    // The drop is done: the slot stores what it now holds.
    void ReleaseHold(const TurretController* turret) override;
    // Lands the turret here, merging with an equal occupant (TurretPlacement::PlaceOnSlot).
    bool TakeTurretBack(TurretController& turret) override;
    void RestorePlacedTurret(int code);
    void SaveSlotInfo() const;

    // The turret is being destroyed.
    void RemoveTurret(TurretController& turret) override;

private:
    bool _isUnlocked = false;
    engine::Ref<TurretController> _held;
    bool _subscribed = false;
    mutable float _shownPrice = std::numeric_limits<float>::quiet_NaN();  // NaN: not shown yet
};
