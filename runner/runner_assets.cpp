/*
 * Turns the runner's JSON files into checked structs, stopping at the first problem with a
 * TuningError that holds the file and the JSON path. The Load functions read text from disk and
 * pass it to the Parse functions, which need no disk. Helpers that return an optional error use an
 * empty one for success, so callers return as soon as one is set. Optional keys that are absent
 * leave the struct defaults in place. The stage table is only read here, and its content is
 * examined later by RuntimeLevelCreator::InitializeStages.
 */
#include "runner/runner_assets.h"

#include <cmath>
#include <optional>

#include "engine/platform/asset_json.h"

namespace {

using Game::TuningError;
using nlohmann::json;

// The error text in ReadLevels spells out 256, so the two must change together. The limit also
// bounds the search for duplicate ids, which compares each level with all earlier ones.
constexpr size_t kMaxLevels = 256;

// Returns nothing when ok holds. The arguments are evaluated before the call even then, so `found`
// must be a valid value on the good path too.
std::optional<TuningError> Expect(bool ok, const std::string& file, const std::string& path,
                                  const std::string& wanted, const json& found) {
    if (ok) return std::nullopt;
    return TuningError{file, path,
                       "expected " + wanted + ", found " + engine::CutValueForMessage(found)};
}

// An absent key is no error and leaves `out` untouched, which is how the defaults survive. `out`
// is also unchanged when the value is rejected.
std::optional<TuningError> ReadNumber(const json& object, const char* key, float min, float max,
                                      float& out, const std::string& file) {
    // This check must come first: operator[] on a const json object requires the key to exist.
    if (!object.contains(key)) return std::nullopt;
    const json& v = object[key];
    // The type test guards the conversions after it, since get<double> throws on a value that is
    // not a number.
    const bool ok = v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= min &&
                    v.get<double>() <= max;
    if (auto error = Expect(ok, file, std::string("/") + key,
                            "a number from " + engine::CutValueForMessage(json(min)) + " to " +
                                engine::CutValueForMessage(json(max)),
                            v)) {
        return error;
    }
    out = v.get<float>();
    return std::nullopt;
}

// `error` is written only on failure, so callers look at it only when the result is empty. The
// object check here lets the readers call contains and value on the root without a type error.
std::optional<json> Parse(std::string_view text, const std::string& file, TuningError& error) {
    engine::AssetJsonResult parsed = engine::ParseAssetJson(text);
    if (!parsed.value) {
        error = TuningError{file, "", parsed.error};
        return std::nullopt;
    }
    if (!parsed.value->is_object()) {
        error = TuningError{file, "",
                            "expected an object, found " + engine::JsonTypeName(*parsed.value)};
        return std::nullopt;
    }
    return std::move(parsed.value);
}

// Fills `out` as it goes, so after an error it may hold some of the levels; ParseRunnerLevels then
// returns the error and drops the struct.
std::optional<TuningError> ReadLevels(const json& root, const std::string& file,
                                      RunnerAssets& out) {
    // value() with a null default stands in for a missing key, so a file without levelOrder is
    // reported as having found null. The ids inside the string are not compared with the levels
    // here.
    if (auto e = Expect(root.contains("levelOrder") && root["levelOrder"].is_string(), file,
                        "/levelOrder", "a string of level ids separated by commas",
                        root.value("levelOrder", json()))) {
        return e;
    }
    out.levelOrder = root["levelOrder"].get<std::string>();
    if (root.contains("isRandomActive")) {
        if (auto e = Expect(root["isRandomActive"].is_boolean(), file, "/isRandomActive",
                            "true or false", root["isRandomActive"])) {
            return e;
        }
        out.isRandomActive = root["isRandomActive"].get<bool>();
    }
    const json levels = root.value("levels", json());
    // The array test comes before the size test, so a string or an object is turned down by its
    // type and not by its length.
    if (auto e = Expect(levels.is_array() && !levels.empty() && levels.size() <= kMaxLevels, file,
                        "/levels", "an array of 1 to 256 levels", levels)) {
        return e;
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        const json& level = levels[i];
        const std::string at = "/levels/" + std::to_string(i);
        // Must precede the value() calls below, which throw on anything but an object.
        if (auto e = Expect(level.is_object(), file, at, "an object", level)) return e;
        const json id = level.value("levelID", json());
        // The upper limit also makes the later get<int> exact, as the value has been compared as a
        // long long first.
        if (auto e = Expect(
                id.is_number_integer() && id.get<long long>() >= 1 && id.get<long long>() <= 100000,
                file, at + "/levelID", "a whole number from 1 to 100000", id)) {
            return e;
        }
        // Only the type and emptiness are checked. An id that names no stage passes here and is
        // logged and skipped in CreateLevel.
        const json stages = level.value("stageIDs", json());
        if (auto e = Expect(stages.is_string() && !stages.get<std::string>().empty(), file,
                            at + "/stageIDs", "a non-empty string of stage ids", stages)) {
            return e;
        }
        // A level without this key is not a tutorial; a key of another type is still an error.
        const json tutorial = level.value("isTutorial", json(false));
        if (auto e = Expect(tutorial.is_boolean(), file, at + "/isTutorial", "true or false",
                            tutorial)) {
            return e;
        }
        // The order names levels by id: two with one id would leave one unreachable.
        for (size_t j = 0; j < out.levels.size(); ++j) {
            if (out.levels[j].levelID == id.get<int>()) {
                return TuningError{file, at + "/levelID",
                                   "expected an id no other level has, found " +
                                       std::to_string(id.get<int>()) + ", the id of /levels/" +
                                       std::to_string(j)};
            }
        }
        out.levels.push_back({id.get<int>(), stages.get<std::string>(), tutorial.get<bool>()});
    }
    return std::nullopt;
}

// Every key is optional. coinsPerLane, laneOffset and reach are not read from the file, so they
// keep the defaults of RoadContentTuning.
std::optional<TuningError> ReadRunner(const json& root, const std::string& file,
                                      RunnerAssets& out) {
    if (auto e = ReadNumber(root, "startDistance", 0.0f, 100.0f, out.player.startDistance, file))
        return e;
    if (auto e = ReadNumber(root, "moveSpeed", 0.1f, 50.0f, out.player.moveSpeed, file)) return e;
    if (auto e = ReadNumber(root, "coinValue", 0.0f, 1e6f, out.road.coinValue, file)) return e;
    // The minimum equals the lower bound PlaceRoadContent applies to the spacing, so a value
    // accepted here is used unchanged.
    if (auto e = ReadNumber(root, "coinSpacing", 0.5f, 100.0f, out.road.coinSpacing, file))
        return e;
    // Zero is allowed and means a road without obstacles.
    if (auto e = ReadNumber(root, "obstacleSpacing", 0.0f, 1000.0f, out.road.obstacleSpacing, file))
        return e;
    if (auto e = ReadNumber(root, "obstacleSpeedMultiplier", 0.0f, 1.0f,
                            out.road.obstacleSpeedMultiplier, file))
        return e;
    if (auto e = ReadNumber(root, "obstacleSlowSeconds", 0.0f, 30.0f, out.road.obstacleSlowSeconds,
                            file))
        return e;
    return std::nullopt;
}

// Files are limited to 1 MiB. The error carries an empty JSON path because it concerns the file as
// a whole.
std::optional<std::string> ReadText(const std::filesystem::path& path, TuningError& error) {
    engine::AssetTextResult text = engine::ReadAssetText(path, size_t{1024} * 1024);
    if (!text.text) {
        error = TuningError{path.generic_string(), "", text.error};
        return std::nullopt;
    }
    return std::move(text.text);
}

}  // namespace

