#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/platform/clock.h"
#include "engine/platform/save_file.h"
#include "engine/platform/sqlite_preference_store.h"
#include "engine/platform/sqlite_serialization_store.h"
#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Returns the whole file without any newline translation. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the former content completely; a missing file is created.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a plain connection (no checks of ours); false when SQLite refused it.
bool RunSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // sqlite3_exec runs the statements one after another and stops at the first that fails, so the
    // earlier ones of a refused text may already have taken effect.
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Runs after a failure too, because sqlite3_open can hand out a connection even when it
    // reports an error. Closing a null pointer does nothing.
    sqlite3_close(db);
    return ok;
}

// Returns the first column of the first row as text, or an empty string when the file does not
// open or the query gives no row. Despite its name it takes any single query; OnDisk passes SELECT
// statements. The connection is read-only, so looking does not alter the rows.
std::string Pragma(const fs::path& path, const char* pragma) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            // The text belongs to the statement and must be copied before the finalize. SQLite
            // converts numbers here: an integer 2 reads as "2", a real 7 as "7.0".
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        // Has to come before the close, because sqlite3_close refuses to close a connection that
        // still has a statement.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

constexpr const char* kOurMark = "PRAGMA application_id=1296323414; PRAGMA user_version=1;";

// Gives each test its own folder and a fake clock. The clock matters for the backups, which are
// limited to one a day in BackupOncePerDay.
class SaveFileChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previousClock = SetClockService(
            std::make_unique<FakeClock>(*ParseIsoDateTime("2026-06-01T10:00:00").value));
    }
    void TearDown() override { SetClockService(std::move(_previousClock)); }

    fs::path SavePath() const { return dir / "save.db"; }

    // Writes the level and gold into the save, closing it again.
    void StoreProgress(int level, float gold, bool backup) {
        // The file is opened and released within this call, so the caller must not hold the same
        // save, and may reopen it or overwrite its bytes right afterwards.
        std::shared_ptr<SaveFile> file = SaveFile::Open(SavePath());
        // An ASSERT in a helper leaves only the helper. The calling test is marked as failed but
        // runs on.
        ASSERT_NE(file, nullptr);
        SqlitePreferenceStore prefs(file);
        prefs.SetInt("Level", level);
        prefs.SetFloat("GoldCurrency", gold);
        if (backup) {
            ASSERT_TRUE(file->Backup());
        }
    }

    test::TempDir dir;

private:
    std::unique_ptr<Clock> _previousClock;
};

// A save of ours whose tables differ from the expected ones: a table without its key, a view, an
// extra or a missing column, a trigger that refuses writes. None may stop the game.
struct SchemaCase {
    const char* name;
    const char* sql;
    bool keepsRows;  // false: it cannot be repaired and is moved aside
};

// The first case holds Level twice and a NULL key, which a table with a proper key would refuse,
// so a repair cannot copy the rows blindly and must still end with one Level of 4. In the last
// case the type column is gone, so nothing in the row says how the 4 is to be read, and the file
// is given up.
const SchemaCase kSchemaCases[] = {
    {"no primary key",
     "CREATE TABLE prefs(key TEXT, type INTEGER, value);"
     "CREATE TABLE serialized(key TEXT, json TEXT);"
     "INSERT INTO prefs VALUES('Level', 0, 4), ('Level', 0, 4), (NULL, 0, 1);"
     "INSERT INTO serialized VALUES('Upgrades', '[1]');",
     true},
    {"a view in place of a table",
     "CREATE TABLE data(key TEXT, type INTEGER, value);"
     "CREATE VIEW prefs AS SELECT key, type, value FROM data;"
     "CREATE TABLE serialized(key TEXT PRIMARY KEY NOT NULL, json TEXT NOT NULL);"
     "INSERT INTO data VALUES('Level', 0, 4); INSERT INTO serialized VALUES('Upgrades', '[1]');",
     true},
    {"an extra column",
     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, note);"
     "CREATE TABLE serialized(key TEXT PRIMARY KEY NOT NULL, json TEXT NOT NULL, at INTEGER);"
     "INSERT INTO prefs VALUES('Level', 0, 4, 'x');"
     "INSERT INTO serialized VALUES('Upgrades', '[1]', 5);",
     true},
    {"a trigger that refuses writes and a table of nobody's",
     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
     "CREATE TABLE serialized(key TEXT PRIMARY KEY NOT NULL, json TEXT NOT NULL);"
     "INSERT INTO prefs VALUES('Level', 0, 4); INSERT INTO serialized VALUES('Upgrades', '[1]');"
     "CREATE TRIGGER no BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;"
     "CREATE TABLE x(a); INSERT INTO x VALUES(1);",
     true},
    {"a missing column",
     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value);"
     "CREATE TABLE serialized(key TEXT PRIMARY KEY NOT NULL, json TEXT NOT NULL);"
     "INSERT INTO prefs VALUES('Level', 4);",
     false},
};

