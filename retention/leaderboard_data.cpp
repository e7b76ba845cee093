#include "retention/leaderboard_data.h"

#include "engine/platform/asset_json.h"
#include "retention/asset_reader.h"

namespace Retention {

using nlohmann::json;

namespace {

constexpr std::size_t kMaxNameBytes = 64;

glm::ivec2 Range(const AssetReader& reader, const json& root, const char* key, int max) {
    const std::string path = std::string("/") + key;
    const json& range = reader.Require(root, "", key);
    reader.RequireObject(range, path, {"from", "to"});
    const glm::ivec2 out{reader.Integer(range, path, "from", 1, max),
                         reader.Integer(range, path, "to", 1, max)};
    if (out.y < out.x) reader.Fail(path + "/to", std::string("expected at least ") + key + "/from");
    return out;
}

std::vector<std::string> Names(const AssetReader& reader, const json& root, const char* key,
                               std::size_t min, std::size_t max) {
    const std::string path = std::string("/") + key;
    const json& list = reader.Require(root, "", key);
    if (!list.is_array() || list.size() < min || list.size() > max) {
        reader.Fail(path, "expected an array of " + std::to_string(min) + " to " +
                              std::to_string(max) + " texts");
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string item = path + "/" + std::to_string(i);
        if (!list[i].is_string() || list[i].get<std::string>().empty() ||
            list[i].get<std::string>().size() > kMaxNameBytes) {
            reader.Fail(item, "expected a text of 1 to " + std::to_string(kMaxNameBytes) +
                                  " bytes, found " + engine::CutValueForMessage(list[i]));
        }
        out.push_back(list[i].get<std::string>());
    }
    return out;
}

}  // namespace

Game::TuningResult<LeaderboardData> ParseLeaderboardData(std::string_view text,
                                                         const std::string& file) {
    AssetReader reader(file);
    LeaderboardData data;
    auto error = reader.Read(text, [&](const json& root) {
        reader.RequireObject(root, "",
                             {"playerStartRank", "scoreIncrease", "rankIncrease", "poolSize",
                              "playerIndex", "slotSpacing", "countryFlags", "playerIcons",
                              "playerFakeIcons", "rankIcons", "names"});
        data.playerStartRank = reader.Integer(root, "", "playerStartRank", 2, kMaxRank);
        data.scoreIncrease = Range(reader, root, "scoreIncrease", 100000);
        data.rankIncrease = Range(reader, root, "rankIncrease", kMaxRank);
        // With fewer than three rows the point list of a climb runs past its end.
        data.poolSize = reader.Integer(root, "", "poolSize", 3, 12);
        data.playerIndex = reader.Integer(root, "", "playerIndex", 0, data.poolSize - 1);
        data.slotSpacing = reader.Number(root, "", "slotSpacing", 40.0f, 400.0f);
        data.countryFlags = Names(reader, root, "countryFlags", 1, 256);
        data.playerIcons = Names(reader, root, "playerIcons", 1, 256);
        data.playerFakeIcons = Names(reader, root, "playerFakeIcons", 1, 256);
        data.rankIcons = Names(reader, root, "rankIcons", 0, 16);
        data.names = Names(reader, root, "names", 1, 1024);
    });
    if (error) return *error;
    return data;
}

Game::TuningResult<LeaderboardData> LoadLeaderboardData(
    const std::filesystem::path& assetsDirectory) {
    auto text = ReadAssetText(assetsDirectory, kLeaderboardFile);
    if (!text) return text.error();
    return ParseLeaderboardData(text.value(), (assetsDirectory / kLeaderboardFile).string());
}

}  // namespace Retention
