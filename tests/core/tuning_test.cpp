/*
 * Loads the game's balancing data from JSON and checks both that the shipped files are accepted
 * and that a broken one is refused with an exact message. Most failure tests copy the shipped
 * assets to a temporary folder, spoil one file and compare the whole error text, so a change of
 * wording in the loader has to be repeated here. Some tests hand text straight to the zombie
 * parser instead. The last fixture skips the files and builds a turret table in memory to check
 * the lookups by type and level.
 */
#include "core/tuning.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/memory_stores.h"

namespace Game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Looks under MD_SOURCE_DIR when it is set and otherwise under the working directory, so without
// the variable the tests have to run from the source root.
fs::path ShippedAssets() {
    const char* root = std::getenv("MD_SOURCE_DIR");
    return fs::path(root ? root : ".") / "assets";
}

// json::parse throws on a missing or malformed file, so a mistake in the test data stops the test
// here instead of passing an empty value on.
json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

void WriteText(const fs::path& path, const std::string& text) {
    // Binary mode keeps each byte as given, which the tests that count bytes and columns depend
    // on; trunc drops the old content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A copy of the shipped assets in a fresh folder, for breaking one file at a time.
class AssetFolder {
public:
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for several folders within one process.
    AssetFolder() {
        _dir = fs::temp_directory_path() /
               ("md_tuning_" + std::to_string(::getpid()) + "_" + std::to_string(_counter++));
        // A run that ended early may have left a folder of the same name, and copy_file fails when
        // its target already exists.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        for (const char* name :
             {"game_settings_level1.json", "game_settings.json", "turrets.json", "zombies.json"}) {
            fs::copy_file(ShippedAssets() / name, _dir / name);
        }
    }
    ~AssetFolder() {
        // The overload with an error code does not throw. An exception leaving a destructor would
        // end the whole test program.
        std::error_code ignored;
        fs::remove_all(_dir, ignored);
    }
    const fs::path& dir() const { return _dir; }

    // Parses the file, lets the caller change the tree and writes it back. The file must still be
    // valid JSON, so tests that need broken text write it directly.
    void Edit(const std::string& file, const std::function<void(json&)>& edit) {
        json j = ReadJson(_dir / file);
        edit(j);
        WriteText(_dir / file, j.dump(2));
    }

private:
    fs::path _dir;
    // Shared by all instances, so it keeps counting from one test to the next.
    static inline int _counter = 0;
};

TEST(TuningTest, TheShippedAssetsLoadCleanly) {
    auto result = LoadTuning(ShippedAssets());
    ASSERT_TRUE(result.ok()) << result.error().ToString();
    const Tuning& t = result.value();
    // Both settings are dereferenced below, so the test stops here if either is missing.
    ASSERT_TRUE(t.level1 && t.laterLevels);
    EXPECT_EQ(t.level1->moneyRequiredForLevel2, 5000);
    ASSERT_NE(t.level1->turretsData, nullptr);
    ASSERT_NE(t.level1->zombiesData, nullptr);
    // Both assets name the same tables, which are loaded once and shared.
    EXPECT_EQ(t.level1->turretsData, t.laterLevels->turretsData);
    // One entry, although two settings files name the table, shows that the second reference
    // reused the first load.
    EXPECT_EQ(t.turretTables.size(), 1u);

    const TurretsData& turrets = *t.level1->turretsData;
    EXPECT_EQ(turrets.gunTurrets.size(), 8u);
    ASSERT_GE(turrets.bladeTurrets.size(), 4u);
    // Blades have to come in both kinds, so that the skill flag really varies in the shipped data.
    bool anySkill = false, anyWithout = false;
    for (const TurretData& blade : turrets.bladeTurrets) {
        anySkill = anySkill || blade.hasScaleSkill;
        anyWithout = anyWithout || !blade.hasScaleSkill;
    }
    EXPECT_TRUE(anySkill && anyWithout);
    // Three is also the least the loader accepts, one row per spawn tier.
    EXPECT_EQ(t.level1->zombiesData->zombies.size(), 3u);

    // Prices grow with every purchase in both assets.
    for (const GameSettings* s : {t.level1.get(), t.laterLevels.get()}) {
        // A coefficient of exactly 1 would keep the price flat and one below it would make each
        // purchase cheaper, so the bound is strict.
        EXPECT_GT(s->turretCostCoefficient, 1.0f);
        EXPECT_GT(s->slotCostCoefficient, 1.0f);
        EXPECT_GT(s->zombieValueUpgradeCostCoefficient, 1.0f);
        EXPECT_GT(s->zombieSpawnRateCostCoefficient, 1.0f);
    }
}

