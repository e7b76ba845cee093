#include "retention/league_data.h"

#include "retention/asset_reader.h"

namespace Retention {

using nlohmann::json;

Game::TuningResult<LeaguesData> ParseLeaguesData(std::string_view text, const std::string& file) {
    AssetReader reader(file);
    LeaguesData data;
    auto error = reader.Read(text, [&](const json& root) {
        reader.RequireObject(root, "", {"leagues"});
        const json& leagues = reader.Require(root, "", "leagues");
        if (!leagues.is_array() || leagues.empty() || leagues.size() > 32)
            reader.Fail("/leagues", "expected an array of 1 to 32 leagues");
        for (std::size_t i = 0; i < leagues.size(); ++i) {
            const std::string path = "/leagues/" + std::to_string(i);
            reader.RequireObject(leagues[i], path, {"name", "badge"});
            LeagueData league;
            league.leagueName = reader.String(leagues[i], path, "name", 48);
            league.leagueIcon = reader.String(leagues[i], path, "badge", 48);
            if (league.leagueName.empty()) reader.Fail(path + "/name", "expected a name");
            for (const LeagueData& before : data.leagueData) {
                if (before.leagueName == league.leagueName)
                    reader.Fail(path + "/name", "expected a name no other league has");
            }
            data.leagueData.push_back(std::move(league));
        }
    });
    if (error) return *error;
    return data;
}

Game::TuningResult<LeaguesData> LoadLeaguesData(const std::filesystem::path& assetsDirectory) {
    auto text = ReadAssetText(assetsDirectory, kLeaguesFile);
    if (!text) return text.error();
    return ParseLeaguesData(text.value(), (assetsDirectory / kLeaguesFile).string());
}

}  // namespace Retention
