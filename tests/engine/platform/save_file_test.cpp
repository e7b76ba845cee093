/*
 * Checks the SQLite-backed save by writing through the two stores, closing the file and opening it
 * again, so that the second look shows what reached the disk. Both stores share one SaveFile; one
 * WithSave call stands for one session, and two in a row for a restart. Later tests put something
 * unusable at the save path and check whether it is moved aside, left alone or refused. The clock
 * is faked because the name of a moved-aside file carries the time.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>

#include "engine/platform/clock.h"
#include "engine/platform/save_file.h"
#include "engine/platform/sqlite_preference_store.h"
#include "engine/platform/sqlite_serialization_store.h"
#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class SaveFileTest : public ::testing::Test {
protected:
    // The time stands still at 10:00:00 on 2026-06-01, which makes the suffix of a moved-aside
    // file predictable: 20260601-100000. SetClockService hands back the clock it replaces, and
    // that one is kept for TearDown.
    void SetUp() override {
        _previousClock = SetClockService(
            std::make_unique<FakeClock>(*ParseIsoDateTime("2026-06-01T10:00:00").value));
    }
    // Puts the earlier clock back, since the service is shared and would otherwise go on telling
    // the fake time to later tests.
    void TearDown() override { SetClockService(std::move(_previousClock)); }

    // Lies inside the test's own temporary folder, so each test starts without a save.
    fs::path SavePath() const { return dir / "save.db"; }

    // Opens the save, hands both stores to `body`, closes everything again.
    template <typename Body>
    void WithSave(Body body, SaveDurability durability = SaveDurability::ProcessCrash) {
        // Locals are destroyed in reverse order, the stores first and this handle last, so the
        // next WithSave opens the path anew instead of seeing values held in memory.
        std::shared_ptr<SaveFile> file = SaveFile::Open(SavePath(), durability);
        // A fatal assertion leaves only this function: the body is skipped, but the calling test
        // carries on with its next statement.
        ASSERT_NE(file, nullptr);
        SqlitePreferenceStore prefs(file);
        SqliteSerializationStore serialization(file);
        body(prefs, serialization, *file);
    }

    test::TempDir dir;

private:
    std::unique_ptr<Clock> _previousClock;
};

TEST_F(SaveFileTest, ReopenKeepsEveryValueAndItsType) {
    WithSave([](PreferenceStore& prefs, SerializationStore& store, SaveFile&) {
        prefs.SetInt("Level", 3);
        prefs.SetFloat("GoldCurrency", 1234.5f);
        prefs.SetString("PlayerName", "Zoë");
        prefs.SetInt("Level", 4);  // the last write wins
        store.Save("UpgradesupgradeSaveDataItems", "[1,0,2]");
    });
    // A second session: nothing but the file carries values over from the first.
    WithSave([](PreferenceStore& prefs, SerializationStore& store, SaveFile& file) {
        EXPECT_FALSE(file.MovedAside().has_value());
        EXPECT_EQ(prefs.GetInt("Level", 1), 4);
        // 1234.5 has an exact binary form, and the exact comparison also rules out rounding on the
        // way to disk.
        EXPECT_EQ(prefs.GetFloat("GoldCurrency", 2.0f), 1234.5f);
        EXPECT_EQ(prefs.GetString("PlayerName", "You"), "Zoë");
        // Read with another type than written: the default, as on the device.
        EXPECT_EQ(prefs.GetFloat("Level", 7.0f), 7.0f);
        EXPECT_EQ(prefs.GetString("Level", "none"), "none");
        // The stored float is not converted: the answer is the default -1, not a truncated 1234.
        EXPECT_EQ(prefs.GetInt("GoldCurrency", -1), -1);
        EXPECT_EQ(prefs.GetInt("PlayerName", -1), -1);
        EXPECT_EQ(store.Load("UpgradesupgradeSaveDataItems"), "[1,0,2]");
    });
}

TEST_F(SaveFileTest, MissingKeysAnswerTheirDefaultsAndAreNotWritten) {
    WithSave([](PreferenceStore& prefs, SerializationStore& store, SaveFile&) {
        EXPECT_EQ(prefs.GetInt("Level", 1), 1);
        EXPECT_EQ(prefs.GetFloat("GoldCurrency", 2.0f), 2.0f);
        EXPECT_EQ(prefs.GetString("PlayerName", "You"), "You");
        EXPECT_FALSE(prefs.HasKey("Level"));
        EXPECT_FALSE(store.Load("anything").has_value());
        EXPECT_FALSE(store.HasKey("anything"));
    });
    // Had a read above stored its default, the key would turn up here.
    WithSave([](PreferenceStore& prefs, SerializationStore&, SaveFile&) {
        EXPECT_FALSE(prefs.HasKey("Level"));
    });
}

// A key has one value whatever its type: the string replaces the int, so GetInt falls back to 0
// instead of finding the old 5.
TEST_F(SaveFileTest, ChangingAKeysTypeIsKeptAcrossReopen) {
    WithSave([](PreferenceStore& prefs, SerializationStore&, SaveFile&) {
        prefs.SetInt("Mixed", 5);
        prefs.SetString("Mixed", "five");
    });
    WithSave([](PreferenceStore& prefs, SerializationStore&, SaveFile&) {
        EXPECT_EQ(prefs.GetInt("Mixed", 0), 0);
        EXPECT_EQ(prefs.GetString("Mixed", ""), "five");
    });
}

TEST_F(SaveFileTest, DeleteKeyAndDeleteAllPersistAndLeaveTheOtherTable) {
    WithSave([](PreferenceStore& prefs, SerializationStore& store, SaveFile&) {
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.SetInt("c", 3);
        store.Save("a", "1");
        store.Save("b", "2");
        prefs.DeleteKey("a");
        // Deleting a key that does not exist must do no harm to the others.
        prefs.DeleteKey("never-there");
        store.DeleteKey("b");
        // The deletion shows at once in the same session; the next block checks that it also
        // reached the file.
        EXPECT_FALSE(prefs.HasKey("a"));
    });
    WithSave([](PreferenceStore& prefs, SerializationStore& store, SaveFile&) {
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(prefs.GetInt("b", 0), 2);
        EXPECT_TRUE(store.HasKey("a"));  // same name, other table
        EXPECT_FALSE(store.HasKey("b"));
        prefs.DeleteAll();
        EXPECT_FALSE(prefs.HasKey("c"));
    });
    WithSave([](PreferenceStore& prefs, SerializationStore& store, SaveFile&) {
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_FALSE(prefs.HasKey("c"));
        // DeleteAll on the preferences must not empty the serialized table, which still holds its
        // own "a".
        EXPECT_EQ(store.Load("a"), "1");
        store.DeleteAll();
    });
    WithSave([](PreferenceStore&, SerializationStore& store, SaveFile&) {
        EXPECT_FALSE(store.HasKey("a"));
    });
}

TEST_F(SaveFileTest, KeysThatLookLikeSqlStayPlainKeys) {
    // Quotes, statement text, wildcards, an empty key, non-ASCII letters, an embedded NUL and a
    // very long key. The NUL key passes its length, 3 + 1 + 6 = 10, because a string built from
    // the bare literal would end at the NUL.
    const std::vector<std::string> keys = {
        "O'Brien",
        "say \"hi\"",
        "x'); DROP TABLE prefs; --",
        "' OR '1'='1",
        "a;b;c",
        "%_*",
        "",
        "ключ",
        std::string("nul\0inside", 10),
        std::string(5000, 'k'),
    };
    WithSave([&](PreferenceStore& prefs, SerializationStore& store, SaveFile&) {
        // A witness outside the list: it would be lost if one of the keys ran as SQL and dropped
        // or emptied the table.
        prefs.SetInt("plain", -1);
        for (size_t i = 0; i < keys.size(); ++i) {
            // Each key stores its own index, so two keys that were mixed up would read back the
            // wrong number.
            prefs.SetInt(keys[i], static_cast<int>(i));
            // A bare number is valid JSON, which this store insists on.
            store.Save(keys[i], std::to_string(i));
        }
        // Removing the key that reads like "always true" removes that key only.
        prefs.DeleteKey("' OR '1'='1");
    });
    WithSave([&](PreferenceStore& prefs, SerializationStore& store, SaveFile&) {
        EXPECT_EQ(prefs.GetInt("plain", 0), -1);
        for (size_t i = 0; i < keys.size(); ++i) {
            // Cut to 40 characters so that the 5000-character key does not flood a failure
            // message.
            SCOPED_TRACE(keys[i].substr(0, 40));
            if (keys[i] == "' OR '1'='1") {
                EXPECT_FALSE(prefs.HasKey(keys[i]));
                continue;
            }
            // The default -99 is no index, so a missing key cannot pass for a stored one.
            EXPECT_EQ(prefs.GetInt(keys[i], -99), static_cast<int>(i));
            EXPECT_EQ(store.Load(keys[i]), std::to_string(i));
        }
        // A key cut off at its NUL would have been stored as "nul".
        EXPECT_FALSE(prefs.HasKey("nul"));
    });
}

TEST_F(SaveFileTest, FloatsRoundTripBitForBit) {
    // Chosen to break a lossy path: 0.1 and 1/3 have no exact binary form, -0.0 differs from 0.0
    // only in its sign bit, 16777216 is 2^24, where floats stop holding every integer, and the
    // rest are the limits down to the smallest subnormal.
    const float values[] = {
        0.1f,
        -0.0f,
        1.0f / 3.0f,
        16777216.0f,
        123456.789f,
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
    };
    WithSave([&](PreferenceStore& prefs, SerializationStore&, SaveFile&) {
        for (size_t i = 0; i < std::size(values); ++i)
            prefs.SetFloat(std::string("f").append(std::to_string(i)), values[i]);
    });
    WithSave([&](PreferenceStore& prefs, SerializationStore&, SaveFile&) {
        for (size_t i = 0; i < std::size(values); ++i) {
            // 42 is not among the values, so a lost key fails instead of matching by chance.
            float read = prefs.GetFloat(std::string("f").append(std::to_string(i)), 42.0f);
            // Compared as bits because -0.0f == 0.0f is true and would hide a lost sign.
            EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(values[i]))
                << "value " << values[i] << " read back as " << read;
        }
    });
}

TEST_F(SaveFileTest, SerializationStoreRefusesTextThatIsNotJson) {
    // Starts before the first session so that it catches the error logged during the refused save.
    test::CapturedLog log;
    WithSave([](PreferenceStore&, SerializationStore& store, SaveFile&) {
        store.Save("Upgrades", R"({"items":[1,2,3],"name":"a\"b"})");
        // A refused text must leave the earlier value standing, both in this session and after the
        // reopen below.
        store.Save("Upgrades", "{not json");
        EXPECT_EQ(store.Load("Upgrades"), R"({"items":[1,2,3],"name":"a\"b"})");
    });
    EXPECT_TRUE(log.Has(LogLevel::Error, "Upgrades"));
    WithSave([](PreferenceStore&, SerializationStore& store, SaveFile&) {
        EXPECT_EQ(store.Load("Upgrades"), R"({"items":[1,2,3],"name":"a\"b"})");
    });
}

TEST_F(SaveFileTest, UnreadableRowsReadAsMissingAndTheRestLoads) {
    WithSave([](PreferenceStore& prefs, SerializationStore& store, SaveFile& file) {
        // Healthy rows next to the bad ones: a single bad row must not cost the rest of its table.
        prefs.SetInt("good", 1);
        store.Save("goodJson", "true");
        // Rows as a hand-edited file might have them.
        ASSERT_TRUE(
            file.Execute("INSERT INTO prefs VALUES('badType', 9, 1);"
                         "INSERT INTO prefs VALUES('intAsText', 0, 'seven');"
                         "INSERT INTO serialized VALUES('badJson', '{oops');"));
    });
    // Begins after the rows are planted, so the warnings checked below come from the second
    // session.
    test::CapturedLog log;
    WithSave([](PreferenceStore& prefs, SerializationStore& store, SaveFile& file) {
        // Odd rows do not make the whole file count as damaged.
        EXPECT_FALSE(file.MovedAside().has_value());
        EXPECT_EQ(prefs.GetInt("good", 0), 1);
        EXPECT_FALSE(prefs.HasKey("badType"));
        // The row claims type 0, an int, but holds text, so the default 3 is the answer.
        EXPECT_EQ(prefs.GetInt("intAsText", 3), 3);
        EXPECT_EQ(store.Load("goodJson"), "true");
        EXPECT_FALSE(store.HasKey("badJson"));
    });
    // The warnings name the key, which is what lets someone find the row.
    EXPECT_TRUE(log.Has(LogLevel::Warning, "badType"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "badJson"));
}

TEST_F(SaveFileTest, RefusedWritesAreReportedOnceAndPlayGoesOn) {
    test::CapturedLog log;
    WithSave(
        [&](PreferenceStore& prefs, SerializationStore& store, SaveFile& file) {
            prefs.SetFloat("GoldCurrency", 10.0f);
            // With query_only on, SQLite fails every statement that would change the database,
            // while reads still work.
            ASSERT_TRUE(file.Execute("PRAGMA query_only=1"));  // the disk now refuses every write
            // Thirty refused writes; the last one leaves 10 + 30 = 40 in memory. The store.Save
            // that follows is the 31st.
            for (int kill = 1; kill <= 30; ++kill) prefs.SetFloat("GoldCurrency", 10.0f + kill);
            store.Save("progress", "[1]");
            EXPECT_EQ(prefs.GetFloat("GoldCurrency", 0.0f), 40.0f);  // the session plays on
            int errors = 0;
            // The comparison adds 1 for an error line and 0 for others.
            for (const test::LogLine& line : log.lines) errors += line.level == LogLevel::Error;
            // One error for the whole run of failures, not one per write: a value saved on every
            // kill would otherwise fill the log.
            EXPECT_EQ(errors, 1);
            EXPECT_TRUE(log.Has(LogLevel::Error, "GoldCurrency"));
            ASSERT_TRUE(file.Execute("PRAGMA query_only=0"));
            // The first write that succeeds ends the run of failures and reports its length, 30 +
            // 1 = 31.
            prefs.SetFloat("GoldCurrency", 41.0f);
            EXPECT_TRUE(log.Has(LogLevel::Info, "takes writes again after 31 failed ones"));
            // With a frame log a write outside an action goes to the log; here each is a commit.
        },
        SaveDurability::PowerLoss);
    WithSave([](PreferenceStore& prefs, SerializationStore& store, SaveFile&) {
        EXPECT_EQ(prefs.GetFloat("GoldCurrency", 0.0f), 41.0f);
        // This value was written only while writes were refused and never again, so it lived in
        // memory alone. The gold survived because it was set once more afterwards.
        EXPECT_FALSE(store.HasKey("progress"));
    });
}

// Each case leaves something at the save path that is not a usable save.
struct DamageCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. It is called
    // with a path where nothing exists yet.
    void (*make)(const fs::path& path);
};

// Binary mode keeps the bytes as given, without newline translation. The stream closes on return,
// so the content is on file before a save is opened there.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Builds the file with SQLite directly, which allows schemas and marks that SaveFile would not
// write, and closes it before the test opens it.
void MakeDatabase(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

const DamageCase kDamageCases[] = {
    {"garbage bytes",
     [](const fs::path& p) { WriteBytes(p, std::string(8192, '\x5a') + "not a db"); }},
    {"sqlite header then garbage",
     [](const fs::path& p) {
         // The literal has 15 characters and a NUL, together the 16 bytes every SQLite file begins
         // with. The explicit length keeps the NUL.
         std::string bytes("SQLite format 3\0", 16);
         bytes += std::string(4080, '\x01');
         WriteBytes(p, bytes);
     }},
    {"another program's database",
     [](const fs::path& p) {
         // A sound database, but without the save's tables or its application id.
         MakeDatabase(p, "CREATE TABLE users(name TEXT); INSERT INTO users VALUES('x');");
     }},
    {"our mark with other columns",
     [](const fs::path& p) {
         // The marks match a real save while the columns do not, so checking the marks alone would
         // let this one through.
         MakeDatabase(p,
                      "CREATE TABLE prefs(k TEXT); CREATE TABLE serialized(key TEXT, json TEXT);"
                      "PRAGMA application_id=1296323414; PRAGMA user_version=1;");
     }},
    {"a truncated save",
     [](const fs::path& p) {
         // Schema and marks are right, and 2000 rows on 1024-byte pages make the file many pages
         // long, so that halving it cuts off real content.
         MakeDatabase(p,
                      "PRAGMA page_size=1024; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
                      " type INTEGER NOT NULL, value); CREATE TABLE serialized(key TEXT PRIMARY"
                      " KEY NOT NULL, json TEXT NOT NULL); PRAGMA application_id=1296323414;"
                      " PRAGMA user_version=1; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL"
                      " SELECT i+1 FROM n WHERE i<2000) INSERT INTO prefs SELECT 'key'||i, 0,"
                      " i FROM n;");
         // The header at the front survives and still counts the pages that are gone.
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
};

TEST_F(SaveFileTest, DamagedFileIsMovedAsideWithATimestampAndAFreshSaveStarts) {
    for (const DamageCase& c : kDamageCases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own folder: under the frozen clock all of them expect the same
        // moved-aside name.
        test::TempDir caseDir;
        fs::path path = caseDir / "save.db";
        c.make(path);
        test::CapturedLog log;
        std::shared_ptr<SaveFile> file = SaveFile::Open(path);
        ASSERT_NE(file, nullptr);
        const fs::path expected = caseDir / "save.db.corrupt-20260601-100000";
        ASSERT_TRUE(file->MovedAside().has_value());
        EXPECT_EQ(*file->MovedAside(), expected);
        EXPECT_TRUE(fs::exists(expected));
        EXPECT_TRUE(log.Has(LogLevel::Warning, expected.string()));
        {
            // The inner scope ends this store before file.reset() below, so that it no longer
            // holds the save when the path is opened again.
            SqlitePreferenceStore prefs(file);
            // Neither the foreign table's name nor a row of the truncated save may leak into the
            // fresh one.
            EXPECT_FALSE(prefs.HasKey("users"));
            EXPECT_FALSE(prefs.HasKey("key1"));
            prefs.SetInt("Level", 2);
        }
        file.reset();
        std::shared_ptr<SaveFile> again = SaveFile::Open(path);
        ASSERT_NE(again, nullptr);
        // The replacement must be a sound save itself: it opens without another move and still has
        // the level.
        EXPECT_FALSE(again->MovedAside().has_value());
        SqlitePreferenceStore prefs(again);
        EXPECT_EQ(prefs.GetInt("Level", 1), 2);
    }
}

TEST_F(SaveFileTest, SecondDamageInTheSameSecondGetsItsOwnName) {
    WriteBytes(SavePath(),
               "first garbage, long enough to be read as a "
               "header.............................................");
    // The returned handle is dropped at once, which closes the fresh save before it is removed
    // below.
    ASSERT_NE(SaveFile::Open(SavePath()), nullptr);
    fs::remove(SavePath());
    WriteBytes(SavePath(),
               "second garbage, long enough to be read as a "
               "header............................................");
    std::shared_ptr<SaveFile> file = SaveFile::Open(SavePath());
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->MovedAside().has_value());
    // The clock has not moved, so the plain timestamped name is already taken. The second file
    // needs another name, and the first must not be overwritten.
    EXPECT_NE(*file->MovedAside(), dir / "save.db.corrupt-20260601-100000");
    EXPECT_TRUE(fs::exists(dir / "save.db.corrupt-20260601-100000"));
    EXPECT_TRUE(fs::exists(*file->MovedAside()));
}

TEST_F(SaveFileTest, SaveOfANewerGameIsLeftAloneAndNotOpened) {
    // Same tables and application id as a usable save; only user_version is 2 instead of 1.
    MakeDatabase(SavePath(),
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                 "CREATE TABLE serialized(key TEXT PRIMARY KEY NOT NULL, json TEXT NOT NULL);"
                 "PRAGMA application_id=1296323414; PRAGMA user_version=2;");
    test::CapturedLog log;
    // A newer save is no damage: moving it aside would take the player's progress away from the
    // game that can read it.
    EXPECT_EQ(SaveFile::Open(SavePath()), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "newer version"));
    EXPECT_TRUE(fs::exists(SavePath()));
    EXPECT_FALSE(fs::exists(dir / "save.db.corrupt-20260601-100000"));
}

TEST_F(SaveFileTest, MissingFoldersAreCreated) {
    // Neither "a" nor "b" exists yet.
    fs::path nested = dir / "a" / "b" / "save.db";
    std::shared_ptr<SaveFile> file = SaveFile::Open(nested);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(fs::exists(nested));
}

TEST_F(SaveFileTest, SaveThatCannotBeCreatedGivesNoSaveAndAnError) {
    // A plain file where the folder should be: no save can be made below it, not even by root.
    WriteBytes(dir / "blocker", "x");
    test::CapturedLog log;
    EXPECT_EQ(SaveFile::Open(dir / "blocker" / "save.db"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "cannot be used"));
    // The file in the way must be neither moved nor replaced by a folder.
    EXPECT_TRUE(fs::is_regular_file(dir / "blocker"));
}

}  // namespace
}  // namespace engine
