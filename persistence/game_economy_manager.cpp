#include "persistence/game_economy_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/event_manager.h"
#include "core/game_manager.h"
#include "core/stored_value_reader.h"
#include "engine/core/log.h"
#include "persistence/currency_save_controller.h"
#include "persistence/player_pref_keys.h"

namespace {

using ValueType = GameEconomyManager::ValueType;

// A value beyond a float (a long run of upgrades with a coefficient above 1) stays at the largest
// float: a price nobody can pay and a burst the spawner caps, never an infinity or a NaN that
// would make every purchase free.
float Formula(float base, float coefficient, float count) {
    const float value = base * std::pow(coefficient, count);
    if (std::isnan(value)) return std::numeric_limits<float>::max();
    return std::clamp(value, std::numeric_limits<float>::lowest(),
                      std::numeric_limits<float>::max());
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
    if (counter == nullptr || !_salesOpen) {
        return false;
    }
    const float price = GetRawValue(type);
    if (CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold) < price) {
        return false;
    }
    // The count after this purchase must be one a save may hold (its next price below the
    // money ceiling); the sale that would pass it is refused like an unaffordable one.
    if (const float most = MostPurchases(type);
        most<Game::StoredValueReader::kMaxCount&& * counter + 1.0f> most) {
        return false;
    }

    // The gold wallet lowers the balance inside this raise, while the counter still has its old
    // value, so balance listeners see the old prices.
    Game::EventManager::OnGameCurrencySpent(Game::CurrencyType::Gold, price);
    *counter = Game::StoredValueReader::SaturatingIncrement(*counter);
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
    // A count past the most purchases of its price is no count play can have left (an edited or
    // damaged save): it reads as 0, once, and is gone from the save.
    const auto read = [this](const char* key, ValueType price) {
        return Game::StoredValueReader::ReadCount(key, 0.0f, MostPurchases(price));
    };
    turretSlotsPurchased = read(PlayerPrefKeys::TurretSlotsPurchased, ValueType::TurretSlotCost);
    turretsPurchased = read(PlayerPrefKeys::TurretsPurchased, ValueType::TurretCost);
    zombieValueUpgradesPurchased =
        read(PlayerPrefKeys::ZombieValueUpgradesPurchased, ValueType::ZombieValueUpgradeCost);
    spawnRateUpgradesPurchased =
        read(PlayerPrefKeys::SpawnRateUpgradesPurchased, ValueType::SpawnRateCost);
}

float GameEconomyManager::MostPurchases(float base, float coefficient) {
    constexpr float kAll = Game::StoredValueReader::kMaxCount;
    if (!(base > 0.0f) || !(coefficient > 1.0f)) return base < Game::kMoneyCeiling ? kAll : 0.0f;
    if (!(base < Game::kMoneyCeiling)) return 0.0f;
    // The logarithm gives the count to within rounding; the game's own formula settles it.
    const double estimate = std::floor(std::log(static_cast<double>(Game::kMoneyCeiling) / base) /
                                       std::log(static_cast<double>(coefficient)));
    float n = static_cast<float>(std::clamp(estimate, 0.0, static_cast<double>(kAll)));
    while (n > 0.0f && !(Formula(base, coefficient, n) < Game::kMoneyCeiling)) n -= 1.0f;
    while (n < kAll && Formula(base, coefficient, n + 1.0f) < Game::kMoneyCeiling) n += 1.0f;
    return n;
}

float GameEconomyManager::MostPurchases(ValueType price) const {
    const Game::GameSettings& s = Settings();
    switch (price) {
        case ValueType::TurretCost:
            return MostPurchases(s.turretCostBase, s.turretCostCoefficient);
        case ValueType::TurretSlotCost:
            return MostPurchases(s.slotCostBase, s.slotCostCoefficient);
        case ValueType::ZombieValueUpgradeCost:
            return MostPurchases(s.zombieValueUpgradeCostBase, s.zombieValueUpgradeCostCoefficient);
        case ValueType::SpawnRateCost:
            return MostPurchases(s.zombieSpawnRateUpgradeCostBase,
                                 s.zombieSpawnRateCostCoefficient);
        default:
            return 0.0f;
    }
}
