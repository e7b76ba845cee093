// Bad stored values, written into a real save file the way a hand edit or damage leaves them,
// read through the game's accessors.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/level_save_data.h"
#include "core/preference_flag.h"
#include "core/stored_value_reader.h"
#include "engine/platform/save_exchange.h"
#include "engine/platform/save_file.h"
#include "engine/platform/sqlite_preference_store.h"
#include "persistence/currency_save_controller.h"
#include "persistence/player_pref_keys.h"
#include "tests/engine/platform/test_support.h"

namespace {

using Game::CurrencyType;

// The type column of the preference table: 0 int, 1 float, 2 string.
struct Row {
    const char* key;
    int type;
    const char* literal;  // an SQL literal, so any SQLite type can be stored
};

class StoredValuesTest : public ::testing::Test {
protected:
    void TearDown() override { engine::SetPrefs(nullptr); }

    // Creates the save file, writes `row` behind the game's back and opens the store on it.
    void OpenWith(const Row& row) {
        engine::SetPrefs(nullptr);
        _file.reset();
        std::filesystem::remove_all(dir.Path() / "save.db");
        { ASSERT_NE(engine::SaveFile::Open(dir / "save.db"), nullptr); }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &db), SQLITE_OK);
        const std::string sql = "INSERT INTO prefs(key, type, value) VALUES('" +
                                std::string(row.key) + "', " + std::to_string(row.type) + ", " +
                                row.literal + ")";
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
        _file = engine::SaveFile::Open(dir / "save.db");
        ASSERT_NE(_file, nullptr);
        engine::SetPrefs(std::make_unique<engine::SqlitePreferenceStore>(_file));
    }

    // Lets go of the save, as a closing game does (one holder at a time).
    void Close() {
        engine::SetPrefs(nullptr);
        _file.reset();
    }

    engine::test::TempDir dir;

private:
    std::shared_ptr<engine::SaveFile> _file;
};

int Warnings(const engine::test::CapturedLog& log) {
    int n = 0;
    for (const auto& line : log.lines) n += line.level == engine::LogLevel::Warning ? 1 : 0;
    return n;
}

// What a read gives, as text, so one table holds ints, floats and strings.
std::string Text(double v) {
    char out[64];
    std::snprintf(out, sizeof out, "%.10g", v);
    return out;
}

struct Case {
    Row row;
    std::function<std::string()> read;
    std::string expected;
    bool warned;  // the value was refused: one warning names the key
};