TEST_F(SaveFileChecksTest, TablesOfAnotherShapeAreRebuiltOrTheFileSetAsideNeverAnAbort) {
    for (const SchemaCase& c : kSchemaCases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case keeps a file set aside in one case out of the next.
        test::TempDir caseDir;
        const fs::path path = caseDir / "save.db";
        ASSERT_TRUE(RunSql(path, std::string(c.sql) + kOurMark));
        {
            std::shared_ptr<SaveFile> file = SaveFile::Open(path);
            ASSERT_NE(file, nullptr);
            SqlitePreferenceStore prefs(file);
            SqliteSerializationStore store(file);
            if (c.keepsRows) {
                EXPECT_FALSE(file->MovedAside().has_value());
                // The default of 1 differs from the stored 4, so a lost row cannot pass as a kept
                // one.
                EXPECT_EQ(prefs.GetInt("Level", 1), 4);
                EXPECT_EQ(store.Load("Upgrades"), "[1]");
            } else {
                ASSERT_TRUE(file->MovedAside().has_value());
                EXPECT_FALSE(prefs.HasKey("Level"));
            }
            // Whatever came of it, the save takes writes and keeps them.
            test::CapturedLog log;
            // Where the rows were kept, Level already exists and this write updates it. That would
            // run into the BEFORE UPDATE trigger of the fourth case if the repair had left it
            // there.
            prefs.SetInt("Level", 9);
            store.Save("Upgrades", "[2]");
            EXPECT_FALSE(log.Has(LogLevel::Error, "could not write"));
        }
        // The second start must find nothing left to set aside: the repair or the replacement has
        // to be lasting, not redone at each start.
        std::shared_ptr<SaveFile> again = SaveFile::Open(path);
        ASSERT_NE(again, nullptr);
        EXPECT_FALSE(again->MovedAside().has_value());
        EXPECT_EQ(SqlitePreferenceStore(again).GetInt("Level", 1), 9);
        EXPECT_EQ(SqliteSerializationStore(again).Load("Upgrades"), "[2]");
    }
}

// An index that disagrees with its table is damage that quick_check does not look for, while
// integrity_check compares the two. Open has to run the thorough one to notice it.
TEST_F(SaveFileChecksTest, AFileThatOnlyTheQuickCheckPassesIsSetAside) {
    StoreProgress(3, 10.0f, false);
    // The index now claims to cover another column than the one it was built from.
    ASSERT_TRUE(RunSql(SavePath(),
                       "CREATE INDEX byValue ON prefs(value);"
                       "INSERT INTO prefs VALUES('a', 0, 100), ('b', 0, 200);"));
    // Changes only the stored definition. The index entries were built from value and stay as they
    // are, while SQLite now expects entries built from type.
    ASSERT_TRUE(RunSql(SavePath(),
                       "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql="
                       "'CREATE INDEX byValue ON prefs(type)' WHERE name='byValue';"));
    // These two lines guard the setup: without them the test could pass on a file that is broken
    // in a more obvious way, or not at all.
    ASSERT_EQ(Pragma(SavePath(), "PRAGMA quick_check"), "ok");
    ASSERT_NE(Pragma(SavePath(), "PRAGMA integrity_check"), "ok");

    test::CapturedLog log;
    std::shared_ptr<SaveFile> file = SaveFile::Open(SavePath());
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->MovedAside().has_value());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "integrity check failed"));
    // No backup was made above, so an empty save takes the place of the one set aside.
    EXPECT_FALSE(SqlitePreferenceStore(file).HasKey("Level"));
}

// Another program's databases: whatever their log mode or mark, not one byte of them changes.
struct ForeignCase {
    const char* name;
    const char* sql;
};
// The second and third case contain something named prefs. The name alone must not make a database
// pass for ours.
const ForeignCase kForeignCases[] = {
    {"no mark", "CREATE TABLE users(name TEXT); INSERT INTO users VALUES('x');"},
    {"another mark", "PRAGMA application_id=42; CREATE TABLE prefs(key TEXT PRIMARY KEY, v);"},
    {"a view of our name", "CREATE TABLE t(a); CREATE VIEW prefs AS SELECT a FROM t;"},
};

TEST_F(SaveFileChecksTest, AForeignDatabaseIsSetAsideByteForByte) {
    for (const ForeignCase& c : kForeignCases) {
        SCOPED_TRACE(c.name);
        test::TempDir caseDir;
        const fs::path path = caseDir / "save.db";
        ASSERT_TRUE(RunSql(path, c.sql));
        // Read after RunSql has closed its connection, so the file is at rest and a later
        // difference can only come from Open.
        const std::string before = ReadBytes(path);
        std::shared_ptr<SaveFile> file = SaveFile::Open(path);
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(file->MovedAside().has_value());
        EXPECT_EQ(ReadBytes(*file->MovedAside()), before);
        // Bytes 18 and 19 of an SQLite header give the write and read format: 1 stands for a
        // rollback journal, 2 for WAL. Switching the file to WAL before finding out whose it is
        // would change them.
        EXPECT_EQ(before.substr(18, 2), std::string("\x01\x01", 2)) << "still in its own log mode";
    }
}

