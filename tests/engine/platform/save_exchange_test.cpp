/*
 * Checks that a save can be exported as a JSON document and imported into another save without
 * loss, and that an import either replaces the whole save or leaves it as it was. The tests open
 * real SQLite files in temporary folders, fill them through the two stores that share one
 * SaveFile, and read the results back the same way. Export returns the document and names the rows
 * it left out in the caller's vector, while Import returns an empty string on success and the
 * problem otherwise. A path can be opened again only after its SaveFile is released, hence the
 * inner scopes and reset() calls.
 */
#include "engine/platform/save_exchange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/platform/clock.h"
#include "engine/platform/sqlite_preference_store.h"
#include "engine/platform/sqlite_serialization_store.h"
#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// The clock is a global service, so it is swapped for a fixed one during each test and put back
// afterwards. The two folders keep the exporting and the importing save apart.
class SaveExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previousClock = SetClockService(
            std::make_unique<FakeClock>(*ParseIsoDateTime("2026-06-01T10:00:00").value));
    }
    void TearDown() override { SetClockService(std::move(_previousClock)); }

    test::TempDir from;
    test::TempDir to;

private:
    // Owns the clock that was replaced for as long as the fake one is installed.
    std::unique_ptr<Clock> _previousClock;
};

// Exports one save, imports the document into a second that already holds another key, and reopens
// that second save to compare.
TEST_F(SaveExchangeTest, ExportThenImportGivesTheSameKeysTypesAndValues) {
    json exported;
    {
        std::shared_ptr<SaveFile> file = SaveFile::Open(from / "save.db");
        ASSERT_NE(file, nullptr);
        SqlitePreferenceStore prefs(file);
        SqliteSerializationStore store(file);
        prefs.SetInt("Level", 12);
        prefs.SetInt("tslot3", -2);
        // The lowest int is the edge of the range that an import must still accept.
        prefs.SetInt("Big", std::numeric_limits<int>::min());
        prefs.SetFloat("GoldCurrency", 1234.567f);
        // Text with a fixed, small number of decimals would turn this value into 0.
        prefs.SetFloat("Tiny", 1e-30f);
        // A double quote must be escaped in JSON and a single quote ends an SQL literal; the ë
        // takes more than one byte in UTF-8.
        prefs.SetString("PlayerName", "Zoë \"the\" 'tank'");
        prefs.SetString("Empty", "");
        // The uneven spacing is deliberate: parsing this text and writing it anew would change it,
        // and the exact comparison below would fail.
        store.Save("UpgradesupgradeSaveDataItems", "[1, 0,2]");
        std::vector<std::string> skipped;
        exported = SaveExchange::Export(*file, skipped);
        EXPECT_TRUE(skipped.empty());
    }
    {
        std::shared_ptr<SaveFile> file = SaveFile::Open(to / "save.db");
        ASSERT_NE(file, nullptr);
        // This key is not in the document, so its absence later shows that an import replaces the
        // save and does not merge into it.
        SqlitePreferenceStore(file).SetInt("OnlyInTheOldSave", 1);
        // A round trip through the text, as the file on disk would be.
        EXPECT_EQ(SaveExchange::Import(file, json::parse(exported.dump())), "");
    }
    std::shared_ptr<SaveFile> file = SaveFile::Open(to / "save.db");
    ASSERT_NE(file, nullptr);
    SqlitePreferenceStore prefs(file);
    SqliteSerializationStore store(file);
    EXPECT_FALSE(prefs.HasKey("OnlyInTheOldSave"));
    EXPECT_EQ(prefs.GetInt("Level", 0), 12);
    EXPECT_EQ(prefs.GetInt("tslot3", 0), -2);
    EXPECT_EQ(prefs.GetInt("Big", 0), std::numeric_limits<int>::min());
    // Exact equality is intended, because a float must come back bit for bit and not merely close.
    EXPECT_EQ(prefs.GetFloat("GoldCurrency", 0.0f), 1234.567f);
    EXPECT_EQ(prefs.GetFloat("Tiny", 0.0f), 1e-30f);
    EXPECT_EQ(prefs.GetString("PlayerName", ""), "Zoë \"the\" 'tank'");
    EXPECT_TRUE(prefs.HasKey("Empty"));
    // GetInt gives its fallback for a key stored as another type, so getting -7 proves that the
    // float type survived.
    EXPECT_EQ(prefs.GetInt("GoldCurrency", -7), -7) << "a float stays a float";
    EXPECT_EQ(store.Load("UpgradesupgradeSaveDataItems"), "[1, 0,2]");
    std::vector<std::string> skipped;
    // Comparing whole documents also covers the order of the entries, since JSON lists are equal
    // only in the same order.
    EXPECT_EQ(SaveExchange::Export(*file, skipped), exported);

    // The save that the import replaced is the newest backup.
    auto backup = fs::directory_iterator(SaveFile::BackupFolder(to / "save.db"));
    // A default-constructed iterator is the end, so this stops the test before an empty folder's
    // iterator is dereferenced.
    ASSERT_NE(backup, fs::directory_iterator());
    std::shared_ptr<SaveFile> old = SaveFile::Open(backup->path());
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(SqlitePreferenceStore(old).GetInt("OnlyInTheOldSave", 0), 1);
}

