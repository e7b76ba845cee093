/*
 * Checks that the shipped runner data loads and builds, and that damaged data is reported at the
 * right place. RunnerFolder makes an edited scratch copy of the data, LoadRunnerAssets reads it,
 * and BuildEveryLevel hands the result to a RuntimeLevelCreator while a LogCapture listens. A
 * fault can therefore show in two ways: as a failed load, or as an error logged during building.
 * The level type is tested on its own, mostly from JSON text.
 */
#include "runner/runner_assets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "runner/runtime_level_creator.h"
#include "tests/runner/log_capture.h"

namespace {

namespace fs = std::filesystem;

// Falls back to the current directory when the variable is unset, so the tests then have to be
// started from the source root.
fs::path ShippedAssets() {
    const char* root = std::getenv("MD_SOURCE_DIR");
    return fs::path(root ? root : ".") / "assets";
}

// A copy of the shipped runner folder in a scratch folder, with some files changed or removed.
class RunnerFolder {
public:
    // Keys are file names inside the runner folder. A text replaces the file's content, a null
    // removes the file, and files not named stay as shipped.
    explicit RunnerFolder(const std::map<std::string, const char*>& changes) {
        // The object's address keeps folders that are alive at the same time in one process apart.
        _root = fs::temp_directory_path() /
                ("md_runner_assets_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        // An address can come up again in a later run, so leftovers under the same name are
        // cleared first.
        fs::remove_all(_root);
        fs::create_directories(_root / RunnerAssets::kFolder);
        fs::copy(ShippedAssets() / RunnerAssets::kFolder, _root / RunnerAssets::kFolder,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (const auto& [file, text] : changes) {
            const fs::path path = _root / RunnerAssets::kFolder / file;
            // Null and empty text differ: an empty string would leave an empty file in place.
            if (!text) {
                fs::remove(path);
                continue;
            }
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the folder is loaded. Binary mode writes the bytes exactly as given.
            std::ofstream(path, std::ios::binary) << text;
        }
    }
    ~RunnerFolder() {
        std::error_code ec;
        // The error_code form does not throw on a failed removal; an exception leaving a
        // destructor would end the process.
        fs::remove_all(_root, ec);
    }
    RunnerFolder(const RunnerFolder&) = delete;
    RunnerFolder& operator=(const RunnerFolder&) = delete;

    const fs::path& root() const { return _root; }

private:
    fs::path _root;
};

// Every level the assets hold built by a creator reading their stage table; the errors logged
// on the way.
std::vector<std::string> BuildEveryLevel(const RunnerAssets& assets) {
    engine::Engine engine({2});
    // Must exist before the creator is set up, because faults in the stage table are logged at
    // that point and not in CreateLevel.
    LogCapture log;
    engine.world().BeginConstruction();
    auto& creator = engine::GameObject::Create("Creator").AddComponent<RuntimeLevelCreator>();
    creator.stagesInfo = assets.stagesInfo;
    engine.world().EndConstruction();
    for (const LevelData& level : assets.levels) {
        LevelManager* built = creator.CreateLevel(level);
        // An ASSERT cannot be used in a function that returns a value, and EXPECT also lets the
        // remaining levels be built.
        EXPECT_NE(built, nullptr) << "level " << level.levelID;
    }
    // The lines are copied out before log is destroyed and the previous sink returns.
    return log.errors;
}

TEST(RunnerAssets, TheShippedLevelsLoadAndBuildWithoutAnError) {
    auto loaded = LoadRunnerAssets(ShippedAssets());
    ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
    // A lower bound, so adding levels does not break the test.
    EXPECT_GE(loaded.value().levels.size(), 8u);
    // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
    // logged lines.
    EXPECT_EQ(BuildEveryLevel(loaded.value()), std::vector<std::string>{});
    auto type = LoadLevelType(ShippedAssets());
    ASSERT_TRUE(type.ok()) << type.error().ToString();
    EXPECT_EQ(type.value(), GameplayController::LevelType::Scene) << "scene levels by default";
}

// A fault in the level files stops the start with one line naming the file, the place and what
// was wrong; a fault in the stage table is logged when a level is built, naming the level and the
// stage id, and the level is built without that stage.
TEST(RunnerAssets, EveryFaultIsNamedWhereItIs) {
    struct Case {
        const char* what;
        std::map<std::string, const char*> changes;
        // Part of the load's error; empty when the assets load.
        std::string loadError;
        // Part of an error logged while the levels are built; empty when none is expected.
        std::string logged;
    };
    // generic_string gives forward slashes on every platform, so one expected text serves them
    // all.
    const std::string levels = (fs::path("runner") / "levels.json").generic_string();
    const std::string runner = (fs::path("runner") / "runner.json").generic_string();
    // Places in the files count from zero, and a repeated level id is reported at its second use:
    // ids 2, 1, 2 give /levels/2, which points back to /levels/0. For the missing stage, "1, 9_2,
    // 2" is cut to 1, 9 and 2, and the case relies on the shipped table having no 9. That case
    // also shows that levelOrder may name a level, here 1, that is not in the list.
    const Case cases[] = {
        {"missing levels",
         {{"levels.json", nullptr}},
         levels + ": expected a file, found none",
         ""},
        {"missing stage table",
         {{"StagesInfo.json", nullptr}},
         "StagesInfo.json: expected a file, found none",
         ""},
        {"missing tuning",
         {{"runner.json", nullptr}},
         runner + ": expected a file, found none",
         ""},
        {"levels not JSON", {{"levels.json", "{\"levelOrder\": \"1\", "}}, levels + ": line 1", ""},
        {"tuning not JSON", {{"runner.json", "{moveSpeed: 4}"}}, runner + ": line 1", ""},
        {"levels not an object", {{"levels.json", "[1, 2]"}}, "expected an object, found", ""},
        {"level id zero",
         {{"levels.json", R"({"levelOrder": "1", "levels": [{"levelID": 0, "stageIDs": "1"}]})"}},
         "/levels/0/levelID: expected a whole number from 1 to 100000, found 0",
         ""},
        {"level id a word",
         {{"levels.json",
           R"({"levelOrder": "1", "levels": [{"levelID": "one", "stageIDs": "1"}]})"}},
         "/levels/0/levelID: expected a whole number",
         ""},
        {"level id a fraction",
         {{"levels.json", R"({"levelOrder": "1", "levels": [{"levelID": 1.5, "stageIDs": "1"}]})"}},
         "/levels/0/levelID: expected a whole number",
         ""},
        {"level id twice",
         {{"levels.json", R"({"levelOrder": "1, 2", "levels": [{"levelID": 2, "stageIDs": "1"},
             {"levelID": 1, "stageIDs": "1"}, {"levelID": 2, "stageIDs": "3"}]})"}},
         "/levels/2/levelID: expected an id no other level has, found 2, the id of /levels/0",
         ""},
        {"no stages",
         {{"levels.json", R"({"levelOrder": "1", "levels": [{"levelID": 1, "stageIDs": ""}]})"}},
         "/levels/0/stageIDs: expected a non-empty string",
         ""},
        {"speed out of range",
         {{"runner.json", R"({"moveSpeed": -2})"}},
         runner + ": /moveSpeed",
         ""},
        {"stage id missing from the table",
         {{"levels.json",
           R"({"levelOrder": "1, 3", "levels": [{"levelID": 3, "stageIDs": "1, 9_2, 2"}]})"}},
         "",
         "Runner level 3: stage id \"9\" is not in StagesInfo; the level is built without it"},
        {"stage id twice in the table",
         {{"StagesInfo.json", R"({"stageInfos": [{"id": "1", "name": "Straight"},
             {"id": "2", "name": "CurveLeft"}, {"id": "1", "name": "Ramp"}]})"},
          {"levels.json",
           R"({"levelOrder": "1", "levels": [{"levelID": 1, "stageIDs": "1, 2"}]})"}},
         "",
         "Duplicated stage id: 1"},
        {"stage table not JSON",
         {{"StagesInfo.json", "{\"stageInfos\": ["}},
         "",
         "StagesInfo: line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one pass, so the scratch folder is removed on continue and on a failed ASSERT
        // as well.
        RunnerFolder folder(c.changes);
        auto loaded = LoadRunnerAssets(folder.root());
        // A failed load has no value to build from, so these cases end here. Broken content in the
        // stage table passes the load and is caught below.
        if (!c.loadError.empty()) {
            ASSERT_FALSE(loaded.ok());
            EXPECT_NE(loaded.error().ToString().find(c.loadError), std::string::npos)
                << loaded.error().ToString();
            continue;
        }
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        const std::vector<std::string> errors = BuildEveryLevel(loaded.value());
        // errors.front() in the message below needs at least one line.
        ASSERT_FALSE(errors.empty());
        bool found = false;
        // The expected line may come after others, so the whole list is searched.
        for (const std::string& e : errors) found = found || e.find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << errors.front();
    }
}

TEST(RunnerAssets, LevelTypeIsSceneOrRunnerAndNothingElse) {
    struct Case {
        const char* text;
        // Empty when the text must be rejected.
        std::optional<GameplayController::LevelType> type;
    };
    // The match is exact and case-sensitive, so "runner" fails just as a number, a missing key or
    // text that is not JSON does.
    const Case cases[] = {
        {R"({"levelType": "Scene"})", GameplayController::LevelType::Scene},
        {R"({"levelType": "Runner"})", GameplayController::LevelType::Runner},
        {R"({"levelType": "runner"})", std::nullopt},
        {R"({"levelType": 1})", std::nullopt},
        {R"({})", std::nullopt},
        {"Runner", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = ParseLevelType(c.text, "level_type.json");
        // Stops on a mismatch, so that neither value() nor error() is read from a result that
        // lacks it.
        ASSERT_EQ(parsed.ok(), c.type.has_value());
        if (c.type) {
            EXPECT_EQ(parsed.value(), *c.type);
        } else {
            EXPECT_NE(parsed.error().ToString().find("level_type.json: "), std::string::npos);
        }
    }
    // A string that names no type is quoted back in the message, next to the two accepted ones.
    EXPECT_NE(ParseLevelType(R"({"levelType": "Tower"})", "level_type.json")
                  .error()
                  .ToString()
                  .find("expected \"Scene\" or \"Runner\", found \"Tower\""),
              std::string::npos);
}

}  // namespace