TEST_F(StoredValuesTest, EachBadValueReadsAsWhatTheKeyAllows) {
    const auto gold = [] {
        return Text(CurrencySaveController::GetCurrentAmount(CurrencyType::Gold));
    };
    const auto level = [] { return Text(Save::LevelSaveData::GetLevel()); };
    const auto spawnRate = [] { return Text(PlayerPrefKeys::GetSpawnRateUpgradesPurchased()); };
    const auto name = [] { return PlayerPrefKeys::GetPlayerName(); };
    const auto slot = [] { return Text(PlayerPrefKeys::GetTurretSlotInfo("3")); };
    const auto icon = [] { return Text(PlayerPrefKeys::GetSelectedIcon()); };
    const auto day = [] { return Text(PlayerPrefKeys::GetLoginRewardsDay()); };
    const auto audio = [] { return Text(PlayerPrefKeys::GetIsAudioEnabled()); };
    const auto mission = [] { return Text(PlayerPrefKeys::GetMissionCompletionPercent("M1")); };
    const Case cases[] = {
        {{"GoldCurrency", 1, "1e300"}, gold, "2", true},
        {{"GoldCurrency", 1, "9e999"}, gold, "2", true},  // SQLite's infinity
        {{"GoldCurrency", 1, "-9e999"}, gold, "2", true},
        {{"GoldCurrency", 1, "'nan'"}, gold, "2", true},
        {{"GoldCurrency", 1, "'much'"}, gold, "2", true},
        {{"GoldCurrency", 1, "NULL"}, gold, "2", true},        // unreadable
        {{"GoldCurrency", 1, "x'0102'"}, gold, "2", true},     // a blob
        {{"GoldCurrency", 1, "2143289344"}, gold, "2", true},  // an earlier save's NaN bits
        {{"GoldCurrency", 1, "3e38"}, gold, "2", true},        // a float, but past any balance
        {{"GoldCurrency", 1, "1e33"}, gold, "2", true},        // the number format's end
        {{"GoldCurrency", 1, "-1e34"}, gold, "2", true},
        {{"GoldCurrency", 1, "9.9e32"}, gold, "9.899999922e+32", false},
        {{"GoldCurrency", 1, "-250.5"}, gold, "-250.5", false},  // a debt the design allows
        {{"GoldCurrency", 1, "5000"}, gold, "5000", false},      // INTEGER under a float key
        {{"GoldCurrency", 1, "'5000'"}, gold, "5000", false},    // TEXT holding a number
        {{"Level", 0, "-2147483648"}, level, "1", true},
        {{"Level", 0, "2147483648"}, level, "1", true},
        {{"Level", 0, "-1"}, level, "1", true},
        {{"Level", 0, "0"}, level, "0", false},  // what the debug entry stores
        {{"Level", 0, "2147483647"}, level, "2147483647", false},
        {{"Level", 0, "7.0"}, level, "7", false},  // REAL holding a whole number
        {{"Level", 0, "7.5"}, level, "1", true},
        {{"Level", 0, "' 12'"}, level, "12", false},
        {{"SpawnRateUpgradesPurchased", 1, "1e30"}, spawnRate, "0", true},
        {{"SpawnRateUpgradesPurchased", 1, "16777217"}, spawnRate, "0", true},
        {{"SpawnRateUpgradesPurchased", 1, "16777216"}, spawnRate, "16777216", false},
        {{"SpawnRateUpgradesPurchased", 1, "-1"}, spawnRate, "0", true},
        {{"SpawnRateUpgradesPurchased", 1, "2.5"}, spawnRate, "0", true},
        {{"SpawnRateUpgradesPurchased", 1, "4"}, spawnRate, "4", false},
        {{"PlayerName", 2, "''"}, name, "", false},
        {{"PlayerName", 2, "'Zoë'"}, name, "Zoë", false},
        {{"PlayerName", 2, "printf('%.*c', 1048576, 'x')"}, name, "You", true},
        {{"tslot3", 0, "16"}, slot, "-2", true},
        {{"tslot3", 0, "-3"}, slot, "-2", true},
        {{"tslot3", 0, "15"}, slot, "15", false},
        {{"SelectedIconIndex", 0, "2.5"}, icon, "0", true},
        {{"SelectedIconIndex", 0, "-1"}, icon, "-1", false},  // outside the list: the list's call
        {{"SelectedIconIndex", 0, "999"}, icon, "999", false},
        {{"LoginRewardsDay", 0, "-1"}, day, "0", true},
        {{"IsAudioEnabled", 0, "2"}, audio, "0", false},  // a flag other than 1 reads false
        {{"IsAudioEnabled", 0, "'on'"}, audio, "1", true},
        {{"IsAudioEnabled", 0, "1.0"}, audio, "1", false},
        {{"M1Completion", 1, "-0.5"}, mission, "0", true},
        {{"M1Completion", 1, "0.5"}, mission, "0.5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row.key) + " = " + std::string(c.row.literal).substr(0, 40));
        // Text where a number belongs is refused when the file opens, the rest at the read.
        engine::test::CapturedLog log;
        OpenWith(c.row);
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(Warnings(log), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_TRUE(log.Has(engine::LogLevel::Warning, c.row.key));
            // Refused once: the bad value is gone, so the next read is quiet and the same.
            EXPECT_EQ(c.read(), c.expected);
            EXPECT_EQ(Warnings(log), 1);
        }
    }
}

TEST_F(StoredValuesTest, ARefusedLevelIsWrittenAgainAsTheFirstRead) {
    OpenWith({"Level", 0, "-2147483648"});
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 1);
    EXPECT_EQ(engine::Prefs().GetInt("Level", -7), 1);
}

TEST_F(StoredValuesTest, TheLevelAndTheCountersSaturate) {
    OpenWith({"Level", 0, "2147483647"});
    EXPECT_EQ(Save::LevelSaveData::IncreaseLevel(), std::numeric_limits<int>::max());
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), std::numeric_limits<int>::max());
    EXPECT_EQ(Game::StoredValueReader::SaturatingIncrement(Game::StoredValueReader::kMaxCount),
              Game::StoredValueReader::kMaxCount);
    EXPECT_EQ(Game::StoredValueReader::SaturatingIncrement(41.0f), 42.0f);
}

TEST_F(StoredValuesTest, TheStoreRefusesANonFiniteNumberAndKeepsTheOldOne) {
    OpenWith({"GoldCurrency", 1, "12.5"});
    for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        engine::test::CapturedLog log;
        engine::Prefs().SetFloat("GoldCurrency", bad);
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, "GoldCurrency"));
        EXPECT_EQ(engine::Prefs().GetFloat("GoldCurrency", 0.0f), 12.5f);
    }
    // And on disk: a fresh open finds the old balance.
    Close();
    auto file = engine::SaveFile::Open(dir / "save.db");
    ASSERT_NE(file, nullptr);
    engine::SqlitePreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetFloat("GoldCurrency", 0.0f), 12.5f);
}

