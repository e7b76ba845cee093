#pragma once
// GameEconomyManager: the six values of the battle economy, each base × coefficient^count from
// the settings in force and four purchase counters, and the purchases themselves. The counters
// belong to one battle: they are persisted after every purchase and zeroed when a battle ends.
#include "engine/events/event.h"

class GameEconomyManager {
public:
    enum class ValueType {
        TurretCost = 0,
        TurretSlotCost = 1,
        ZombieValueUpgradeCost = 2,
        SpawnRateCost = 3,
        ZombieValue = 4,
        SpawnRate = 5,
    };

    static inline float turretSlotsPurchased = 0.0f;
    static inline float turretsPurchased = 0.0f;
    static inline float zombieValueUpgradesPurchased = 0.0f;
    static inline float spawnRateUpgradesPurchased = 0.0f;

    // Raised after a board slot was bought and the counters were saved.
    static inline engine::Event<> OnPurchasedTurretSlot;

    // -1 for a value outside the enumeration.
    static float GetRawValue(ValueType type);
    static int GetRoundedValue(ValueType type);
    // Buys at the price of `type` if the stored gold balance covers it (an equal balance does):
    // raises GameCurrencySpent (the gold wallet lowers the balance), then moves and saves the
    // counter. Only the four price types can be bought.
    static bool MakePurchase(ValueType type);
    static void Reset();
    static void SaveValues();
    static void ReadValues();
};