TEST_F(SaveExchangeTest, UnreadableRowsAreLeftOutAndNamed) {
    std::shared_ptr<SaveFile> file = SaveFile::Open(from / "save.db");
    ASSERT_NE(file, nullptr);
    SqlitePreferenceStore(file).SetInt("Level", 2);
    // Plain SQL puts in rows that do not fit their type column: 0 is an int, 1 a float and 2 a
    // string. 9e999 is too large for a double and becomes infinity.
    ASSERT_TRUE(
        file->Execute("INSERT INTO prefs VALUES('Odd', 0, 'text');"
                      "INSERT INTO prefs VALUES('Endless', 1, 9e999);"
                      "INSERT INTO prefs VALUES('Name', 2, CAST(X'ff00fe' AS TEXT));"
                      "INSERT INTO serialized VALUES('Cut', '[1,');"
                      // A reader of JSON stops at the zero byte; what follows is no text.
                      "INSERT INTO serialized VALUES('Zero', CAST(X'5B315D00FF87' AS TEXT));"));
    std::vector<std::string> skipped;
    const json document = SaveExchange::Export(*file, skipped);
    // Only the good Level row remains.
    EXPECT_EQ(document["prefs"].size(), 1u);
    EXPECT_TRUE(document["serialized"].empty());
    // Must be an ASSERT, as the lines below index up to skipped[4].
    ASSERT_EQ(skipped.size(), 5u);
    // In key order: the rows of the preference table, then the saved values.
    EXPECT_NE(skipped[0].find("Endless\" (not a finite number)"), std::string::npos) << skipped[0];
    EXPECT_NE(skipped[1].find("Name\" (not UTF-8 text)"), std::string::npos) << skipped[1];
    EXPECT_NE(skipped[2].find("Odd"), std::string::npos);
    EXPECT_NE(skipped[3].find("Cut"), std::string::npos);
    EXPECT_NE(skipped[4].find("Zero"), std::string::npos);
    // What is exported can be written as JSON text.
    EXPECT_NO_THROW(document.dump());
}

