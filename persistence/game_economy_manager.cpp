#include "persistence/game_economy_manager.h"

#include <cmath>

#include "core/event_manager.h"
#include "core/game_manager.h"
#include "engine/core/log.h"
#include "persistence/currency_save_controller.h"
#include "persistence/player_pref_keys.h"

namespace {

using ValueType = GameEconomyManager::ValueType;

float Formula(float base, float coefficient, float count) {
    return base * std::pow(coefficient, count);
}

// Counters are whole numbers from 0 up; a damaged save holding anything else starts the count
// again rather than giving absurd prices.
float CheckedCounter(const char* key, float stored) {
    if (std::isfinite(stored) && stored >= 0.0f && std::floor(stored) == stored) {
        return stored;
    }
    engine::Log::Warning("preference '", key, "' holds ", stored,
                         ", which is not a purchase count; it reads as 0");
    return 0.0f;
}

}  // namespace

// The counter a purchase of `type` moves; null for the two non-price values.
float* GameEconomyManager::PurchaseCounter(ValueType type) {
    switch (type) {
        case ValueType::TurretCost:
            return &turretsPurchased;
        case ValueType::TurretSlotCost:
            return &turretSlotsPurchased;
        case ValueType::ZombieValueUpgradeCost:
            return &zombieValueUpgradesPurchased;
        case ValueType::SpawnRateCost:
            return &spawnRateUpgradesPurchased;
        default:
            return nullptr;
    }
}

const Game::GameSettings& GameEconomyManager::Settings() const {
    static const Game::GameSettings kDefaults;
    const Game::GameManager* manager = gameManager.Get();
    return manager ? manager->gameSettings() : kDefaults;
}

float GameEconomyManager::GetRawValue(ValueType type) const {
    const Game::GameSettings& s = Settings();
    switch (type) {
        case ValueType::TurretCost:
            return Formula(s.turretCostBase, s.turretCostCoefficient, turretsPurchased);
        case ValueType::TurretSlotCost:
            return Formula(s.slotCostBase, s.slotCostCoefficient, turretSlotsPurchased);
        case ValueType::ZombieValueUpgradeCost:
            return Formula(s.zombieValueUpgradeCostBase, s.zombieValueUpgradeCostCoefficient,
                           zombieValueUpgradesPurchased);
        case ValueType::SpawnRateCost:
            return Formula(s.zombieSpawnRateUpgradeCostBase, s.zombieSpawnRateCostCoefficient,
                           spawnRateUpgradesPurchased);
        case ValueType::ZombieValue:
            return Formula(s.zombieValueBase, s.zombieValueCoefficient,
                           zombieValueUpgradesPurchased);
        case ValueType::SpawnRate:
            return Formula(s.zombieSpawnRateBase, s.zombieSpawnRateCoefficient,
                           spawnRateUpgradesPurchased);
    }
    return -1.0f;
}

int GameEconomyManager::GetRoundedValue(ValueType type) const {
    return static_cast<int>(std::floor(GetRawValue(type)));
}

bool GameEconomyManager::MakePurchase(ValueType type) {
    // Only prices can be bought; anything else would spend gold without moving a counter.
    float* counter = PurchaseCounter(type);
    if (counter == nullptr) {
        return false;
    }
    const float price = GetRawValue(type);
    if (CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold) < price) {
        return false;
    }

    // The gold wallet lowers the balance inside this raise, while the counter still has its old
    // value, so balance listeners see the old prices.
    Game::EventManager::OnGameCurrencySpent(Game::CurrencyType::Gold, price);
    *counter += 1.0f;
    SaveValues();
    if (type == ValueType::TurretSlotCost) {
        OnPurchasedTurretSlot.Raise();
    }
    return true;
}

void GameEconomyManager::Reset() {
    turretSlotsPurchased = 0.0f;
    turretsPurchased = 0.0f;
    zombieValueUpgradesPurchased = 0.0f;
    spawnRateUpgradesPurchased = 0.0f;
    SaveValues();
}

void GameEconomyManager::SaveValues() const {
    PlayerPrefKeys::SetTurretsPurchased(turretsPurchased);
    PlayerPrefKeys::SetTurretSlotsPurchased(turretSlotsPurchased);
    PlayerPrefKeys::SetZombieValueUpgradesPurchased(zombieValueUpgradesPurchased);
    PlayerPrefKeys::SetSpawnRateUpgradesPurchased(spawnRateUpgradesPurchased);
}

void GameEconomyManager::ReadValues() {
    turretSlotsPurchased = CheckedCounter(PlayerPrefKeys::TurretSlotsPurchased,
                                          PlayerPrefKeys::GetTurretSlotsPurchased());
    turretsPurchased =
        CheckedCounter(PlayerPrefKeys::TurretsPurchased, PlayerPrefKeys::GetTurretsPurchased());
    zombieValueUpgradesPurchased =
        CheckedCounter(PlayerPrefKeys::ZombieValueUpgradesPurchased,
                       PlayerPrefKeys::GetZombieValueUpgradesPurchased());
    spawnRateUpgradesPurchased = CheckedCounter(PlayerPrefKeys::SpawnRateUpgradesPurchased,
                                                PlayerPrefKeys::GetSpawnRateUpgradesPurchased());
}