TEST_F(SaveFileChecksTest, ALogLeftByAnotherDatabaseIsSetAsideWithTheSave) {
    StoreProgress(3, 10.0f, false);
    // Taken before the stray log is laid beside the save, to prove later that none of its content
    // got into the database file.
    const std::string saveBytes = ReadBytes(SavePath());
    // Another database's log, caught before its checkpoint.
    const fs::path other = dir / "other.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    // With automatic checkpoints off, the table and its row stay in the -wal file and are not
    // moved into other.db.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "CREATE TABLE users(name TEXT); INSERT INTO users VALUES('x');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The copy must be made while db is open: closing the last connection would checkpoint the log
    // and delete it. Under its new name it looks like the log of our save.
    fs::copy_file(fs::path(other) += "-wal", fs::path(SavePath()) += "-wal");
    sqlite3_close(db);

    std::shared_ptr<SaveFile> file = SaveFile::Open(SavePath());
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->MovedAside().has_value());
    EXPECT_EQ(ReadBytes(*file->MovedAside()), saveBytes);
    // The log has to move along with the save. Left behind, it would lie beside the fresh save
    // under the name of that save's own log.
    EXPECT_TRUE(fs::exists(fs::path(*file->MovedAside()) += "-wal"));
    SqlitePreferenceStore prefs(file);
    EXPECT_FALSE(prefs.HasKey("users"));
}

// What is in the backup folder when the save turns out damaged, and what the player gets.
struct RestoreCase {
    const char* name;
    // The i-th backup, counted from 0, holds level 2 + i. Two backups hold levels 2 and 3, so the
    // level that comes back tells which one was used.
    int backups;        // good backups of levels 2, 3, ... in that order
    bool damageNewest;  // the newest backup is garbage too
    int expectedLevel;  // 0: a fresh save
};
const RestoreCase kRestoreCases[] = {
    {"the newest of two", 2, false, 3},
    {"the older when the newest is damaged", 2, true, 2},
    {"a fresh save without any", 0, false, 0},
    {"a fresh save when the only one is damaged", 1, true, 0},
};

TEST_F(SaveFileChecksTest, ADamagedSaveGivesWayToItsNewestGoodBackup) {
    for (const RestoreCase& c : kRestoreCases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so each begins by removing the backups and the save that the
        // one before left there. Nothing holds the save now, as the file pointer ended with the
        // last round.
        fs::remove_all(SaveFile::BackupFolder(SavePath()));
        fs::remove(SavePath());
        for (int i = 0; i < c.backups; ++i) StoreProgress(2 + i, 100.0f * (i + 1), true);
        if (c.damageNewest) {
            std::vector<fs::path> names;
            for (const auto& e : fs::directory_iterator(SaveFile::BackupFolder(SavePath())))
                names.push_back(e.path());
            // A directory iterator promises no order. The backup names sort by age, so the last
            // one is the newest.
            std::sort(names.begin(), names.end());
            ASSERT_FALSE(names.empty());
            WriteBytes(names.back(), std::string(4096, 'x'));
        }
        StoreProgress(7, 1.0f, false);  // progress after the last backup, then damage
        // Overwrites the whole file, header included, so nothing of level 7 can be recovered and
        // the result has to come from a backup.
        WriteBytes(SavePath(), std::string(4096, '\x5a'));

        test::CapturedLog log;
        SaveOpenReport report;
        std::shared_ptr<SaveFile> file =
            SaveFile::Open(SavePath(), SaveDurability::ProcessCrash, &report);
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(report.movedAside.has_value());
        SqlitePreferenceStore prefs(file);
        if (c.expectedLevel == 0) {
            EXPECT_FALSE(report.restoredFrom.has_value());
            EXPECT_FALSE(prefs.HasKey("Level"));
            EXPECT_TRUE(log.Has(LogLevel::Warning, "no good backup"));
        } else {
            ASSERT_TRUE(report.restoredFrom.has_value());
            // The default of 1 is none of the expected levels, so a restored save without the key
            // would fail here.
            EXPECT_EQ(prefs.GetInt("Level", 1), c.expectedLevel);
            // The warning has to name the backup that was used, so that the log shows which state
            // the player went back to.
            EXPECT_TRUE(log.Has(LogLevel::Warning, report.restoredFrom->string()));
        }
        // Clears away the damaged file, so that the next case does not start with it in the
        // folder.
        fs::remove(*report.movedAside);
    }
}

