#pragma once
// GameEconomyManager: the six values of the battle economy, each base × coefficient^count from
// the settings in force and four purchase counters, and the purchases themselves. The counters
// belong to one battle: the battle session's object holds them; they are persisted after every
// purchase and zeroed when a battle ends. The settings come from the wired GameManager (the
// shipped defaults without one).
#include "core/game_manager.h"
#include "engine/core/component.h"
#include "engine/events/event.h"

class GameEconomyManager : public engine::Component {
public:
    enum class ValueType {
        TurretCost = 0,
        TurretSlotCost = 1,
        ZombieValueUpgradeCost = 2,
        SpawnRateCost = 3,
        ZombieValue = 4,
        SpawnRate = 5,
    };

    engine::Ref<Game::GameManager> gameManager;

    float turretSlotsPurchased = 0.0f;
    float turretsPurchased = 0.0f;
    float zombieValueUpgradesPurchased = 0.0f;
    float spawnRateUpgradesPurchased = 0.0f;

    // Raised after a board slot was bought and the counters were saved.
    engine::Event<> OnPurchasedTurretSlot;

    const Game::GameSettings& Settings() const;
    // -1 for a value outside the enumeration.
    float GetRawValue(ValueType type) const;
    int GetRoundedValue(ValueType type) const;
    // Buys at the price of `type` if the stored gold balance covers it (an equal balance does):
    // raises GameCurrencySpent (the gold wallet lowers the balance), then moves and saves the
    // counter. Only the four price types can be bought.
    // Refused, too, once the battle has finished and until the next one starts: its counters
    // are reset and its board is about to be cleared, so a sale then would be paid for nothing.
    bool MakePurchase(ValueType type);
    // The battle controller opens the sales when a battle starts and closes them at its finish.
    void SetSalesOpen(bool open) { _salesOpen = open; }
    bool salesOpen() const { return _salesOpen; }
    void Reset();
    void SaveValues() const;
    // The stored counters, each checked against the most purchases of its price.
    void ReadValues();
    // The most purchases of a price the design allows: the largest count for which base ×
    // coefficient^count stays below the money ceiling (a price that never reaches it: the
    // largest count a float holds exactly).
    static float MostPurchases(float base, float coefficient);
    float MostPurchases(ValueType price) const;

private:
    float* PurchaseCounter(ValueType type);

    bool _salesOpen = true;
};
