#include "persistence/game_state_dump.h"

#include "core/game_manager.h"
#include "core/level_save_data.h"
#include "persistence/currency_save_controller.h"
#include "persistence/game_economy_manager.h"

nlohmann::json DumpGameState() {
    using Value = GameEconomyManager::ValueType;
    Game::GameManager* manager = Game::GameManager::Instance();
    nlohmann::json out;
    out["gameState"] = manager != nullptr ? Game::ToString(manager->CurrentGameState) : "None";
    out["level"] = Save::LevelSaveData::GetLevel();
    out["gold"] = CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold);
    out["purchases"] = {
        {"turretsPurchased", GameEconomyManager::turretsPurchased},
        {"turretSlotsPurchased", GameEconomyManager::turretSlotsPurchased},
        {"zombieValueUpgradesPurchased", GameEconomyManager::zombieValueUpgradesPurchased},
        {"spawnRateUpgradesPurchased", GameEconomyManager::spawnRateUpgradesPurchased},
    };
    if ((manager != nullptr) && (manager->gameSettingslv1 != nullptr) &&
        (manager->gameSettingslv2 != nullptr)) {
        out["economy"] = {
            {"TurretCost", GameEconomyManager::GetRawValue(Value::TurretCost)},
            {"TurretSlotCost", GameEconomyManager::GetRawValue(Value::TurretSlotCost)},
            {"ZombieValueUpgradeCost",
             GameEconomyManager::GetRawValue(Value::ZombieValueUpgradeCost)},
            {"SpawnRateCost", GameEconomyManager::GetRawValue(Value::SpawnRateCost)},
            {"ZombieValue", GameEconomyManager::GetRawValue(Value::ZombieValue)},
            {"SpawnRate", GameEconomyManager::GetRawValue(Value::SpawnRate)},
        };
    }
    return out;
}