TEST_F(SaveFileChecksTest, ASaveWhoseWritesFailedForDamageIsReplacedAtTheNextStart) {
    // The backup holds level 2 and the save level 3, and both are sound. Only the marker file
    // written below can be the reason for going back to level 2.
    StoreProgress(2, 10.0f, true);
    StoreProgress(3, 20.0f, false);
    // What a write refused for damage leaves behind.
    WriteBytes(fs::path(SavePath()) += ".damaged", "database disk image is malformed\n");
    SaveOpenReport report;
    std::shared_ptr<SaveFile> file =
        SaveFile::Open(SavePath(), SaveDurability::ProcessCrash, &report);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(report.movedAside.has_value());
    ASSERT_TRUE(report.restoredFrom.has_value());
    EXPECT_EQ(SqlitePreferenceStore(file).GetInt("Level", 1), 2);
    // If the marker stayed, the next start would throw away the restored save as well.
    EXPECT_FALSE(fs::exists(fs::path(SavePath()) += ".damaged"));
}

TEST_F(SaveFileChecksTest, OnlyTheNewestBackupsAreKeptAndADayGetsOne) {
    // Saves and backs up levels 1 to 5 in turn. The oldest backup left must be that of level 3, so
    // levels 3, 4 and 5 remain and the two oldest are gone.
    for (int level = 1; level <= 5; ++level) StoreProgress(level, 0.0f, true);
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(SaveFile::BackupFolder(SavePath())))
        names.push_back(e.path());
    ASSERT_EQ(names.size(), static_cast<size_t>(SaveFile::kKeptBackups));
    // Sorting by name puts the oldest backup first, as the directory gives no order.
    std::sort(names.begin(), names.end());
    {
        std::shared_ptr<SaveFile> oldest = SaveFile::Open(names.front());
        ASSERT_NE(oldest, nullptr);
        EXPECT_EQ(SqlitePreferenceStore(oldest).GetInt("Level", 0), 3);
    }
    // Empties the folder so that the count at the end covers only the two daily calls.
    fs::remove_all(SaveFile::BackupFolder(SavePath()));
    std::shared_ptr<SaveFile> file = SaveFile::Open(SavePath());
    ASSERT_NE(file, nullptr);
    file->BackupOncePerDay();
    // By the fake clock this falls on the same day as the call before, so it must not add a second
    // file.
    file->BackupOncePerDay();
    EXPECT_EQ(std::distance(fs::directory_iterator(SaveFile::BackupFolder(SavePath())),
                            fs::directory_iterator()),
              1);
}

TEST_F(SaveFileChecksTest, BackupInsideAnActionWaitsForItsCommit) {
    std::shared_ptr<SaveFile> file = SaveFile::Open(SavePath());
    ASSERT_NE(file, nullptr);
    SqlitePreferenceStore prefs(file);
    prefs.BeginAction();
    prefs.SetInt("Level", 5);
    // Only asks for a backup. The gold is set after this call and still has to be in the copy, so
    // the copy cannot be made before the action has ended.
    prefs.KeepBackup();
    prefs.SetFloat("GoldCurrency", 8.0f);
    EXPECT_FALSE(fs::exists(SaveFile::BackupFolder(SavePath())));
    // Ends the outermost scope: the action commits first, then the backup that was asked for is
    // made from the committed state.
    prefs.EndAction();
    auto it = fs::directory_iterator(SaveFile::BackupFolder(SavePath()));
    ASSERT_NE(it, fs::directory_iterator());
    std::shared_ptr<SaveFile> copy = SaveFile::Open(it->path());
    ASSERT_NE(copy, nullptr);
    SqlitePreferenceStore copied(copy);
    EXPECT_EQ(copied.GetInt("Level", 0), 5);
    EXPECT_EQ(copied.GetFloat("GoldCurrency", 0.0f), 8.0f);
}

TEST_F(SaveFileChecksTest, OneProcessHoldsASaveAndAKilledOneLetsGo) {
    std::shared_ptr<SaveFile> first = SaveFile::Open(SavePath());
    ASSERT_NE(first, nullptr);
    SaveOpenReport report;
    // The lock holds within one process too: a second Open gives null and sets inUse, so the
    // caller can tell a busy save from other failures.
    EXPECT_EQ(SaveFile::Open(SavePath(), SaveDurability::ProcessCrash, &report), nullptr);
    EXPECT_TRUE(report.inUse);
    // Must happen before the fork. Otherwise the child would find the save in use and report 'n'.
    first.reset();

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens the save itself, so the lock is its own and not one taken over from the
        // parent.
        std::shared_ptr<SaveFile> held = SaveFile::Open(SavePath());
        char byte = held ? 'y' : 'n';
        // The byte tells the parent that the save is held, which spares a guessed waiting time.
        // _exit ends the child without running the exit handlers copied from the test process.
        if (write(ready[1], &byte, 1) != 1) _exit(4);
        // Keeps the child and its lock alive until the kill; pause returns after a handled signal,
        // hence the loop. The child must never run on into the rest of the test.
        for (;;) pause();
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    EXPECT_EQ(SaveFile::Open(SavePath(), SaveDurability::ProcessCrash, &report), nullptr);
    EXPECT_TRUE(report.inUse);
    kill(child, SIGKILL);
    // Waits until the child is really gone, since kill only sends the signal. Without it the next
    // Open could still meet the lock.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    std::shared_ptr<SaveFile> after =
        SaveFile::Open(SavePath(), SaveDurability::ProcessCrash, &report);
    EXPECT_NE(after, nullptr);
    // The same report still held true from the refused attempt, so a successful Open has to reset
    // the flag.
    EXPECT_FALSE(report.inUse);
}

