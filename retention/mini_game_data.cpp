/*
 * Parses the mini game's JSON into a MiniGameData, checking each field as it is read, and looks up
 * the gems a grade pays. LoadMiniGameData passes the path and the parser to TJ::Load. The parser
 * does its work in a callback given to TJ::Read, and an error from there is returned in place of
 * the data.
 */
#include "retention/mini_game_data.h"

#include "core/tuning_json.h"

namespace Retention {

using nlohmann::json;
namespace TJ = Game::TuningJson;

// Grades count from 1 and the array from 0, so grade 3 reads index 2, while 0 and 4 pay 0.
int GemsForGrade(const MiniGameData& data, int grade) {
    if (grade < 1 || grade > static_cast<int>(data.gemsByGrade.size())) return 0;
    return data.gemsByGrade[static_cast<size_t>(grade - 1)];
}

Game::TuningResult<MiniGameData> ParseMiniGameData(std::string_view text, const std::string& file) {
    MiniGameData data;
    auto error = TJ::Read(text, file, [&](const json& root) {
        TJ::RequireObject(root, "",
                          {"waitHours", "noTouchSeconds", "gemsByGrade", "swingSeconds",
                           "rotationRange", "widgetTimeScale"});
        data.waitHours = TJ::Number(root, "", "waitHours", 0.0f, 720.0f);
        data.noTouchSeconds = TJ::Number(root, "", "noTouchSeconds", 1.0f, 60.0f);
        const json& gems = TJ::Require(root, "", "gemsByGrade");
        if (!gems.is_array() || gems.size() != data.gemsByGrade.size())
            TJ::Fail("/gemsByGrade", "expected an array of 3 gem amounts (grades 1 to 3)");
        for (size_t i = 0; i < data.gemsByGrade.size(); ++i) {
            const std::string path = "/gemsByGrade/" + std::to_string(i);
            // The type test comes first because get throws on a value that is not a number.
            // Comparing as long long refuses an amount too large for int before it is narrowed
            // below.
            if (!gems[i].is_number_integer() || gems[i].get<long long>() < 0 ||
                gems[i].get<long long>() > kMaxMiniGameGems)
                TJ::Fail(path, "expected a whole number of gems from 0 to " +
                                   std::to_string(kMaxMiniGameGems));
            data.gemsByGrade[i] = gems[i].get<int>();
            // Equal amounts pass: 1, 3, 3 is accepted, while 1, 3, 2 fails at /gemsByGrade/2.
            if (i > 0 && data.gemsByGrade[i] < data.gemsByGrade[i - 1])
                TJ::Fail(path, "expected at least the gems of the grade below");
        }
        data.swingSeconds = TJ::Number(root, "", "swingSeconds", 0.1f, 10.0f);
        const json& range = TJ::Require(root, "", "rotationRange");
        TJ::RequireObject(range, "/rotationRange", {"from", "to"});
        data.rotationRange = {TJ::Number(range, "/rotationRange", "from", -180.0f, 180.0f),
                              TJ::Number(range, "/rotationRange", "to", -180.0f, 180.0f)};
        // Only equal ends are refused, as they would leave no swing; from may be the larger of the
        // two.
        if (data.rotationRange.x == data.rotationRange.y)
            TJ::Fail("/rotationRange/to", "expected an angle other than rotationRange/from");
        data.widgetTimeScale = TJ::Number(root, "", "widgetTimeScale", 0.001f, 1.0f);
    });
    if (error) return *error;
    return data;
}

Game::TuningResult<MiniGameData> LoadMiniGameData(const std::filesystem::path& assetsDirectory) {
    return TJ::Load(assetsDirectory / kMiniGameFile, ParseMiniGameData);
}

}  // namespace Retention
