/*
 * Gathers one JSON object from two kinds of source: level and gold come from storage and are
 * present in each dump, while the state, counters and economy values depend on the pointers passed
 * in.
 */
#include "persistence/game_state_dump.h"

#include "core/game_manager.h"
#include "core/level_save_data.h"
#include "persistence/currency_save_controller.h"
#include "persistence/game_economy_manager.h"

nlohmann::json DumpGameState(const Game::GameManager* manager, const GameEconomyManager* economy) {
    using Value = GameEconomyManager::ValueType;
    nlohmann::json out;
    out["gameState"] = manager != nullptr ? Game::ToString(manager->CurrentGameState) : "None";
    out["level"] = Save::LevelSaveData::GetLevel();
    out["gold"] = CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold);
    const bool counted = economy != nullptr;
    // Pairs that start with a string make nlohmann::json build an object here, not an array.
    out["purchases"] = {
        {"turretsPurchased", counted ? economy->turretsPurchased : 0.0f},
        {"turretSlotsPurchased", counted ? economy->turretSlotsPurchased : 0.0f},
        {"zombieValueUpgradesPurchased", counted ? economy->zombieValueUpgradesPurchased : 0.0f},
        {"spawnRateUpgradesPurchased", counted ? economy->spawnRateUpgradesPurchased : 0.0f},
    };
    // The check looks at the manager passed in, but GetRawValue takes its settings through the
    // economy's own gameManager; pass the same one for a consistent dump.
    if ((economy != nullptr) && (manager != nullptr) && (manager->gameSettingslv1 != nullptr) &&
        (manager->gameSettingslv2 != nullptr)) {
        // Raw values, before the rounding down of GetRoundedValue: a price of 12.7 is shown as
        // such, not as 12.
        out["economy"] = {
            {"TurretCost", economy->GetRawValue(Value::TurretCost)},
            {"TurretSlotCost", economy->GetRawValue(Value::TurretSlotCost)},
            {"ZombieValueUpgradeCost", economy->GetRawValue(Value::ZombieValueUpgradeCost)},
            {"SpawnRateCost", economy->GetRawValue(Value::SpawnRateCost)},
            {"ZombieValue", economy->GetRawValue(Value::ZombieValue)},
            {"SpawnRate", economy->GetRawValue(Value::SpawnRate)},
        };
    }
    return out;
}