// What a kill of the game would leave now: the save with its logs copied aside (the game holds
// the file's locks while it runs), opened as the next start would, and read on a plain
// connection.
std::string OnDisk(const fs::path& path, const char* sql) {
    const fs::path copy = path.parent_path() / "kill-copy";
    // Removes the copy of an earlier call; a log left from then would otherwise be read together
    // with the newer database.
    fs::remove_all(copy);
    fs::create_directories(copy);
    for (const char* suffix : {"", "-wal", "-frames"}) {
        const fs::path from = fs::path(path) += suffix;
        // Which logs exist depends on the state of the save, so a missing one is skipped. Those
        // present must be named after the copied database to be found beside it.
        if (fs::exists(from)) fs::copy_file(from, fs::path(copy / "save.db") += suffix);
    }
    if (SaveFile::Open(copy / "save.db") == nullptr) return "(the copy does not open)";
    return Pragma(copy / "save.db", sql);
}

TEST_F(SaveFileChecksTest, AnActionCommitsWholeOrNotAtAll) {
    {
        std::shared_ptr<SaveFile> file = SaveFile::Open(SavePath());
        ASSERT_NE(file, nullptr);
        SqlitePreferenceStore prefs(file);
        SqliteSerializationStore store(file);
        // Written outside an action, so it is on the disk at once and serves as the value that
        // must stay there while the action is open.
        prefs.SetInt("Level", 1);
        prefs.BeginAction();
        prefs.BeginAction();  // a nested scope commits with the outer one
        prefs.SetInt("Level", 2);
        // Ends only the inner scope. The action stays open, so the Save below belongs to it as
        // well, although it goes through the other store.
        prefs.EndAction();
        store.Save("Upgrades", "[3]");
        // The disk holds nothing of the action until it ends.
        EXPECT_EQ(OnDisk(SavePath(), "SELECT value FROM prefs WHERE key='Level'"), "1");
        prefs.EndAction();
        EXPECT_EQ(OnDisk(SavePath(), "SELECT value FROM prefs WHERE key='Level'"), "2");
        EXPECT_EQ(OnDisk(SavePath(), "SELECT json FROM serialized WHERE key='Upgrades'"), "[3]");
        prefs.EndAction();  // an end too many changes nothing
        // If the extra end had put the count of open scopes out of step, this plain write would
        // not reach the disk by itself.
        prefs.SetInt("Level", 3);
        EXPECT_EQ(OnDisk(SavePath(), "SELECT value FROM prefs WHERE key='Level'"), "3");
    }
}

// Each case makes the disk refuse the action in its own way and then take writes again.
struct RefusalCase {
    const char* name;
    const char* refuse;  // on the game's connection
    // Run on the same connection as refuse, because temporary triggers can be seen and dropped
    // only there.
    const char* heal;
};

