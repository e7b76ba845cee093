#pragma once
// The track of daily login rewards as the designers tune it (assets/login_rewards.json): the
// waiting time after a claim and the rewards, day 1 first. Loaded and checked at start-up; a bad
// file is one TuningError.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/tuning.h"

struct LoginReward {
    // An ad skip is counted as claimed and pays no currency.
    enum class RewardType { Gold = 0, AdSkip = 1, Gem = 2 };
    RewardType rewardType = RewardType::Gold;
    std::string rewardSprite;
    int rewardAmount = 0;
};

struct LoginRewardsData {
    float hoursBetweenLoginRewards = 20.0f;
    std::vector<LoginReward> loginRewards;
};

inline constexpr const char* kLoginRewardsFile = "login_rewards.json";

Game::TuningResult<LoginRewardsData> ParseLoginRewardsData(std::string_view json,
                                                           const std::string& file);
Game::TuningResult<LoginRewardsData> LoadLoginRewardsData(
    const std::filesystem::path& assetsDirectory);