// One way to break a shipped file: which file, the change to its JSON tree and the message it must
// cause. The name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
struct BrokenCase {
    const char* name;
    const char* file;
    std::function<void(json&)> edit;
    const char* expected;  // after "<folder>/"
};

class BrokenAssetTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenAssetTest, IsReportedWithFilePathAndExpectation) {
    const BrokenCase& c = GetParam();
    AssetFolder folder;
    folder.Edit(c.file, c.edit);
    auto result = LoadTuning(folder.dir());
    ASSERT_FALSE(result.ok());
    // The full text is compared, so the loader must report this fault and no other. generic_string
    // gives forward slashes on each platform.
    EXPECT_EQ(result.error().ToString(), folder.dir().generic_string() + "/" + c.expected);
}

// Each message gives the file, the path to the value as a JSON Pointer, what was expected and what
// was found. A row's level must equal its index, so setting level 4 in gun row 3 yields
// "/gunTurrets/3/level: expected 3, found 4". In such a path a slash inside a key is written ~1,
// so "a/b" appears as a~1b. Money limits exclude their upper end: 1e33 itself is refused.
const BrokenCase kBrokenCases[] = {
    {"GunLevelOutOfOrder", "turrets.json", [](json& j) { j["gunTurrets"][3]["level"] = 4; },
     "turrets.json: /gunTurrets/3/level: expected 3, found 4"},
    {"BladeRowInGunList", "turrets.json", [](json& j) { j["gunTurrets"][1]["type"] = "Blade"; },
     "turrets.json: /gunTurrets/1/type: expected \"Gun\", found \"Blade\""},
    {"UnknownTurretType", "turrets.json", [](json& j) { j["bladeTurrets"][0]["type"] = "Laser"; },
     "turrets.json: /bladeTurrets/0/type: expected \"Blade\", found \"Laser\""},
    {"LevelAsText", "turrets.json", [](json& j) { j["gunTurrets"][0]["level"] = "0"; },
     "turrets.json: /gunTurrets/0/level: expected an integer, found a string"},
    {"FractionalLevel", "turrets.json", [](json& j) { j["gunTurrets"][0]["level"] = 0.5; },
     "turrets.json: /gunTurrets/0/level: expected an integer, found 0.5"},
    {"ZeroAttackSpeed", "turrets.json",
     [](json& j) { j["gunTurrets"][2]["stats"]["attackSpeed"] = 0; },
     "turrets.json: /gunTurrets/2/stats/attackSpeed: expected a number above 0 and at most 100, "
     "found 0"},
    {"MissingStats", "turrets.json", [](json& j) { j["gunTurrets"][5].erase("stats"); },
     "turrets.json: /gunTurrets/5/stats: missing required key"},
    {"MisspeltStat", "turrets.json",
     [](json& j) {
         auto& s = j["gunTurrets"][0]["stats"];
         // Renaming the key leaves one unknown and one missing. The expected message shows that
         // the unknown key is reported first, which points straight at the typing mistake.
         s["attackRnage"] = s["attackRange"];
         s.erase("attackRange");
     },
     "turrets.json: /gunTurrets/0/stats/attackRnage: unknown key"},
    {"BladeSkillNotABoolean", "turrets.json",
     [](json& j) { j["bladeTurrets"][2]["hasScaleSkill"] = 1; },
     "turrets.json: /bladeTurrets/2/hasScaleSkill: expected a boolean, found a number"},
    {"GunWithSkill", "turrets.json", [](json& j) { j["gunTurrets"][0]["hasScaleSkill"] = true; },
     "turrets.json: /gunTurrets/0/hasScaleSkill: expected false (only blades have the skill), "
     "found true"},
    {"NineGunRows", "turrets.json",
     [](json& j) {
         json row = j["gunTurrets"][7];
         // The ninth row gets the level that fits its position, so only the number of rows is
         // wrong and the message has to be about that.
         row["level"] = 8;
         j["gunTurrets"].push_back(row);
     },
     "turrets.json: /gunTurrets: expected at most 8 rows (slot codes hold gun levels 0 to 7), "
     "found 9"},
    {"NoBlades", "turrets.json", [](json& j) { j["bladeTurrets"] = json::array(); },
     "turrets.json: /bladeTurrets: expected at least 1 row, found 0"},
    {"GunListNotAnArray", "turrets.json", [](json& j) { j["gunTurrets"] = json::object(); },
     "turrets.json: /gunTurrets: expected an array, found an object"},
    {"RootNotAnObject", "turrets.json", [](json& j) { j = json::array(); },
     "turrets.json: /: expected an object, found an array"},
    {"TwoZombieTiers", "zombies.json", [](json& j) { j["zombies"].erase(2); },
     "zombies.json: /zombies: expected at least 3 rows (one per spawn tier), found 2"},
    {"ZombieWithoutHealth", "zombies.json", [](json& j) { j["zombies"][1]["health"] = 0; },
     "zombies.json: /zombies/1/health: expected a number above 0 and at most 1e+09, found 0"},
    {"NegativeZombieValue", "zombies.json", [](json& j) { j["zombies"][0]["value"] = -1; },
     "zombies.json: /zombies/0/value: expected an amount of money of at least 0 and below 1e+33, "
     "found -1"},
    {"ZombieLevelOutOfOrder", "zombies.json", [](json& j) { j["zombies"][2]["level"] = 1; },
     "zombies.json: /zombies/2/level: expected 2, found 1"},
    {"ProbabilityAboveOne", "game_settings_level1.json", [](json& j) { j["gunTurretRate"] = 1.5; },
     "game_settings_level1.json: /gunTurretRate: expected a probability in [0, 1], found 1.5"},
    {"NegativeTierRate", "game_settings.json", [](json& j) { j["T3ZombieSpawnRate"] = -0.1; },
     "game_settings.json: /T3ZombieSpawnRate: expected a probability in [0, 1], found -0.1"},
    {"TierRatesAboveOne", "game_settings.json",
     [](json& j) {
         // Each rate is a valid probability alone; only the sum, 0.75 + 0.5 = 1.25, breaks the
         // rule. Both have exact binary forms, so the sum prints without rounding digits.
         j["T1ZombieSpawnRate"] = 0.75;
         j["T2ZombieSpawnRate"] = 0.5;
     },
     "game_settings.json: /T2ZombieSpawnRate: expected T1ZombieSpawnRate + T2ZombieSpawnRate "
     "at most 1, found 1.25"},
    {"ZeroSpawnInterval", "game_settings_level1.json",
     [](json& j) { j["zombieSpawnInterval"] = 0; },
     "game_settings_level1.json: /zombieSpawnInterval: expected a number from 0.05 to 3600, "
     "found 0"},
    {"MissingStartMoney", "game_settings_level1.json", [](json& j) { j.erase("startMoney"); },
     "game_settings_level1.json: /startMoney: missing required key"},
    {"FlagAsNumber", "game_settings_level1.json", [](json& j) { j["isGemActive"] = 0; },
     "game_settings_level1.json: /isGemActive: expected a boolean, found a number"},
    {"LevelPriceNotWhole", "game_settings_level1.json",
     [](json& j) { j["moneyRequiredForLevel2"] = 4999.5; },
     "game_settings_level1.json: /moneyRequiredForLevel2: expected an integer, found 4999.5"},
    {"LevelPriceHuge", "game_settings_level1.json",
     [](json& j) { j["moneyRequiredForLevel2"] = 9000000000LL; },
     "game_settings_level1.json: /moneyRequiredForLevel2: expected an integer that fits an int, "
     "found 9000000000"},
    {"FogWithThreeChannels", "game_settings.json",
     [](json& j) {
         // The alpha channel is left out, so the length of the list is at fault and not one of its
         // values.
         j["fogColor"] = json::array({0.1, 0.2, 0.3});
     },
     "game_settings.json: /fogColor: expected 4 numbers (red, green, blue, alpha), found 3"},
    {"FogChannelAboveOne", "game_settings.json", [](json& j) { j["fogColor"][3] = 2; },
     "game_settings.json: /fogColor/3: expected a number in [0, 1], found 2"},
    {"TableOutsideTheFolder", "game_settings.json",
     [](json& j) { j["turretsData"] = "../turrets.json"; },
     "game_settings.json: /turretsData: expected a file name in the assets folder, found "
     "\"../turrets.json\""},
    {"TableThatDoesNotExist", "game_settings_level1.json",
     [](json& j) { j["zombiesData"] = "zombies_v2.json"; },
     "game_settings_level1.json: /zombiesData: names zombies_v2.json: expected a file, found none"},
    {"TableNameTooLong", "game_settings.json",
     [](json& j) { j["turretsData"] = std::string(300, 't') + ".json"; },
     "game_settings.json: /turretsData: expected a file name of at most 100 characters, found 305 "
     "characters starting \"ttttttttttttttttttttttttttttttttttttttt..."},
    {"SpawnRateCoefficientHuge", "game_settings.json",
     [](json& j) { j["zombieSpawnRateCoefficient"] = 1e20; },
     "game_settings.json: /zombieSpawnRateCoefficient: expected a number above 0 and at most 10, "
     "found 1e+20"},
    {"CostBeyondAnyPrice", "game_settings.json", [](json& j) { j["turretCostBase"] = 1e38; },
     "game_settings.json: /turretCostBase: expected an amount of money above 0 and below 1e+33, "
     "found 1e+38"},
    {"CostAtTheMoneyCeiling", "game_settings.json", [](json& j) { j["slotCostBase"] = 1e33; },
     "game_settings.json: /slotCostBase: expected an amount of money above 0 and below 1e+33, "
     "found 1e+33"},
    {"ZombieValueBeyondAFloat", "zombies.json", [](json& j) { j["zombies"][1]["value"] = 1e39; },
     "zombies.json: /zombies/1/value: expected a number that fits a float, found 1e+39"},
    {"NegativeStartMoney", "game_settings.json", [](json& j) { j["startMoney"] = -1; },
     "game_settings.json: /startMoney: expected an amount of money of at least 0 and below 1e+33, "
     "found -1"},
    {"NumberBeyondAFloat", "game_settings.json", [](json& j) { j["slotCostBase"] = 1e300; },
     "game_settings.json: /slotCostBase: expected a number that fits a float, found 1e+300"},
    {"ZombieHealthHuge", "zombies.json", [](json& j) { j["zombies"][2]["health"] = 9.2e18; },
     "zombies.json: /zombies/2/health: expected a number above 0 and at most 1e+09, found "
     "9.2e+18"},
    {"StartMoneyAtTheMoneyCeiling", "game_settings_level1.json",
     [](json& j) { j["startMoney"] = 1e33; },
     "game_settings_level1.json: /startMoney: expected an amount of money of at least 0 and below "
     "1e+33, found 1e+33"},
    {"GunDamageHuge", "turrets.json",
     [](json& j) { j["gunTurrets"][0]["stats"]["attackDamage"] = 3e9; },
     "turrets.json: /gunTurrets/0/stats/attackDamage: expected a number above 0 and at most "
     "1e+09, found 3e+09"},
    {"LevelPriceZero", "game_settings.json", [](json& j) { j["moneyRequiredForLevel2"] = 0; },
     "game_settings.json: /moneyRequiredForLevel2: expected an integer above 0, found 0"},
    {"TooManyZombieRows", "zombies.json",
     [](json& j) {
         // Grows the list to 65, one above the limit, however many rows the shipped file has.
         while (j["zombies"].size() < 65) {
             json row = j["zombies"].back();
             // The size before the push is the index of the new row, so with three rows the next
             // gets level 3 and the order stays valid.
             row["level"] = j["zombies"].size();
             j["zombies"].push_back(row);
         }
     },
     "zombies.json: /zombies: expected at most 64 rows, found 65"},
    {"TooManyBladeRows", "turrets.json",
     [](json& j) {
         while (j["bladeTurrets"].size() < 65) {
             // Copies the last row before appending, since push_back may move the array's storage
             // and the level has to change in the copy alone.
             json row = j["bladeTurrets"].back();
             row["level"] = j["bladeTurrets"].size();
             j["bladeTurrets"].push_back(row);
         }
     },
     "turrets.json: /bladeTurrets: expected at most 64 rows, found 65"},
    {"UnknownKeyWithASlash", "zombies.json", [](json& j) { j["zombies"][0]["a/b"] = 1; },
     "zombies.json: /zombies/0/a~1b: unknown key"},
};

