/*
 * Turns the league array into LeaguesData in file order, so an entry's position is the index that
 * LeagueProgress stores. LoadLeaguesData passes ParseLeaguesData to the shared loader, and a
 * failed check yields the error instead of a partial list.
 */
#include "retention/league_data.h"

#include "core/tuning_json.h"

namespace Retention {

using nlohmann::json;
namespace TJ = Game::TuningJson;

Game::TuningResult<LeaguesData> ParseLeaguesData(std::string_view text, const std::string& file) {
    LeaguesData data;
    auto error = TJ::Read(text, file, [&](const json& root) {
        TJ::RequireObject(root, "", {"leagues"});
        const json& leagues = TJ::Require(root, "", "leagues");
        // Refusing an empty array guarantees that index 0, the starting league, exists.
        if (!leagues.is_array() || leagues.empty() || leagues.size() > 32)
            TJ::Fail("/leagues", "expected an array of 1 to 32 leagues");
        for (std::size_t i = 0; i < leagues.size(); ++i) {
            const std::string path = "/leagues/" + std::to_string(i);
            TJ::RequireObject(leagues[i], path, {"name", "badge"});
            LeagueData league;
            league.leagueName = TJ::String(leagues[i], path, "name", 48);
            league.leagueIcon = TJ::String(leagues[i], path, "badge", 48);
            // Compares with the leagues accepted so far, so the error names the later of two equal
            // entries. The match is exact: names differing only in case both pass.
            for (const LeagueData& before : data.leagueData) {
                if (before.leagueName == league.leagueName)
                    TJ::Fail(path + "/name", "expected a name no other league has");
            }
            data.leagueData.push_back(std::move(league));
        }
    });
    if (error) return *error;
    return data;
}

Game::TuningResult<LeaguesData> LoadLeaguesData(const std::filesystem::path& assetsDirectory) {
    return TJ::Load(assetsDirectory / kLeaguesFile, ParseLeaguesData);
}

}  // namespace Retention
