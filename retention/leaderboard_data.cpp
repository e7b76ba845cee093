/*
 * Reads the leaderboard tuning from JSON and checks it field by field. ParseLeaderboardData does
 * the work inside one callback, with Range for the from/to pairs and Names for the text lists, and
 * LoadLeaderboardData runs the same parser on the file in the assets directory. Some limits depend
 * on other fields, so the order of the reads matters.
 */
#include "retention/leaderboard_data.h"

#include "core/tuning_json.h"
#include "engine/platform/asset_json.h"

namespace Retention {

using nlohmann::json;
namespace TJ = Game::TuningJson;

namespace {

// Counted in bytes, not letters: in UTF-8, 32 two-byte letters already fill it.
constexpr std::size_t kMaxNameBytes = 64;

// Returns from as x and to as y, each between 1 and max. Equal ends are accepted and give a fixed
// value; a pair of 40 and 10 is reported at the path of its "to".
glm::ivec2 Range(const json& root, const char* key, int max) {
    const std::string path = std::string("/") + key;
    const json& range = TJ::Require(root, "", key);
    TJ::RequireObject(range, path, {"from", "to"});
    const glm::ivec2 out{TJ::Integer(range, path, "from", 1, max),
                         TJ::Integer(range, path, "to", 1, max)};
    if (out.y < out.x) TJ::Fail(path + "/to", std::string("expected at least ") + key + "/from");
    return out;
}

// Both limits on the length are inclusive, so a min of 0 lets a list be empty, as rankIcons may
// be.
std::vector<std::string> Names(const json& root, const char* key, std::size_t min,
                               std::size_t max) {
    const std::string path = std::string("/") + key;
    const json& list = TJ::Require(root, "", key);
    if (!list.is_array() || list.size() < min || list.size() > max) {
        TJ::Fail(path, "expected an array of " + std::to_string(min) + " to " +
                           std::to_string(max) + " texts");
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string item = path + "/" + std::to_string(i);
        // The type test has to come first, since get<std::string>() throws on a value that is not
        // a string.
        if (!list[i].is_string() || list[i].get<std::string>().empty() ||
            list[i].get<std::string>().size() > kMaxNameBytes) {
            TJ::Fail(item, "expected a text of 1 to " + std::to_string(kMaxNameBytes) +
                               " bytes, found " + engine::CutValueForMessage(list[i]));
        }
        out.push_back(list[i].get<std::string>());
    }
    return out;
}

}  // namespace

Game::TuningResult<LeaderboardData> ParseLeaderboardData(std::string_view text,
                                                         const std::string& file) {
    LeaderboardData data;
    auto error = TJ::Read(text, file, [&](const json& root) {
        // Names every key the reads below use; a new field needs its key here as well as its own
        // read.
        TJ::RequireObject(root, "",
                          {"playerStartRank", "scoreIncrease", "rankIncrease", "poolSize",
                           "playerIndex", "slotSpacing", "countryFlags", "playerIcons",
                           "playerFakeIcons", "rankIcons", "names", "goldPerClimb"});
        // Starts at 2, so a new player has at least one place left to climb.
        data.playerStartRank = TJ::Integer(root, "", "playerStartRank", 2, kMaxRank);
        data.scoreIncrease = Range(root, "scoreIncrease", 100000);
        data.rankIncrease = Range(root, "rankIncrease", kMaxRank);
        // With fewer than three rows the point list of a climb runs past its end.
        data.poolSize = TJ::Integer(root, "", "poolSize", 3, 12);
        // Must follow poolSize, which sets its upper limit: a pool of 7 allows slots 0 to 6.
        data.playerIndex = TJ::Integer(root, "", "playerIndex", 0, data.poolSize - 1);
        data.slotSpacing = TJ::Number(root, "", "slotSpacing", 40.0f, 400.0f);
        data.countryFlags = Names(root, "countryFlags", 1, 256);
        data.playerIcons = Names(root, "playerIcons", 1, 256);
        data.playerFakeIcons = Names(root, "playerFakeIcons", 1, 256);
        data.rankIcons = Names(root, "rankIcons", 0, 16);
        data.names = Names(root, "names", 1, 1024);
        // At least 1, because ClimbSchedule never finds a climb due for a goal of 0 or less.
        data.goldPerClimb = TJ::Number(root, "", "goldPerClimb", 1.0f, 1.0e12f);
    });
    // The error is returned before data, so a partly filled struct never reaches the caller.
    if (error) return *error;
    return data;
}

Game::TuningResult<LeaderboardData> LoadLeaderboardData(
    const std::filesystem::path& assetsDirectory) {
    return TJ::Load(assetsDirectory / kLeaderboardFile, ParseLeaderboardData);
}

}  // namespace Retention