// The last argument names each test after its case, so a failure shows "GunLevelOutOfOrder" and
// not a bare index.
INSTANTIATE_TEST_SUITE_P(Assets, BrokenAssetTest, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Money's domain is the number format's, not today's tuning: a designer may try an economy of
// 1e30 and every int the int range holds.
TEST(TuningTest, AHugeEconomyLoads) {
    AssetFolder folder;
    // Both settings files change, because each one is checked on its own.
    for (const char* file : {"game_settings_level1.json", "game_settings.json"}) {
        folder.Edit(file, [](json& j) {
            for (const char* key :
                 {"startMoney", "turretCostBase", "slotCostBase", "zombieSpawnRateUpgradeCostBase",
                  "zombieValueBase", "zombieValueUpgradeCostBase"}) {
                // 1e30 is a thousandth of the 1e33 ceiling that the broken cases run into.
                j[key] = 1e30;
            }
            // The largest value a 32-bit int holds, so it must load, while the 9000000000 among
            // the broken cases must not.
            j["moneyRequiredForLevel2"] = 2147483647;
        });
    }
    folder.Edit("zombies.json", [](json& j) { j["zombies"][0]["value"] = 1e30; });
    auto result = LoadTuning(folder.dir());
    ASSERT_TRUE(result.ok()) << result.error().ToString();
    EXPECT_FLOAT_EQ(result.value().level1->startMoney, 1e30f);
    EXPECT_FLOAT_EQ(result.value().laterLevels->turretCostBase, 1e30f);
    EXPECT_EQ(result.value().laterLevels->moneyRequiredForLevel2, 2147483647);
}

TEST(TuningTest, NotJsonIsReportedWithLineAndColumn) {
    // Lines and columns count from 1. On the third line four spaces come first, the 0 stands in
    // column 15 and the second comma, where the text stops being JSON, in column 17. The message
    // then quotes the rest of that line.
    auto result = ParseZombiesData("{\n  \"zombies\": [\n    {\"level\": 0,,}\n  ]\n}", "z.json");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().ToString(), "z.json: line 3, column 17: expected JSON, found ,}");
}

