#pragma once
// GameSettings: the tuning asset of a level range: feature switches, the turret and zombie
// tables, sky and fog, and every number of the economy. Two are shipped (level 1 and later
// levels, assets/game_settings_level1.json and assets/game_settings.json); GameManager picks
// one at every read of gameSettings(). The defaults are what a new asset holds.
#include <string>

#include <glm/glm.hpp>

#include "core/turrets_data.h"
#include "core/zombies_data.h"

namespace Game {

// Amounts of money (balances, prices, rewards) stay below this: the wallet's number format, whose
// last suffix is "Non", shows nothing beyond it.
inline constexpr float kMoneyCeiling = 1e33f;

struct GameSettings {
    bool isLeaderboardActive = false;
    bool isNotificationActive = false;
    bool isWheelOfFortuneActive = false;
    bool isBottomMenuActive = false;
    bool isDailyRewardActive = false;
    bool isRatingActive = false;
    bool isLoginRewardActive = false;
    bool isGemActive = false;
    bool isLocalizationActive = false;
    bool isAudioServiceActive = false;

    // Owned by the tuning bundle that loaded them (core/tuning.h).
    const TurretsData* turretsData = nullptr;
    const ZombiesData* zombiesData = nullptr;
    std::string skyboxMaterial;
    glm::vec4 fogColor{0.0f, 0.0f, 0.0f, 0.0f};

    float startMoney = 2.0f;
    int moneyRequiredForLevel2 = 5000;
    float gunTurretRate = 0.75f;
    float turretCostBase = 2.0f;
    float turretCostCoefficient = 0.5f;
    float slotCostBase = 5.0f;
    float slotCostCoefficient = 0.5f;
    float zombieSpawnRateBase = 1.6f;
    float zombieSpawnRateCoefficient = 0.5f;
    float zombieSpawnRateUpgradeCostBase = 10.0f;
    float zombieSpawnRateCostCoefficient = 0.5f;
    float zombieSpawnInterval = 1.0f;
    float zombieValueBase = 2.0f;
    float zombieValueCoefficient = 0.5f;
    float zombieValueUpgradeCostBase = 10.0f;
    float zombieValueUpgradeCostCoefficient = 0.5f;
    float T1ZombieSpawnRate = 0.6f;
    float T2ZombieSpawnRate = 0.3f;
    // Not read: the third tier takes what the first two leave.
    float T3ZombieSpawnRate = 0.1f;
};

}  // namespace Game
