#pragma once
// The daily missions as the designers tune them (assets/daily_missions.json): the period between
// resets, the main reward for claiming every mission, and the missions in display order. A
// mission counts finished levels or earned gold up to its amount; its id is its type's name and
// the amount ("CompleteLevels5"), so two missions of equal type and amount share their progress.
// Loaded and checked at start-up; a bad file is one TuningError.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/tuning.h"

enum class MissionType { CompleteLevels = 0, EarnGold = 1 };

// "CompleteLevels", "EarnGold"; "Unknown" outside the enumeration.
std::string_view MissionTypeName(MissionType type);

struct MissionReward {
    // The reverse order of the currency store's: mapped by name when paid.
    enum class RewardType { Gem = 0, Gold = 1 };
    int amount = 0;
    RewardType type = RewardType::Gem;
    std::string sprite;
};

struct DailyMission {
    MissionType missionType = MissionType::CompleteLevels;
    // Phrase names of the texts, each also its English fallback.
    std::string title;
    std::string preDescription;
    int amount = 0;
    std::string postDescription;
    MissionReward reward;

    std::string id() const;
};

struct DailyMissionsData {
    float hoursBetweenDailyMissionsResets = 20.0f;
    MissionReward mainReward;
    std::vector<DailyMission> missions;
};

inline constexpr const char* kDailyMissionsFile = "daily_missions.json";
// A period longer than a year could not be told from a damaged date.
inline constexpr float kMaxRewardHours = 24.0f * 365.0f;
// Rewards and targets a player can reach; beyond is a designer's typo.
inline constexpr int kMaxRewardAmount = 1000000;
inline constexpr int kMaxMissionAmount = 100000000;

Game::TuningResult<DailyMissionsData> ParseDailyMissionsData(std::string_view json,
                                                             const std::string& file);
Game::TuningResult<DailyMissionsData> LoadDailyMissionsData(
    const std::filesystem::path& assetsDirectory);