TEST(TuningTest, AFileThatIsNoAssetIsRefusedWithItsName) {
    // Unlike the cases above, these act on the file itself and not on its JSON tree, so they can
    // leave a folder, an oversized file or text that does not parse.
    struct Case {
        const char* name;
        const char* file;
        std::function<void(const fs::path&)> spoil;
        std::string expected;  // after the file's path
    };
    const Case cases[] = {
        {"SettingsAreAFolder", "game_settings_level1.json",
         [](const fs::path& p) {
             // The file has to go first, as create_directory does not replace an existing file.
             fs::remove(p);
             fs::create_directory(p);
         },
         ": expected a file, found a folder"},
        {"TurretsTooBig", "turrets.json",
         [](const fs::path& p) { WriteText(p, std::string(1024 * 1024 + 1, ' ')); },
         ": expected a file of at most 1048576 bytes, found 1048577 bytes"},
        {"ZombiesDeeplyNested", "zombies.json",
         [](const fs::path& p) { WriteText(p, "{\"zombies\":\n" + std::string(100000, '[')); },
         ": line 2, column 16: expected lists and objects nested at most 16 deep, found deeper"},
        {"HealthBeyondADouble", "zombies.json",
         [](const fs::path& p) { WriteText(p, R"({"zombies": [{"level": 0, "health": 1e400}]})"); },
         ": line 1, column 37: expected a number that fits a double, found 1e400"},
        {"ALongLineIsNotEchoed", "game_settings.json",
         [](const fs::path& p) { WriteText(p, "{\"a\": " + std::string(900000, 'x') + "}"); },
         ": line 1, column 7: expected JSON, found "
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so damage from one cannot cause the error expected of the
        // next.
        AssetFolder folder;
        const fs::path file = folder.dir() / c.file;
        c.spoil(file);
        auto result = LoadTuning(folder.dir());
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error().ToString(), file.generic_string() + c.expected) << c.name;
    }
}

