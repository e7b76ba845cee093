/*
 * Checks how the upgrade table is read and how the player's upgrade levels are kept. One half
 * passes JSON text to ParseUpgradeData, or a directory to LoadUpgradeData, and looks at the
 * resulting records or at the exact error text. The other half builds an UpgradeSaveData component
 * in a world, points it at a parsed table of three kinds and at an event, and follows a level from
 * the raised event through the integer list into the stored text and the percentage. In that list
 * a kind's number is its index, so table keys and saved levels must keep the same order.
 */
#include "persistence/upgrade_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/memory_stores.h"
#include "persistence/save_manager.h"
#include "persistence/upgrade_save_data.h"

namespace {

using nlohmann::json;

// The parser asks this predicate about icon names. Record uses "star", so an icon error can only
// come from the case that writes "dragon".
bool KnownSprite(std::string_view name) { return name == "heart" || name == "star"; }

// Leaves out postfix and upgradeType, so tables built from it also show that the parser accepts a
// record without them. With a start of 0 and a rate of 5, level 1 is worth 5 percent and level 2
// would be worth 10.
json Record(const std::string& name) {
    return {{"name", name},    {"description", name + " does things"},
            {"startValue", 0}, {"increaseRate", 5},
            {"icon", "star"},  {"prefix", "+"}};
}

json Table(int count) {
    // Both lists start as explicit arrays because a default json value is null. Table(0) would
    // otherwise hold null instead of an empty list and would fail for a different reason than the
    // key count.
    json keys = json::array();
    json values = json::array();
    for (int i = 0; i < count; ++i) {
        keys.push_back(i);
        values.push_back(Record("R" + std::to_string(i)));
    }
    return {{"upgradeInfos", {{"keyData", keys}, {"valueData", values}}}};
}

TEST(UpgradeInfoTest, PrintValueWritesPrefixShortestNumberAndPostfix) {
    struct Case {
        char prefix;
        char postfix;
        float value;
        const char* expected;
    };
    // The sign of a negative number comes after the prefix, and negative zero prints without one.
    // The last case adds up to 3.3 with float rounding, yet the shortest text that reads back as
    // the same float is still "3.3".
    const std::vector<Case> cases = {
        {'+', '%', 5.0f, "+5%"},       {' ', '%', 12.5f, " 12.5%"},
        {' ', '%', -7.25f, " -7.25%"}, {' ', '%', 0.0f, " 0%"},
        {' ', '%', -0.0f, " 0%"},      {'+', '%', 0.1f, "+0.1%"},
        {'x', 's', 1500.0f, "x1500s"}, {'+', '%', 3.0f + 0.1f * 3.0f, "+3.3%"},
    };
    for (const Case& c : cases) {
        UpgradeInfo info;
        info.prefix = c.prefix;
        info.postfix = c.postfix;
        EXPECT_EQ(info.PrintValue(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(UpgradeInfo{}.PrintValue(12.5f), " 12.5%") << "the default characters";
}

TEST(UpgradeDataTest, TheShippedTableHasTenKindsInKeyOrderWithDistinctIcons) {
    // The table is looked up under the source directory when the variable is set, and otherwise
    // under the directory the test is started from.
    const char* source = std::getenv("MD_SOURCE_DIR");
    const auto loaded =
        LoadUpgradeData(std::filesystem::path(source ? source : ".") / "assets", {});
    ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
    const UpgradeData& data = loaded.value();
    ASSERT_EQ(data.upgradeInfos.size(), static_cast<size_t>(kUpgradeTypeCount));
    // Counts up along with the iteration, so a gap in the keys or a different order fails at the
    // first kind that is out of place.
    int expected = 0;
    std::vector<std::string> icons;
    for (const auto& [type, info] : data.upgradeInfos) {
        EXPECT_EQ(static_cast<int>(type), expected++);
        EXPECT_EQ(info.upgradeType, type);
        EXPECT_FALSE(info.name.empty());
        // The icon is compared with those of earlier kinds and added afterwards, so it does not
        // match itself.
        EXPECT_EQ(std::count(icons.begin(), icons.end(), info.icon), 0) << info.icon;
        icons.push_back(info.icon);
        EXPECT_EQ(info.ValueAt(0), 0.0f) << info.name << ": no upgrade, no bonus";
        EXPECT_GT(info.increaseRate, 0.0f) << info.name;
        EXPECT_LE(info.increaseRate, 10.0f) << info.name << ": a modest step per level";
    }
}

TEST(UpgradeDataTest, SetUpgradeTypesCopiesEachKeyIntoItsRecord) {
    UpgradeData data;
    data.upgradeInfos[UpgradeType::T4] = UpgradeInfo{};
    data.upgradeInfos[UpgradeType::Damage] = UpgradeInfo{};
    // A record carries its own copy of the kind it is filed under. Records inserted by hand need
    // this call before that copy can be relied on.
    data.SetUpgradeTypes();
    EXPECT_EQ(data.upgradeInfos.at(UpgradeType::T4).upgradeType, UpgradeType::T4);
    EXPECT_EQ(data.upgradeInfos.at(UpgradeType::Damage).upgradeType, UpgradeType::Damage);
}

// Each case damages one thing in a good table of three records and compares the whole message:
// file name, JSON pointer to the spot, what was expected and what was found.
TEST(UpgradeDataTest, BadTablesNameTheFileThePathAndWhatWasExpected) {
    struct Case {
        const char* what;
        std::function<void(json&)> damage;
        const char* message;
    };
    // The explicit json& return type matters: plain auto would return a copy, and the damage would
    // never reach the table.
    auto value = [](json& t, int i) -> json& { return t["upgradeInfos"]["valueData"][i]; };
    // The range cases come from both sides: 1e30 still fits a float but is far above 100, while
    // -100.5 is just below -100. The last case shows that an upgradeType, though optional, must
    // agree with its key when present.
    const std::vector<Case> cases = {
        {"a gap in the keys", [](json& t) { t["upgradeInfos"]["keyData"][1] = 2; },
         "u.json: /upgradeInfos/keyData/1: expected 1 (keys run from 0 without a gap), found 2"},
        {"keys out of order",
         [](json& t) {
             t["upgradeInfos"]["keyData"] = {1, 0, 2};
         },
         "u.json: /upgradeInfos/keyData/0: expected 0 (keys run from 0 without a gap), found 1"},
        {"an unknown field", [&](json& t) { value(t, 2)["colour"] = "red"; },
         "u.json: /upgradeInfos/valueData/2/colour: unknown key"},
        {"an unknown top-level field", [](json& t) { t["extra"] = 1; },
         "u.json: /extra: unknown key"},
        {"a huge rate", [&](json& t) { value(t, 0)["increaseRate"] = 1e30; },
         "u.json: /upgradeInfos/valueData/0/increaseRate: expected a number in [-100, 100] "
         "(percent), found 1e+30"},
        {"a rate past the limit", [&](json& t) { value(t, 1)["startValue"] = -100.5; },
         "u.json: /upgradeInfos/valueData/1/startValue: expected a number in [-100, 100] "
         "(percent), found -100.5"},
        {"a rate that is text", [&](json& t) { value(t, 1)["increaseRate"] = "NaN"; },
         "u.json: /upgradeInfos/valueData/1/increaseRate: expected a number, found a string"},
        {"an unknown sprite", [&](json& t) { value(t, 1)["icon"] = "dragon"; },
         "u.json: /upgradeInfos/valueData/1/icon: expected a sprite name, found \"dragon\""},
        {"a two-letter prefix", [&](json& t) { value(t, 0)["prefix"] = "++"; },
         "u.json: /upgradeInfos/valueData/0/prefix: expected one character, found \"++\""},
        {"a missing name", [&](json& t) { value(t, 0).erase("name"); },
         "u.json: /upgradeInfos/valueData/0/name: missing required key"},
        {"fewer records than keys", [](json& t) { t["upgradeInfos"]["valueData"].erase(2); },
         "u.json: /upgradeInfos/valueData: expected 3 records (one per key), found 2"},
        {"no records", [](json& t) { t = Table(0); },
         "u.json: /upgradeInfos/keyData: expected 1 to 10 keys, found 0"},
        {"too many records", [](json& t) { t = Table(11); },
         "u.json: /upgradeInfos/keyData: expected 1 to 10 keys, found 11"},
        {"a kind that is not its key", [&](json& t) { value(t, 2)["upgradeType"] = 1; },
         "u.json: /upgradeInfos/valueData/2/upgradeType: expected 2 (its key), found 1"},
    };
    for (const Case& c : cases) {
        // A new table for each case keeps one fault from hiding the next.
        json table = Table(3);
        c.damage(table);
        const auto parsed = ParseUpgradeData(table.dump(), "u.json", KnownSprite);
        ASSERT_FALSE(parsed.ok()) << c.what;
        EXPECT_EQ(parsed.error().ToString(), c.message) << c.what;
    }
    const auto broken = ParseUpgradeData("{\"upgradeInfos\": [", "u.json", KnownSprite);
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(broken.error().file, "u.json");
    // Where the text stops being JSON, as every asset's refusal says it.
    EXPECT_EQ(broken.error().message.rfind("line 1, column ", 0), 0u) << broken.error().message;
    const auto good = ParseUpgradeData(Table(3).dump(), "u.json", KnownSprite);
    ASSERT_TRUE(good.ok()) << good.error().ToString();
    // The same table without damage parses, so the refusals above come from the damage. Record
    // sets only the prefix; the '%' is the default postfix.
    EXPECT_EQ(good.value().upgradeInfos.at(UpgradeType::AttackSpeed).PrintValue(10.0f), "+10%");
}

TEST(UpgradeDataTest, AMissingFileIsOneMessage) {
    const auto loaded = LoadUpgradeData("/nonexistent-assets", {});
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().ToString(),
              "/nonexistent-assets/upgrades.json: expected a file, found none");
}

// Gives each test an empty in-memory save store, a table of three kinds and a list of logged
// warnings. Tests seed the store first if they need old data, then call Make, which creates the
// component that loads it.
class UpgradeSaveDataTest : public ::testing::Test {
protected:
    UpgradeSaveDataTest() {
        engine::SetSerialization(std::make_unique<engine::MemorySerializationStore>());
        engine::GameObject::Create("SaveManager").AddComponent<Save::SaveManager>();
        auto parsed = ParseUpgradeData(Table(3).dump(), "u.json", KnownSprite);
        // EXPECT rather than ASSERT, because the fatal form returns from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(parsed.ok());
        data = parsed.value();
        previousSink = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Warning) warnings.emplace_back(line);
        });
    }
    // Members are destroyed after this body, and the warnings list goes before the world.
    // Restoring the sink here keeps a line logged during the world's teardown from being appended
    // to a dead list.
    ~UpgradeSaveDataTest() override {
        engine::Log::SetSink(std::move(previousSink));
        engine::SetSerialization(nullptr);
    }