// A save that flushes every commit writes its actions to the database directly.
TEST_F(SaveFileChecksTest, ARefusedCommitIsWrittenWholeByTheNextFrame) {
    // In the second case parent stays empty, so the 1 put into child breaks a foreign key. The key
    // is deferred, so SQLite accepts each update and complains only at COMMIT. IF NOT EXISTS is
    // needed because the test applies refuse a second time after healing, and the tables are still
    // there.
    const RefusalCase cases[] = {
        // One write of the action fails: the action is rolled back.
        {"a refused write",
         "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.prefs WHEN new.key = 'GoldCurrency'"
         " BEGIN SELECT RAISE(ABORT, 'disk full'); END;",
         "DROP TRIGGER refuse"},
        // Every write goes in, the commit itself fails (a check made only at commit).
        {"a refused commit",
         "PRAGMA foreign_keys=ON; CREATE TEMP TABLE IF NOT EXISTS parent(id INTEGER PRIMARY KEY);"
         " CREATE TEMP TABLE IF NOT EXISTS child(id REFERENCES parent(id)"
         " DEFERRABLE INITIALLY DEFERRED);"
         " CREATE TEMP TRIGGER refuse AFTER UPDATE ON main.prefs"
         " BEGIN INSERT INTO child VALUES(1); END;",
         "DROP TRIGGER refuse"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path());
        test::CapturedLog log;
        std::shared_ptr<SaveFile> file = SaveFile::Open(SavePath(), SaveDurability::PowerLoss);
        ASSERT_NE(file, nullptr);
        // The triggers sit on the database's own table, so the case only works when EndAction
        // writes there directly.
        ASSERT_FALSE(file->Logging());
        SqlitePreferenceStore prefs(file);
        SqliteSerializationStore store(file);
        // Both keys need a row before the action, because the triggers fire on an update and not
        // on a first insert.
        prefs.SetInt("Level", 1);
        prefs.SetFloat("GoldCurrency", 2.0f);
        ASSERT_TRUE(file->Execute(c.refuse));

        file->BeginAction();
        prefs.SetInt("Level", 2);
        store.Save("Upgrades", "[3]");
        prefs.SetFloat("GoldCurrency", 7.0f);
        prefs.DeleteKey("islot0");
        EXPECT_FALSE(file->EndAction());
        EXPECT_TRUE(log.Has(LogLevel::Error, "could not write"));
        // In the first case Level was accepted before the gold was refused. Reading 1 proves that
        // the accepted write was rolled back too.
        EXPECT_EQ(OnDisk(SavePath(), "SELECT value FROM prefs WHERE key='Level'"), "1");
        EXPECT_EQ(OnDisk(SavePath(), "SELECT count(*) FROM serialized"), "0");
        EXPECT_EQ(prefs.GetInt("Level", 0), 2);  // the session plays on with it

        // Still refused: the next frame tries again and keeps it again.
        file->BeginAction();
        // This action wrote nothing itself. It fails because the writes kept from the refused one
        // are tried again with it.
        EXPECT_FALSE(file->EndAction());
        EXPECT_EQ(OnDisk(SavePath(), "SELECT value FROM prefs WHERE key='Level'"), "1");

        ASSERT_TRUE(file->Execute(c.heal));
        file->BeginAction();  // a frame that writes nothing of its own
        // True here covers the kept writes: Level 2, gold 7 and the upgrade list reach the disk
        // together, as the next three checks show.
        EXPECT_TRUE(file->EndAction());
        EXPECT_EQ(OnDisk(SavePath(), "SELECT value FROM prefs WHERE key='Level'"), "2");
        EXPECT_EQ(OnDisk(SavePath(), "SELECT value FROM prefs WHERE key='GoldCurrency'"), "7.0");
        EXPECT_EQ(OnDisk(SavePath(), "SELECT json FROM serialized WHERE key='Upgrades'"), "[3]");
        EXPECT_TRUE(log.Has(LogLevel::Info, "takes writes again"));

        // A later action's write of a kept key wins over the kept value.
        ASSERT_TRUE(file->Execute(c.refuse));
        file->BeginAction();
        prefs.SetInt("Level", 3);
        prefs.SetFloat("GoldCurrency", 9.0f);
        EXPECT_FALSE(file->EndAction());
        ASSERT_TRUE(file->Execute(c.heal));
        file->BeginAction();
        prefs.SetInt("Level", 4);
        // Both kinds of write go in here: Level was kept as 3 and is now set to 4, so 4 must win,
        // while the gold of 9 was only kept and must still be written.
        EXPECT_TRUE(file->EndAction());
        EXPECT_EQ(OnDisk(SavePath(), "SELECT value FROM prefs WHERE key='Level'"), "4");
        EXPECT_EQ(OnDisk(SavePath(), "SELECT value FROM prefs WHERE key='GoldCurrency'"), "9.0");
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The flushes are few, so what each one guards must hold: a write outside an action is in the
// frame log at once (a kill keeps it), a backup is a whole plain file with no leftovers, and a
// clean close leaves everything in save.db alone, with no log of either kind beside it.
TEST_F(SaveFileChecksTest, FewFlushesStillLeaveWholeFiles) {
    {
        std::shared_ptr<SaveFile> file = SaveFile::Open(SavePath());
        ASSERT_NE(file, nullptr);
        SqlitePreferenceStore prefs(file);
        SqliteSerializationStore store(file);
        prefs.SetInt("Level", 2);
        EXPECT_EQ(OnDisk(SavePath(), "SELECT value FROM prefs WHERE key='Level'"), "2");
        EXPECT_TRUE(file->Backup());
        prefs.BeginAction();
        prefs.SetInt("Level", 3);
        store.Save("Upgrades", "[3]");
        prefs.EndAction();
        prefs.SetFloat("GoldCurrency", 4.5f);
    }
    for (const char* suffix : {"-wal", "-shm", "-journal", "-frames"}) {
        EXPECT_FALSE(fs::exists(fs::path(SavePath()) += suffix)) << suffix;
    }
    EXPECT_EQ(Pragma(SavePath(), "SELECT value FROM prefs WHERE key='Level'"), "3");
    EXPECT_EQ(Pragma(SavePath(), "SELECT json FROM serialized WHERE key='Upgrades'"), "[3]");
    EXPECT_EQ(Pragma(SavePath(), "SELECT value FROM prefs WHERE key='GoldCurrency'"), "4.5");
    EXPECT_EQ(Pragma(SavePath(), "PRAGMA journal_mode"), "wal");

    std::vector<fs::path> backups;
    for (const auto& e : fs::directory_iterator(SaveFile::BackupFolder(SavePath())))
        backups.push_back(e.path());
    ASSERT_EQ(backups.size(), 1u) << "a backup leaves no .partial file or journal beside it";
    EXPECT_EQ(backups.front().extension(), ".db");
    EXPECT_EQ(Pragma(backups.front(), "PRAGMA journal_mode"), "delete");
    EXPECT_EQ(Pragma(backups.front(), "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(Pragma(backups.front(), "SELECT value FROM prefs WHERE key='Level'"), "2");
}

// A returning session keeps its writes in the database's log with one flush; the next start
// reads them back. What a damaged or odd kept log costs is that log's sessions, never the save:
// the file opens, is not set aside, and holds every commit before the damage.
struct KeptLogCase {
    const char* name;
    void (*spoil)(const fs::path& log);
    int level;  // what the next start reads
    int counter;
};
const KeptLogCase kKeptLogCases[] = {
    {"read back whole", [](const fs::path&) {}, 2, 3},
    {"its last byte flipped",
     [](const fs::path& log) {
         std::string bytes = ReadBytes(log);
         bytes.back() = static_cast<char>(bytes.back() ^ 0x40);
         WriteBytes(log, bytes);
     },
     2, 0},
    {"cut inside its last frame",
     [](const fs::path& log) { fs::resize_file(log, fs::file_size(log) - 100); }, 2, 0},
    {"its header zeroed",
     [](const fs::path& log) {
         std::string bytes = ReadBytes(log);
         std::fill_n(bytes.begin(), 32, '\0');
         WriteBytes(log, bytes);
     },
     1, 0},
    {"a folder in its place",
     [](const fs::path& log) {
         fs::remove(log);
         fs::create_directory(log);
     },
     1, 0},
    {"a pipe in its place",
     [](const fs::path& log) {
         fs::remove(log);
         ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0);
     },
     1, 0},
};

TEST_F(SaveFileChecksTest, AKeptDatabaseLogIsReadBackAndItsDamageCostsOnlyItsSessions) {
    const fs::path log = fs::path(SavePath()) += "-wal";
    for (const KeptLogCase& c : kKeptLogCases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path());
        StoreProgress(1, 1.0f, false);
        ASSERT_FALSE(fs::exists(log)) << "a new save's first close folds its log into the file";
        for (const auto& [key, value] : {std::pair{"Level", 2}, std::pair{"Counter", 3}}) {
            std::shared_ptr<SaveFile> file = SaveFile::Open(SavePath());
            ASSERT_NE(file, nullptr);
            SqlitePreferenceStore prefs(file);
            prefs.SetInt(key, value);
        }
        ASSERT_TRUE(fs::exists(log)) << "a returning session keeps the database's log";
        c.spoil(log);
        const bool plainLog = fs::is_regular_file(fs::symlink_status(log));
        const std::string logBytes = plainLog ? ReadBytes(log) : std::string();
        {
            std::shared_ptr<SaveFile> file = SaveFile::Open(SavePath());
            ASSERT_NE(file, nullptr);
            EXPECT_FALSE(file->MovedAside().has_value());
            SqlitePreferenceStore prefs(file);
            EXPECT_EQ(prefs.GetInt("Level", 0), c.level);
            EXPECT_EQ(prefs.GetInt("Counter", 0), c.counter);
        }
        // A session that only read leaves the kept log as it found it.
        if (plainLog) {
            EXPECT_EQ(ReadBytes(log), logBytes);
        }
    }
}

// The kept log does not grow without end: past its bound a close folds it into save.db, and
// every session's writes are there either way.
TEST_F(SaveFileChecksTest, AKeptDatabaseLogPastItsBoundIsFoldedAtClose) {
    const fs::path log = fs::path(SavePath()) += "-wal";
    StoreProgress(1, 1.0f, false);
    const std::string big = "\"" + std::string(SaveFile::kKeptLogBytes / 4, 'x') + "\"";
    constexpr int kSessions = 8;
    int kept = 0;
    int folded = 0;
    for (int session = 0; session < kSessions; ++session) {
        {
            std::shared_ptr<SaveFile> file = SaveFile::Open(SavePath());
            ASSERT_NE(file, nullptr);
            SqliteSerializationStore store(file);
            SqlitePreferenceStore prefs(file);
            store.Save("Big" + std::to_string(session), big);
            prefs.SetInt("Level", 2 + session);
        }
        if (!fs::exists(log)) {
            ++folded;
            continue;
        }
        ++kept;
        EXPECT_LE(fs::file_size(log), SaveFile::kKeptLogBytes) << "session " << session;
    }
    EXPECT_GE(kept, 2);
    EXPECT_GE(folded, 1);
    std::shared_ptr<SaveFile> file = SaveFile::Open(SavePath());
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->MovedAside().has_value());
    SqliteSerializationStore store(file);
    SqlitePreferenceStore prefs(file);
    EXPECT_EQ(prefs.GetInt("Level", 0), 1 + kSessions);
    for (int session = 0; session < kSessions; ++session) {
        EXPECT_EQ(store.Load("Big" + std::to_string(session)), big) << "session " << session;
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Every single bit of the database header flipped in turn, beside a good backup: the save is
// used either as it is (the bit does not matter to SQLite) or restored from the backup, and the
// player's level is there. A flip never locks the save out as if a newer game had written it.
TEST_F(SaveFileChecksTest, NoFlippedHeaderBitLocksTheSaveOut) {
    StoreProgress(7, 5.0f, true);
    const std::string good = ReadBytes(SavePath());
    // 800 opens: in memory where the machine has it, so the disk's flushes do not set the pace.
    std::error_code ec;
    char pattern[] = "/dev/shm/md-flips-XXXXXX";
    const fs::path folder =
        fs::is_directory("/dev/shm", ec) && mkdtemp(pattern) ? pattern : dir.Path();
    const fs::path save = folder / "save.db";
    fs::create_directories(SaveFile::BackupFolder(save));
    for (const auto& e : fs::directory_iterator(SaveFile::BackupFolder(SavePath()))) {
        fs::copy_file(e.path(), SaveFile::BackupFolder(save) / e.path().filename(),
                      fs::copy_options::overwrite_existing);
    }
    ASSERT_GE(good.size(), 100u);
    int restored = 0;
    for (size_t byte = 0; byte < 100; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            SCOPED_TRACE("byte " + std::to_string(byte) + " bit " + std::to_string(bit));
            std::string flipped = good;
            flipped[byte] = static_cast<char>(flipped[byte] ^ (1 << bit));
            WriteBytes(save, flipped);
            SaveOpenReport report;
            {
                std::shared_ptr<SaveFile> file =
                    SaveFile::Open(save, SaveDurability::ProcessCrash, &report);
                ASSERT_NE(file, nullptr) << report.problem;
                EXPECT_EQ(SqlitePreferenceStore(file).GetInt("Level", 1), 7);
            }
            if (report.restoredFrom) ++restored;
            if (report.movedAside) fs::remove(*report.movedAside);
        }
    }
    EXPECT_GT(restored, 0) << "the flips of the magic text at least are damage";
    if (folder != dir.Path()) fs::remove_all(folder, ec);
}

// A save that a newer game wrote stays unused only while no backup holds this game's version;
// beside such a backup an unknown stamp is damage, restored from it.
TEST_F(SaveFileChecksTest, AnUnknownVersionStampBesideACurrentBackupIsDamage) {
    StoreProgress(4, 1.0f, true);
    StoreProgress(5, 1.0f, false);
    ASSERT_TRUE(RunSql(SavePath(), "PRAGMA user_version=257"));
    SaveOpenReport report;
    std::shared_ptr<SaveFile> file =
        SaveFile::Open(SavePath(), SaveDurability::ProcessCrash, &report);
    ASSERT_NE(file, nullptr) << report.problem;
    ASSERT_TRUE(report.restoredFrom.has_value());
    EXPECT_NE(report.problem.find("save version 257"), std::string::npos) << report.problem;
    EXPECT_EQ(SqlitePreferenceStore(file).GetInt("Level", 1), 4);
}

// Text that is not UTF-8 cannot reach a JSON writer: it is removed with one warning when the
// save is read, and the next start neither meets it nor warns again.
TEST_F(SaveFileChecksTest, TextThatIsNotUtf8IsRemovedOnceWithOneWarningEach) {
    StoreProgress(3, 1.0f, false);
    ASSERT_TRUE(RunSql(SavePath(),
                       "INSERT INTO prefs VALUES('PlayerName', 2, CAST(X'ff00fe' AS TEXT));"
                       "INSERT INTO prefs VALUES(CAST(X'4bff' AS TEXT), 0, 1);"
                       "INSERT INTO serialized VALUES('Items', CAST(X'5b22ff225d' AS TEXT));"));
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        test::CapturedLog log;
        std::shared_ptr<SaveFile> file = SaveFile::Open(SavePath());
        ASSERT_NE(file, nullptr);
        SqlitePreferenceStore prefs(file);
        SqliteSerializationStore store(file);
        EXPECT_EQ(prefs.GetString("PlayerName", "You"), "You");
        EXPECT_EQ(prefs.GetInt("Level", 1), 3);
        EXPECT_FALSE(store.Load("Items").has_value());
        size_t warnings = 0;
        for (const test::LogLine& line : log.lines) warnings += line.level == LogLevel::Warning;
        EXPECT_EQ(warnings, start == 0 ? 3u : 0u);
        if (start == 0) {
            EXPECT_TRUE(log.Has(LogLevel::Warning, "\"K\\xff\""));
        }
    }
}

}  // namespace
}  // namespace engine