// Found by fuzzing: a key holding a newline split the refusal over two lines.
TEST(TuningTest, AKeyWithAControlCharacterIsNamedOnOneLine) {
    // The doubled backslash puts the JSON escape \n into the text, so the parsed key holds a real
    // newline, and the message shows a question mark in its place.
    auto result = ParseZombiesData("{\"zom\\nbies\": []}", "z.json");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().ToString(), "z.json: /zom?bies: unknown key");
}

TEST(TuningTest, AMissingSettingsFileIsReported) {
    AssetFolder folder;
    // The level 1 settings stay in place, which shows that the second file is required as well.
    fs::remove(folder.dir() / "game_settings.json");
    auto result = LoadTuning(folder.dir());
    ASSERT_FALSE(result.ok());
    // There is no content to point into, so the message has the file's path but neither a line nor
    // a path within the JSON.
    EXPECT_EQ(result.error().ToString(), (folder.dir() / "game_settings.json").generic_string() +
                                             ": expected a file, found none");
}

// Sets up a game manager around a small table built by hand, so the lookups are tested apart from
// the loader and the shipped numbers.
class TurretLookupTest : public ::testing::Test {
protected:
    // Sets only the level and the type, the two things these lookups are checked by; the other
    // fields keep their defaults.
    static TurretData Row(int level, TurretType type) {
        TurretData row;
        row.level = level;
        row.type = type;
        return row;
    }