    Save::UpgradeSaveData& Make() {
        // Both pointers are set before construction ends. When Make returns, the levels are
        // already loaded and the component is listening to the event, without a frame having run.
        world.BeginConstruction();
        auto& levels = engine::GameObject::Create(Save::UpgradeSaveData::kObjectName)
                           .AddComponent<Save::UpgradeSaveData>();
        levels.upgradeData = &data;
        levels.upgradePanel = &itemUpgraded;
        world.EndConstruction();
        return levels;
    }
    // The key is the component's name followed directly by the name of its list. Nothing stored
    // reads as an empty string.
    std::string Stored() {
        return engine::Serialization().Load("UpgradeSaveDataupgradeSaveDataItems").value_or("");
    }

    // Before the world: its components leave the report when it goes.
    UpgradeData data;
    engine::Event<UpgradeType> itemUpgraded;
    engine::World world;
    engine::Log::Sink previousSink;
    std::vector<std::string> warnings;
};

TEST_F(UpgradeSaveDataTest, AFreshInstallGetsAZeroPerRecordAndAReportRaisesOneLevel) {
    Save::UpgradeSaveData& levels = Make();
    EXPECT_EQ(levels.upgradeSaveDataItems, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(levels.GetCurrentValueOfUpgradeSaveItem(UpgradeType::Damage), 0.0f);
    // Goes through the event and not through a direct call, so it also proves the subscription.
    // Damage has index 1: the list becomes 0,1,0 and its value 0 + 1 * 5 = 5.
    itemUpgraded.Raise(UpgradeType::Damage);
    EXPECT_EQ(levels.upgradeSaveDataItems, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(Stored(), "[0,1,0]");
    EXPECT_EQ(levels.GetCurrentValueOfUpgradeSaveItem(UpgradeType::Damage), 5.0f);
    EXPECT_EQ(levels.GetCurrentValueOfUpgradeSaveItem(UpgradeType::T7), 0.0f) << "no record";
}

// A short list is padded with zeros in memory, so "[4]" loads as 4,0,0. A list longer than the
// table keeps its extra levels, here the 4 and 5, and writes them back with the next upgrade.
TEST_F(UpgradeSaveDataTest, StoredListsAreExtendedToTheTableButNeverShortened) {
    struct Case {
        const char* stored;
        std::vector<int> loaded;
        const char* storedAfterAnUpgrade;
    };
    const std::vector<Case> cases = {
        {"[4]", {4, 0, 0}, "[5,0,0]"},
        {"[1,2,3,4,5]", {1, 2, 3, 4, 5}, "[2,2,3,4,5]"},
        {"[]", {0, 0, 0}, "[1,0,0]"},
    };
    for (const Case& c : cases) {
        // The text has to be in the store before Make, because the component reads it while it is
        // being set up.
        engine::Serialization().Save("UpgradeSaveDataupgradeSaveDataItems", c.stored);
        Save::UpgradeSaveData& levels = Make();
        EXPECT_EQ(levels.upgradeSaveDataItems, c.loaded) << c.stored;
        EXPECT_EQ(Stored(), c.stored) << "the extension waits for the next upgrade";
        levels.UpgradeSave(UpgradeType::Health);
        EXPECT_EQ(Stored(), c.storedAfterAnUpgrade);
        // Destroy only marks the object; ProcessDestroys removes it. Without both, the component
        // of the previous case would live on beside the next one.
        engine::Destroy(levels.gameObject());
        world.ProcessDestroys();
    }
}

TEST_F(UpgradeSaveDataTest, ANegativeLevelReadsAsZeroWithAWarningAndTheTopLevelStays) {
    // One more level would overflow an int, so the upgrade has to leave this level as it is. Its
    // value, about 5 * 2.1e9, is still a finite float.
    const int top = std::numeric_limits<int>::max();
    engine::Serialization().Save("UpgradeSaveDataupgradeSaveDataItems",
                                 "[-3," + std::to_string(top) + ",2]");
    Save::UpgradeSaveData& levels = Make();
    EXPECT_EQ(levels.GetUpgradeSaveItem(UpgradeType::Health), 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("-3"), std::string::npos) << warnings[0];
    levels.UpgradeSave(UpgradeType::Damage);
    EXPECT_EQ(levels.GetUpgradeSaveItem(UpgradeType::Damage), top) << "no wrap to a negative";
    EXPECT_TRUE(std::isfinite(levels.GetCurrentValueOfUpgradeSaveItem(UpgradeType::Damage)));
    // The corrected zero reaches the store together with the next upgrade, replacing the -3.
    EXPECT_EQ(Stored(), "[0," + std::to_string(top) + ",2]");
}

TEST_F(UpgradeSaveDataTest, ADestroyedLevelsComponentLeavesTheReport) {
    Save::UpgradeSaveData& levels = Make();
    engine::Destroy(levels.gameObject());
    // The listener is gone once the destroy is processed; a later report would otherwise call into
    // a component that no longer exists.
    world.ProcessDestroys();
    EXPECT_TRUE(itemUpgraded.IsEmpty());
}

}  // namespace