Game::TuningResult<GameplayController::LevelType> ParseLevelType(std::string_view text,
                                                                 const std::string& file) {
    TuningError error;
    const std::optional<json> root = Parse(text, file, error);
    if (!root) return error;
    // A missing key becomes null, which equals neither string and so ends in the error below. The
    // comparison is exact: "runner" in lower case is refused.
    const json type = root->value("levelType", json());
    if (type == "Scene") return GameplayController::LevelType::Scene;
    if (type == "Runner") return GameplayController::LevelType::Runner;
    return TuningError{
        file, "/levelType",
        R"(expected "Scene" or "Runner", found )" + engine::CutValueForMessage(type)};
}

Game::TuningResult<GameplayController::LevelType> LoadLevelType(
    const std::filesystem::path& assetsDirectory) {
    const std::filesystem::path path = assetsDirectory / RunnerAssets::kFolder / "level_type.json";
    std::error_code ec;
    // With the error code overload a failed lookup returns false instead of throwing, so it gives
    // scene levels just as a missing file does. A file that exists but can't be read or parsed is
    // an error.
    if (!std::filesystem::exists(path, ec)) return GameplayController::LevelType::Scene;
    TuningError error;
    const std::optional<std::string> text = ReadText(path, error);
    if (!text) return error;
    return ParseLevelType(*text, path.generic_string());
}

// The levels are handled completely before the runner's text is parsed, so when both are bad the
// error is about the levels. The file names serve only for messages.
Game::TuningResult<RunnerAssets> ParseRunnerLevels(std::string_view levelsJson,
                                                   std::string_view runnerJson,
                                                   const std::string& levelsFile,
                                                   const std::string& runnerFile) {
    RunnerAssets assets;
    TuningError error;
    const std::optional<json> levels = Parse(levelsJson, levelsFile, error);
    if (!levels) return error;
    if (auto e = ReadLevels(*levels, levelsFile, assets)) return *e;
    const std::optional<json> runner = Parse(runnerJson, runnerFile, error);
    if (!runner) return error;
    if (auto e = ReadRunner(*runner, runnerFile, assets)) return *e;
    return assets;
}

// All three files must be readable before anything is parsed, so a missing stage table fails the
// load even when the other two are good.
Game::TuningResult<RunnerAssets> LoadRunnerAssets(const std::filesystem::path& assetsDirectory) {
    const std::filesystem::path folder = assetsDirectory / RunnerAssets::kFolder;
    TuningError error;
    const std::optional<std::string> levels = ReadText(folder / "levels.json", error);
    if (!levels) return error;
    const std::optional<std::string> runner = ReadText(folder / "runner.json", error);
    if (!runner) return error;
    const std::optional<std::string> stages = ReadText(folder / "StagesInfo.json", error);
    if (!stages) return error;
    auto assets = ParseRunnerLevels(*levels, *runner, (folder / "levels.json").generic_string(),
                                    (folder / "runner.json").generic_string());
    // value() below is used only once the result is known to hold assets, so the error has to
    // leave here.
    if (!assets) return assets;
    assets.value().stagesInfo = *stages;
    return assets;
}
