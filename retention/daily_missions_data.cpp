/*
 * Reads the mission tuning from JSON into DailyMissionsData, checking each value as it is read.
 * Loading goes through ParseDailyMissionsData, which hands Read to the shared parser; Read then
 * builds the missions and rewards with the two smaller readers. Each reader gets the JSON path of
 * its object, so an error can point at the exact place, such as /missions/2/reward.
 */
#include "retention/daily_missions_data.h"

#include <functional>

#include "core/tuning_json.h"

namespace {

using nlohmann::json;
namespace TJ = Game::TuningJson;

MissionReward ReadReward(const json& value, const std::string& path) {
    TJ::RequireObject(value, path, {"amount", "type", "sprite"});
    MissionReward reward;
    reward.amount = TJ::Integer(value, path, "amount", 1, kMaxRewardAmount);
    // The result is cast straight to the enumerator, so the names must stand in the order of
    // RewardType; the same holds for missionType below.
    reward.type =
        static_cast<MissionReward::RewardType>(TJ::Enum(value, path, "type", {"Gem", "Gold"}));
    reward.sprite = TJ::String(value, path, "sprite");
    return reward;
}

DailyMission ReadMission(const json& value, const std::string& path) {
    TJ::RequireObject(
        value, path,
        {"missionType", "title", "preDescription", "amount", "postDescription", "reward"});
    DailyMission mission;
    mission.missionType = static_cast<MissionType>(
        TJ::Enum(value, path, "missionType", {"CompleteLevels", "EarnGold"}));
    mission.title = TJ::String(value, path, "title");
    mission.preDescription = TJ::String(value, path, "preDescription");
    // 0 is a mission without a number: any progress by amount completes it.
    mission.amount = TJ::Integer(value, path, "amount", 0, kMaxMissionAmount);
    mission.postDescription = TJ::String(value, path, "postDescription");
    mission.reward = ReadReward(TJ::Require(value, path, "reward"), path + "/reward");
    return mission;
}

DailyMissionsData Read(const json& root) {
    TJ::RequireObject(root, "", {"hoursBetweenDailyMissionsResets", "mainReward", "missions"});
    DailyMissionsData data;
    // The lower bound of 0.01 hours is 36 seconds, which keeps the period above zero.
    data.hoursBetweenDailyMissionsResets =
        TJ::NumberOr(root, "", "hoursBetweenDailyMissionsResets", 0.01f, kMaxRewardHours, 20.0f);
    data.mainReward = ReadReward(TJ::Require(root, "", "mainReward"), "/mainReward");
    const json& missions = TJ::Require(root, "", "missions");
    // An empty list is refused because the main reward could never be claimed with it.
    if (!missions.is_array() || missions.empty())
        TJ::Fail("/missions", "expected a non-empty array of missions");
    for (std::size_t i = 0; i < missions.size(); ++i)
        data.missions.push_back(ReadMission(missions[i], "/missions/" + std::to_string(i)));
    return data;
}

}  // namespace

std::string_view MissionTypeName(MissionType type) {
    switch (type) {
        case MissionType::CompleteLevels:
            return "CompleteLevels";
        case MissionType::EarnGold:
            return "EarnGold";
    }
    // Reached only by a value outside the enumeration. With no default case, compilers can warn
    // when a new type lacks its name.
    return "Unknown";
}

// Progress is stored under this text, so reordering the missions keeps it, while retuning an
// amount from 500 to 600 gives the mission a new id and it starts from nothing stored under that
// id.
std::string DailyMission::id() const {
    return std::string(MissionTypeName(missionType)) + std::to_string(amount);
}

Game::TuningResult<DailyMissionsData> ParseDailyMissionsData(std::string_view json,
                                                             const std::string& file) {
    return TJ::Parse<DailyMissionsData>(json, file, Read);
}

Game::TuningResult<DailyMissionsData> LoadDailyMissionsData(
    const std::filesystem::path& assetsDirectory) {
    return TJ::Load(assetsDirectory / kDailyMissionsFile, ParseDailyMissionsData);
}