// Documents that are not a save this game can take, and the part of the message that says why.
struct BadDocument {
    const char* name;
    const char* text;
    // A part of the message, often the path to the faulty value: /prefs/0/type is the type of the
    // first preference.
    const char* says;
};
// Every text is itself valid JSON, because the test parses it before Import sees it. The number
// cases sit just outside a type's limits: 3000000000 is above the int maximum of 2147483647, and
// 1e300 fits a double but not a float.
const BadDocument kBadDocuments[] = {
    {"newer format", R"({"format": 2, "prefs": [], "serialized": []})", "newer version"},
    {"no format", R"({"prefs": [], "serialized": []})", "/format"},
    {"format zero", R"({"format": 0, "prefs": [], "serialized": []})", "/format"},
    {"not an object", R"([1, 2])", "expected an object"},
    {"prefs not a list", R"({"format": 1, "prefs": {}, "serialized": []})", "/prefs"},
    {"no serialized", R"({"format": 1, "prefs": []})", "/serialized"},
    {"unknown type", R"({"format": 1, "prefs": [{"key": "a", "type": "bool", "value": true}],
       "serialized": []})",
     "/prefs/0/type"},
    {"int too big", R"({"format": 1, "prefs": [{"key": "a", "type": "int", "value": 3000000000}],
       "serialized": []})",
     "/prefs/0/value"},
    {"int with a fraction", R"({"format": 1, "prefs": [{"key": "a", "type": "int", "value": 1.5}],
       "serialized": []})",
     "/prefs/0/value"},
    {"float out of range",
     R"({"format": 1, "prefs": [{"key": "a", "type": "float", "value": 1e300}],
       "serialized": []})",
     "/prefs/0/value"},
    // The game keeps finite numbers only; an import that dropped the key would report a success.
    {"float nan", R"({"format": 1, "prefs": [{"key": "a", "type": "float", "value": "nan"}],
       "serialized": []})",
     "/prefs/0/value: \"a\" holds nan"},
    {"float -inf", R"({"format": 1, "prefs": [{"key": "b", "type": "float", "value": "-inf"}],
       "serialized": []})",
     "\"b\" holds -inf"},
    {"float as other text", R"({"format": 1, "prefs": [{"key": "a", "type": "float", "value": "1"}],
       "serialized": []})",
     "/prefs/0/value"},
    {"string as a number", R"({"format": 1, "prefs": [{"key": "a", "type": "string", "value": 1}],
       "serialized": []})",
     "/prefs/0/value"},
    {"empty key", R"({"format": 1, "prefs": [{"key": "", "type": "int", "value": 1}],
       "serialized": []})",
     "/prefs/0/key"},
    {"no value", R"({"format": 1, "prefs": [{"key": "a", "type": "int"}], "serialized": []})",
     "/prefs/0/value"},
    {"a key twice", R"({"format": 1, "prefs": [{"key": "a", "type": "int", "value": 1},
       {"key": "a", "type": "int", "value": 2}], "serialized": []})",
     "appears twice"},
    {"saved text not JSON", R"({"format": 1, "prefs": [],
       "serialized": [{"key": "u", "json": "[1,"}]})",
     "/serialized/0/json"},
};

// All cases run against the same open save, so a change made by any of them would still show at
// the end.
TEST_F(SaveExchangeTest, ADocumentThatIsNotASaveIsRefusedAndChangesNothing) {
    std::shared_ptr<SaveFile> file = SaveFile::Open(to / "save.db");
    ASSERT_NE(file, nullptr);
    SqlitePreferenceStore(file).SetInt("Level", 5);
    for (const BadDocument& c : kBadDocuments) {
        SCOPED_TRACE(c.name);
        const std::string problem = SaveExchange::Import(file, json::parse(c.text));
        // An import that wrongly succeeds fails here too, since an empty string contains none of
        // the expected parts.
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    }
    // A successful import backs up the old save first, so a missing folder shows that the document
    // was refused before that step.
    EXPECT_FALSE(fs::exists(SaveFile::BackupFolder(to / "save.db")));
    // Releases the save so that it can be reopened and the level read from disk, not from this
    // session.
    file.reset();
    std::shared_ptr<SaveFile> again = SaveFile::Open(to / "save.db");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(SqlitePreferenceStore(again).GetInt("Level", 0), 5);
}

TEST_F(SaveExchangeTest, AnImportTheDiskRefusesLeavesTheOldSaveWhole) {
    std::shared_ptr<SaveFile> file = SaveFile::Open(to / "save.db");
    ASSERT_NE(file, nullptr);
    SqlitePreferenceStore(file).SetInt("Level", 5);
    // The second key fails a check the disk holds: the first must not stay written either.
    ASSERT_TRUE(
        file->Execute("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.prefs"
                      " WHEN new.key = 'b' BEGIN SELECT RAISE(ABORT, 'full'); END;"));
    // The document is valid, so the failure comes only during writing. Key a stands before b,
    // which lets its row go in before the trigger aborts.
    const json document = json::parse(R"({"format": 1, "prefs": [
        {"key": "a", "type": "int", "value": 1}, {"key": "b", "type": "int", "value": 2}],
        "serialized": []})");
    EXPECT_NE(SaveExchange::Import(file, document), "");
    // A TEMP trigger lives only as long as its connection, so the reopened save is free of it.
    file.reset();
    std::shared_ptr<SaveFile> again = SaveFile::Open(to / "save.db");
    ASSERT_NE(again, nullptr);
    SqlitePreferenceStore prefs(again);
    // The import would have removed Level, so finding 5 shows that the removal was undone along
    // with the write of a.
    EXPECT_EQ(prefs.GetInt("Level", 0), 5);
    EXPECT_FALSE(prefs.HasKey("a"));
}

}  // namespace
}  // namespace engine
