/*
 * Turns the login reward file into LoginRewardsData, one checked reward per array entry.
 * LoadLoginRewardsData goes through ParseLoginRewardsData, which gives Read the parsed root; Read
 * calls ReadReward for each entry with its own path, so an error points at the exact reward.
 */
#include "retention/login_rewards_data.h"

#include "core/tuning_json.h"
#include "retention/daily_missions_data.h"

namespace {

using nlohmann::json;
namespace TJ = Game::TuningJson;

// Long enough for a week of rewards and more, short enough to fit the day count's range.
constexpr std::size_t kMaxTrackLength = 365;

LoginReward ReadReward(const json& value, const std::string& path) {
    TJ::RequireObject(value, path, {"rewardType", "rewardSprite", "rewardAmount"});
    LoginReward reward;
    // The cast needs the names listed in the order of the enumeration's values: "Gem" stands at
    // index 2 and RewardType::Gem is 2.
    reward.rewardType = static_cast<LoginReward::RewardType>(
        TJ::Enum(value, path, "rewardType", {"Gold", "AdSkip", "Gem"}));
    reward.rewardSprite = TJ::String(value, path, "rewardSprite");
    reward.rewardAmount = TJ::Integer(value, path, "rewardAmount", 0, kMaxRewardAmount);
    // Zero is accepted for an ad skip alone, since its amount is never paid out as currency.
    if (reward.rewardType != LoginReward::RewardType::AdSkip && reward.rewardAmount == 0)
        TJ::Fail(path + "/rewardAmount", "expected a positive amount for a currency reward");
    return reward;
}

LoginRewardsData Read(const json& root) {
    TJ::RequireObject(root, "", {"hoursBetweenLoginRewards", "loginRewards"});
    LoginRewardsData data;
    // The lower bound of 0.01 hours allows waits down to 36 seconds.
    data.hoursBetweenLoginRewards =
        TJ::NumberOr(root, "", "hoursBetweenLoginRewards", 0.01f, kMaxRewardHours, 20.0f);
    const json& track = TJ::Require(root, "", "loginRewards");
    // The message spells out 365, so it must change together with kMaxTrackLength.
    if (!track.is_array() || track.empty() || track.size() > kMaxTrackLength)
        TJ::Fail("/loginRewards", "expected an array of 1 to 365 rewards");
    for (std::size_t i = 0; i < track.size(); ++i)
        data.loginRewards.push_back(ReadReward(track[i], "/loginRewards/" + std::to_string(i)));
    return data;
}

}  // namespace

Game::TuningResult<LoginRewardsData> ParseLoginRewardsData(std::string_view json,
                                                           const std::string& file) {
    return TJ::Parse<LoginRewardsData>(json, file, Read);
}

Game::TuningResult<LoginRewardsData> LoadLoginRewardsData(
    const std::filesystem::path& assetsDirectory) {
    return TJ::Load(assetsDirectory / kLoginRewardsFile, ParseLoginRewardsData);
}