    TurretLookupTest() {
        // Put in place before the manager is created, so these tests work with preferences held in
        // memory.
        engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
        // The two lists differ in length on purpose: a lookup in the wrong one would give 7 where
        // 3 is expected.
        for (int i = 0; i < 8; ++i) table.gunTurrets.push_back(Row(i, TurretType::Gun));
        for (int i = 0; i < 4; ++i) table.bladeTurrets.push_back(Row(i, TurretType::Blade));
        // The settings hold a plain pointer to the table, which is declared before them and so
        // outlives them.
        settings.turretsData = &table;
        manager = &engine::GameObject::Create("GameManager").AddComponent<GameManager>();
        // Both slots get the same settings, so the table is the same whichever one the manager
        // uses.
        manager->gameSettingslv1 = manager->gameSettingslv2 = &settings;
    }

    engine::World world;
    TurretsData table;
    GameSettings settings;
    GameManager* manager = nullptr;
};

TEST_F(TurretLookupTest, LevelsOutsideTheTableHaveNoRow) {
    // With eight rows the valid levels are 0 to 7, so -1 and 8 test the first value beyond each
    // end.
    EXPECT_EQ(table.GetTurretDataOf(TurretType::Gun, -1), nullptr);
    EXPECT_EQ(table.GetTurretDataOf(TurretType::Gun, 8), nullptr);
    // The cast makes a type that is neither gun nor blade; the answer is again null, not a row
    // from one of the lists.
    EXPECT_EQ(table.GetTurretDataOf(static_cast<TurretType>(5), 0), nullptr);
    ASSERT_NE(table.GetTurretDataOf(TurretType::Blade, 3), nullptr);
    EXPECT_EQ(table.GetTurretDataOf(TurretType::Blade, 3)->type, TurretType::Blade);
    EXPECT_EQ(table.GetTurretDataOf(TurretType::Gun, 7)->level, 7);
}

TEST_F(TurretLookupTest, TheTopLevelIsTheLastRow) {
    EXPECT_EQ(table.GetMaxLevelOfType(TurretType::Blade), 3);
    EXPECT_EQ(table.GetMaxLevelOfType(TurretType::Gun), 7);
    // An unknown type has no rows and yields 0, so a caller cannot tell it from a type whose only
    // level is 0.
    EXPECT_EQ(table.GetMaxLevelOfType(static_cast<TurretType>(9)), 0);
    EXPECT_TRUE(table.GetTurretDataOf(TurretType::Blade, 3)->isMaxLevel(table));
    EXPECT_FALSE(table.GetTurretDataOf(TurretType::Blade, 2)->isMaxLevel(table));
    // Level 3 is the top for blades but not for guns, so the row has to be measured against the
    // list of its own type.
    EXPECT_FALSE(table.GetTurretDataOf(TurretType::Gun, 3)->isMaxLevel(table));
}

}  // namespace
}  // namespace Game