// The gold, the level and the missions' progress and claims are kept by their readers between
// writes of their keys; whatever writes the store (the game's accessors, a direct write, a write
// of another mission's key, the debug option's removal of every key, an import followed by the
// store opened again), the next read sees it.
TEST_F(StoredValuesTest, AKeptReadFollowsEveryWriteOfTheStore) {
    OpenWith({"GoldCurrency", 1, "10"});
    struct Seen {
        float gold;
        int level;
        float progressA;
        float progressB;
        bool claimedA;
    };
    const auto seen = [] {
        return Seen{CurrencySaveController::GetCurrentAmount(CurrencyType::Gold),
                    Save::LevelSaveData::GetLevel(),
                    PlayerPrefKeys::GetMissionCompletionPercent("EarnGold500"),
                    PlayerPrefKeys::GetMissionCompletionPercent("EarnGold5000"),
                    PlayerPrefKeys::GetMissionCompleted("EarnGold500")};
    };
    const auto expectSeen = [&](const Seen& want, const char* what) {
        const Seen got = seen();
        EXPECT_EQ(got.gold, want.gold) << what;
        EXPECT_EQ(got.level, want.level) << what;
        EXPECT_EQ(got.progressA, want.progressA) << what;
        EXPECT_EQ(got.progressB, want.progressB) << what;
        EXPECT_EQ(got.claimedA, want.claimedA) << what;
    };
    expectSeen({10.0f, 1, 0.0f, 0.0f, false}, "at the start");
    struct Step {
        const char* what;
        std::function<void()> write;
        Seen seen;
    };
    const Step steps[] = {
        {"the accessors",
         [] {
             CurrencySaveController::SetCurrencyAmount(CurrencyType::Gold, 25.0f);
             Save::LevelSaveData::SetLevel(3);
             PlayerPrefKeys::SetMissionCompletionPercent("EarnGold500", 0.25f);
             PlayerPrefKeys::SetMissionCompleted("EarnGold500", true);
         },
         {25.0f, 3, 0.25f, 0.0f, true}},
        {"a direct write",
         [] {
             engine::Prefs().SetFloat(CurrencySaveController::Gold, 40.0f);
             engine::Prefs().SetInt(Save::LevelSaveData::Level, 4);
             engine::Prefs().SetFloat("EarnGold500Completion", 0.5f);
         },
         {40.0f, 4, 0.5f, 0.0f, true}},
        // Keys that share a reader's table must not share its kept value.
        {"another mission's key",
         [] { PlayerPrefKeys::SetMissionCompletionPercent("EarnGold5000", 0.75f); },
         {40.0f, 4, 0.5f, 0.75f, true}},
        {"one key removed",
         [] {
             engine::Prefs().DeleteKey(CurrencySaveController::Gold);
             engine::Prefs().DeleteKey("EarnGold500Completed");
         },
         {2.0f, 4, 0.5f, 0.75f, false}},
        {"a refused value, removed by its read",
         [] { engine::Prefs().SetString("EarnGold500Completion", "most of it"); },
         {2.0f, 4, 0.0f, 0.75f, false}},
        {"every key removed (the debug option)",
         [] { PlayerPrefKeys::ResetGameData(); },
         {2.0f, 1, 0.0f, 0.0f, false}},
        {"a write inside an action",
         [] {
             const engine::SaveAction action;
             engine::Prefs().SetFloat(CurrencySaveController::Gold, 7.5f);
             engine::Prefs().SetFloat("EarnGold5000Completion", 0.125f);
         },
         {7.5f, 1, 0.0f, 0.125f, false}},
    };
    for (const Step& step : steps) {
        step.write();
        expectSeen(step.seen, step.what);
        // Asked again with nothing written in between: the same.
        expectSeen(step.seen, step.what);
    }

    // An import replaces the file's content; the game opens the store on it again.
    const nlohmann::json document = {
        {"format", 1},
        {"prefs",
         {{{"key", "GoldCurrency"}, {"type", "float"}, {"value", 612.5}},
          {{"key", "Level"}, {"type", "int"}, {"value", 6}},
          {{"key", "EarnGold500Completion"}, {"type", "float"}, {"value", 0.875}},
          {{"key", "EarnGold500Completed"}, {"type", "int"}, {"value", 1}}}},
        {"serialized", nlohmann::json::array()}};
    Close();
    {
        auto save = engine::SaveFile::Open(dir / "save.db");
        ASSERT_NE(save, nullptr);
        ASSERT_EQ(engine::SaveExchange::Import(save, document), "");
    }
    auto reopened = engine::SaveFile::Open(dir / "save.db");
    ASSERT_NE(reopened, nullptr);
    engine::SetPrefs(std::make_unique<engine::SqlitePreferenceStore>(reopened));
    expectSeen({612.5f, 6, 0.875f, 0.0f, true}, "after an import");
}

}  // namespace
