#include "engine/platform/save_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/clock.h"
#include "engine/platform/sqlite_statement.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Marks our files in the database header ("MDSV"), so a database of another program is told apart.
constexpr unsigned kApplicationId = 0x4D445356;
constexpr int kSchemaVersion = 1;
// A battle appends about 60 bytes a frame that writes: a fold every few thousand such frames.
constexpr std::size_t kFoldBytes = std::size_t{256} * 1024;

struct ColumnShape {
    const char* name;
    const char* type;
    bool notNull;
    bool primaryKey;
};
struct TableShape {
    const char* name;
    std::vector<ColumnShape> columns;
    const char* create;
    const char* copy;  // the rows a repaired table keeps, from a table or view of the same name
};
const TableShape kTables[] = {
    {"prefs",
     {{"key", "TEXT", true, true}, {"type", "INTEGER", true, false}, {"value", "", false, false}},
     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
     "INSERT OR REPLACE INTO prefs(key, type, value) SELECT key, type, value FROM old_prefs"
     " WHERE key IS NOT NULL AND type IS NOT NULL"},
    {"serialized",
     {{"key", "TEXT", true, true}, {"json", "TEXT", true, false}},
     "CREATE TABLE serialized(key TEXT PRIMARY KEY NOT NULL, json TEXT NOT NULL)",
     "INSERT OR REPLACE INTO serialized(key, json) SELECT key, json FROM old_serialized"
     " WHERE key IS NOT NULL AND json IS NOT NULL"},
};

enum class OpenOutcome { Ok = 0, Damaged = 1, Unavailable = 2, Foreign = 3 };

struct Attempt {
    OpenOutcome outcome = OpenOutcome::Ok;
    std::string problem;
};

bool IsDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

Attempt FromCode(sqlite3* db, int rc, const std::string& during) {
    (void)db;
    std::string message = during + ": " + DescribeSqliteFailure(rc);
    if (IsDamageCode(rc)) return {OpenOutcome::Damaged, message};
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        return {OpenOutcome::Unavailable, message + " (is another copy of the game running?)"};
    }
    return {OpenOutcome::Unavailable, message};
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    fs::path p = path;
    p += suffix;
    return p;
}

// The database header, read as bytes so nothing in the file can change before it is known.
struct Header {
    bool empty = false;
    bool sqlite = false;
    unsigned applicationId = 0;
    int userVersion = 0;
};

unsigned BigEndian32(const unsigned char* p) {
    return (unsigned{p[0]} << 24) | (unsigned{p[1]} << 16) | (unsigned{p[2]} << 8) | p[3];
}

Header ReadHeader(const fs::path& path) {
    Header h;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        h.empty = true;
        return h;
    }
    if (!fs::is_regular_file(path, ec)) return h;
    if (fs::file_size(path, ec) == 0 && !ec) {
        h.empty = true;
        return h;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return h;
    std::array<unsigned char, 100> bytes{};
    struct stat st {};
    const bool whole =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        ::pread(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    if (!whole) return h;
    static constexpr char kMagic[] = "SQLite format 3";
    h.sqlite = std::equal(kMagic, kMagic + sizeof kMagic, bytes.begin());
    h.userVersion = static_cast<int>(BigEndian32(bytes.data() + 60));
    h.applicationId = BigEndian32(bytes.data() + 68);
    return h;
}

// Runs a one-row, one-column query; the text of that cell, or the failure.
Attempt QueryText(sqlite3* db, const char* sql, std::string& out) {
    SqliteStatement stmt(db, sql);
    // The player reads what was being done, not the statement.
    if (!stmt.Ok()) return FromCode(db, sqlite3_extended_errcode(db), "reading its settings");
    int rc = stmt.Step();
    if (rc == SQLITE_ROW) {
        out = stmt.ColumnText(0);
        return {};
    }
    if (rc == SQLITE_DONE) {
        out.clear();
        return {};
    }
    return FromCode(db, rc, "reading its settings");
}

// The full check: a page that only quick_check passes would fail every later write.
Attempt CheckIntegrity(sqlite3* db) {
    // Nothing in the file has changed yet, and our own statement cannot be wrong: a plain error
    // here is a header SQLite does not read (a schema format it does not know), so damage.
    auto failed = [db](int rc) {
        Attempt a = FromCode(db, rc, "checking it");
        if ((rc & 0xff) == SQLITE_ERROR) a.outcome = OpenOutcome::Damaged;
        return a;
    };
    SqliteStatement stmt(db, "PRAGMA integrity_check(1)");
    if (!stmt.Ok()) return failed(sqlite3_extended_errcode(db));
    int rc = stmt.Step();
    if (rc != SQLITE_ROW) return failed(rc);
    std::string first = stmt.ColumnText(0);
    if (first != "ok") return {OpenOutcome::Damaged, "integrity check failed: " + first};
    return {};
}

// Names and kinds of everything in the schema except SQLite's own entries.
Attempt SchemaObjects(sqlite3* db, std::vector<std::pair<std::string, std::string>>& out) {
    SqliteStatement stmt(db, "SELECT type, name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'");
    if (!stmt.Ok()) return FromCode(db, sqlite3_errcode(db), "checking its tables");
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW)
        out.emplace_back(stmt.ColumnText(0), stmt.ColumnText(1));
    if (rc != SQLITE_DONE) return FromCode(db, rc, "checking its tables");
    return {};
}

bool IsOurName(const std::string& name) { return name == "prefs" || name == "serialized"; }

std::string ForeignObject(const std::string& type, const std::string& name) {
    std::string text = "not a save file of this game (it has a ";
    text.append(type).append(" ").append(name).append(")");
    return text;
}

// True when the table is exactly ours: its columns, their types, NOT NULL and the key.
Attempt TableIsExact(sqlite3* db, const TableShape& table, bool& exact) {
    exact = false;
    SqliteStatement kind(db, "SELECT type FROM sqlite_schema WHERE name = ?1");
    if (!kind.Ok()) return FromCode(db, sqlite3_errcode(db), "checking its tables");
    kind.BindText(1, table.name);
    int rc = kind.Step();
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) return FromCode(db, rc, "checking its tables");
    if (kind.ColumnText(0) != "table") return {};

    SqliteStatement stmt(db,
                         "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info(?1)"
                         " ORDER BY cid");
    if (!stmt.Ok()) return FromCode(db, sqlite3_errcode(db), "checking its tables");
    stmt.BindText(1, table.name);
    size_t index = 0;
    bool same = true;
    while ((rc = stmt.Step()) == SQLITE_ROW) {
        if (index >= table.columns.size()) {
            same = false;
            ++index;
            continue;
        }
        const ColumnShape& want = table.columns[index++];
        same = same && stmt.ColumnText(0) == want.name && stmt.ColumnText(1) == want.type &&
               (sqlite3_column_int(stmt.Get(), 2) != 0) == want.notNull &&
               (sqlite3_column_int(stmt.Get(), 3) != 0) == want.primaryKey;
    }
    if (rc != SQLITE_DONE) return FromCode(db, rc, "checking its tables");
    exact = same && index == table.columns.size();
    return {};
}

// Rebuilds our two tables in one transaction, keeping every row that has what the game reads:
// a table without its key, with extra columns, or a view in its place turns into the real
// table. A missing column cannot be repaired and leaves the file as it was.
Attempt RepairSchema(sqlite3* db, const std::vector<std::pair<std::string, std::string>>& objects) {
    auto dropOthers = [&](const std::string& kind, const char* keyword) {
        std::string out;
        for (const auto& [type, name] : objects) {
            if (type != kind || IsOurName(name)) continue;
            std::string quoted;
            for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            out += std::string("DROP ") + keyword + " IF EXISTS \"" + quoted + "\";";
        }
        return out;
    };
    auto kindOf = [&](const char* wanted) {
        for (const auto& [type, name] : objects) {
            if (name == wanted) return type;
        }
        return std::string();
    };
    // Triggers first, then our views are read into tables before the tables they read go;
    // indexes go with their tables.
    std::string sql = "BEGIN IMMEDIATE;" + dropOthers("trigger", "TRIGGER");
    for (const TableShape& table : kTables) {
        if (kindOf(table.name) != "view") continue;
        sql += std::string("CREATE TEMP TABLE old_") + table.name + " AS SELECT * FROM " +
               table.name + "; DROP VIEW " + table.name + ";";
    }
    sql += dropOthers("view", "VIEW");
    for (const TableShape& table : kTables) {
        if (kindOf(table.name) != "table") continue;
        sql += std::string("ALTER TABLE ") + table.name + " RENAME TO old_" + table.name + ";";
    }
    sql += dropOthers("table", "TABLE");
    for (const TableShape& table : kTables) {
        sql += std::string(table.create) + ";";
        if (kindOf(table.name).empty()) continue;
        sql += std::string(table.copy) + "; DROP TABLE old_" + table.name + ";";
    }
    sql += "PRAGMA application_id=1296323414; PRAGMA user_version=1; COMMIT;";
    static_assert(kApplicationId == 1296323414);
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return {};
    std::string message = DescribeSqliteFailure(rc);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_BUSY) return FromCode(db, rc, "repairing the tables");
    return {OpenOutcome::Damaged, "its tables cannot be repaired: " + message};
}

Attempt PrepareSchema(sqlite3* db, bool ours) {
    std::vector<std::pair<std::string, std::string>> objects;
    if (Attempt a = SchemaObjects(db, objects); a.outcome != OpenOutcome::Ok) return a;
    bool repairNeeded = false;
    for (const auto& [type, name] : objects) {
        if (type == "index") continue;
        if (type == "table" && IsOurName(name)) continue;
        if (!ours && !(type == "view" && IsOurName(name))) {
            return {OpenOutcome::Foreign, ForeignObject(type, name)};
        }
        repairNeeded = true;
    }
    for (const TableShape& table : kTables) {
        bool exact = false;
        if (Attempt a = TableIsExact(db, table, exact); a.outcome != OpenOutcome::Ok) return a;
        repairNeeded = repairNeeded || !exact;
    }
    if (!repairNeeded && ours) return {};
    // A file that has no tables yet is being made (a kill in its first transaction leaves one).
    if (repairNeeded && ours && !objects.empty()) {
        Log::Warning("save file tables are not in their expected shape; they are rebuilt");
    }
    if (Attempt a = RepairSchema(db, objects); a.outcome != OpenOutcome::Ok) return a;
    for (const TableShape& table : kTables) {
        bool exact = false;
        if (Attempt a = TableIsExact(db, table, exact); a.outcome != OpenOutcome::Ok) return a;
        if (!exact) return {OpenOutcome::Damaged, std::string("table ") + table.name + " is wrong"};
    }
    return {};
}

// Flushes a file's (or a folder's) bytes to the disk; false when it cannot be opened or flushed.
bool FlushFile(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool ok = ::fdatasync(fd) == 0;
    ::close(fd);
    return ok;
}

// Backups are named save-<time>-<sequence>.db; the sequence orders them whatever the clock did.
struct BackupName {
    fs::path path;
    long sequence = 0;
    std::string day;
};

std::vector<BackupName> ListBackups(const fs::path& folder) {
    std::vector<BackupName> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // Only a plain file is a backup: a folder, a pipe or a link under such a name is not.
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        const std::string name = entry.path().filename().string();
        // save-YYYYMMDD-HHMMSS-NNNNNN.db
        if (name.size() != 30 || name.rfind("save-", 0) != 0 || name.substr(27) != ".db") continue;
        char* end = nullptr;
        long sequence = std::strtol(name.c_str() + 21, &end, 10);
        if (end != name.c_str() + 27) continue;
        out.push_back({entry.path(), sequence, name.substr(5, 8)});
    }
    std::sort(out.begin(), out.end(),
              [](const BackupName& a, const BackupName& b) { return a.sequence > b.sequence; });
    return out;
}

// The file opened read-only as it is on disk, so looking at it changes nothing.
std::string ImmutableUri(const fs::path& path) {
    std::string uri = "file:";
    for (char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// True when SQLite reads the whole file and finds it sound.
bool ReadsWhole(const fs::path& path) {
    sqlite3* db = nullptr;
    const std::string uri = ImmutableUri(path);
    bool sound = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                 nullptr) == SQLITE_OK;
    sound = sound && CheckIntegrity(db).outcome == OpenOutcome::Ok;
    sqlite3_close_v2(db);
    return sound;
}

// A backup that this game wrote at the version it reads, sound from end to end.
bool HasCurrentBackup(const fs::path& savePath) {
    return std::ranges::any_of(
        ListBackups(SaveFile::BackupFolder(savePath)), [](const BackupName& backup) {
            const Header h = ReadHeader(backup.path);
            return h.sqlite && h.applicationId == kApplicationId &&
                   h.userVersion == kSchemaVersion && ReadsWhole(backup.path);
        });
}

// A version stamp this game does not read is a newer game's only when the file reads whole and
// no backup holds the current version: then the save is kept for that game. A flipped bit in the
// header is damage, and the backups are there for it.
Attempt StampNotKnown(const fs::path& path, int version) {
    const std::string stamp = std::to_string(version);
    if (!ReadsWhole(path)) {
        return {OpenOutcome::Damaged,
                "its header does not read whole (it claims save version " + stamp + ")"};
    }
    if (HasCurrentBackup(path)) {
        return {OpenOutcome::Damaged, "it claims save version " + stamp +
                                          ", which this game does not know, and a backup"
                                          " holds the current version"};
    }
    // Never move aside a save that a newer game wrote: it is not damaged.
    return {OpenOutcome::Unavailable,
            "written by a newer version of the game (save version " + stamp + ")"};
}

// Looks at a file whose header does not mark it as ours without changing anything in it.
Attempt InspectUnmarked(const fs::path& path) {
    sqlite3* db = nullptr;
    const std::string uri = ImmutableUri(path);
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Attempt result;
    if (rc != SQLITE_OK) {
        result = FromCode(db, rc, "inspecting");
    } else {
        std::vector<std::pair<std::string, std::string>> objects;
        result = SchemaObjects(db, objects);
        for (const auto& [type, name] : objects) {
            if (result.outcome != OpenOutcome::Ok) break;
            if (!IsOurName(name) && type != "index") {
                result = {OpenOutcome::Foreign, ForeignObject(type, name)};
            }
        }
    }
    sqlite3_close_v2(db);
    return result;
}

// What a file of the save is when it is not a plain file, or empty when it is one (or absent).
std::string OddKind(const fs::path& p, bool folderWanted, bool allowLink = false) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return {};
    if (S_ISLNK(st.st_mode)) {
        struct stat target {};
        if (::stat(p.c_str(), &target) != 0) return "a link to nothing";
        // A link to a plain file is the player's own arrangement; a link into a device is not.
        if (allowLink && S_ISREG(target.st_mode)) return {};
        if (S_ISREG(target.st_mode)) return "a link";
        if (S_ISDIR(target.st_mode)) return "a link to a folder";
        return S_ISFIFO(target.st_mode) ? "a link to a pipe" : "a link to a device";
    }
    if (folderWanted) return S_ISDIR(st.st_mode) ? std::string() : "not a folder";
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a pipe";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    return "not a plain file";
}

Attempt TryOpen(const fs::path& path, SaveDurability durability, sqlite3*& out) {
    out = nullptr;
    std::error_code ec;
    if (const std::string kind = OddKind(path, false, true); !kind.empty()) {
        return {OpenOutcome::Damaged, "it is " + kind + ", not a save file"};
    }
    // A save the game may not open is no use to it; the backups beside it are, if there are.
    if (fs::exists(path, ec) && ::access(path.c_str(), R_OK | W_OK) != 0) {
        const std::string problem =
            std::string("it cannot be opened (") + std::strerror(errno) + ")";
        const bool backups = !ListBackups(SaveFile::BackupFolder(path)).empty();
        return {backups ? OpenOutcome::Damaged : OpenOutcome::Unavailable, problem};
    }
    if (fs::exists(WithSuffix(path, ".damaged"), ec)) {
        return {OpenOutcome::Damaged, "writes to it failed for damage in an earlier session"};
    }
    const Header header = ReadHeader(path);
    const bool ours = header.applicationId == kApplicationId;
    // Only a save being made is empty, and none is made while backups are there; an empty file
    // beside them lost its content (a full disk, a copy cut short).
    const auto emptyOrNone = [&ec](const fs::path& p) {
        return !fs::exists(p, ec) || fs::file_size(p, ec) == 0;
    };
    if (header.empty && fs::exists(path, ec) && emptyOrNone(WithSuffix(path, "-wal")) &&
        !fs::exists(WithSuffix(path, "-journal"), ec) &&
        !ListBackups(SaveFile::BackupFolder(path)).empty()) {
        return {OpenOutcome::Damaged, "it is empty"};
    }
    if (!header.empty) {
        if (!header.sqlite) return {OpenOutcome::Damaged, "it is not a database"};
        if (header.applicationId != 0 && !ours) {
            return {OpenOutcome::Foreign, "not a save file of this game"};
        }
        if (ours && header.userVersion > kSchemaVersion) {
            return StampNotKnown(path, header.userVersion);
        }
        if (!ours) {
            if (Attempt a = InspectUnmarked(path); a.outcome != OpenOutcome::Ok) return a;
        }
    }

    // A write killed in rollback mode (the first tables of a new save) leaves a journal that
    // SQLite rolls back on open: the header read above may be of pages it then undoes.
    const bool hotJournal = fs::exists(WithSuffix(path, "-journal"), ec);
    sqlite3* db = nullptr;
    // One thread uses the connection, so it goes without SQLite's mutexes.
    int rc =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](Attempt a) {
        sqlite3_close_v2(db);
        return a;
    };
    if (rc != SQLITE_OK) return fail(FromCode(db, rc, "opening"));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // The file's locks are held until it closes, so a commit takes and drops none; set before
    // the first read, the log's index lives in this process's memory instead of a -shm file
    // (a -shm left by an earlier session is not read; the log itself is replayed from -wal).
    // No other connection reads the save while the game has it: the save lock says so anyway.
    if (sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail(FromCode(db, sqlite3_errcode(db), "taking the file's lock"));
    }
    // A save being made holds nothing yet: its first pages go without SQLite's flushes (the
    // switch to the log mode alone flushed four times); the fold at close flushes the log and the
    // file. A power cut before that leaves an empty file, one without tables or one that does not
    // read, and each is made again (from the day's backup, flushed, for the last). A save that
    // must survive a power cut keeps every flush: its first commits rely on the header page.
    if (header.empty && durability == SaveDurability::ProcessCrash &&
        sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail(FromCode(db, sqlite3_errcode(db), "setting how it flushes"));
    }
    // Until the file has passed its checks, closing must not fold a log into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    if (Attempt a = CheckIntegrity(db); a.outcome != OpenOutcome::Ok) return fail(a);
    std::string text;
    if (Attempt a = QueryText(db, "PRAGMA user_version", text); a.outcome != OpenOutcome::Ok) {
        return fail(a);
    }
    if (ours && std::atoi(text.c_str()) > kSchemaVersion) {
        return fail(StampNotKnown(path, std::atoi(text.c_str())));
    }
    // A log left by another database would show its header instead of the file's own.
    if (Attempt a = QueryText(db, "PRAGMA application_id", text); a.outcome != OpenOutcome::Ok) {
        return fail(a);
    }
    // A save killed while it was first made has its mark only in the log: unmarked on disk, ours
    // through the log, it is our own.
    const auto seen = static_cast<unsigned>(std::atoll(text.c_str()));
    const bool otherLog = header.applicationId != 0 ? seen != header.applicationId
                                                    : seen != 0 && seen != kApplicationId;
    if (!header.empty && !hotJournal && otherLog) {
        return fail({OpenOutcome::Damaged, "its log file belongs to another database"});
    }
    // The log mode goes first for a file of ours or one being made: its tables are then made in
    // one commit to the log, not in a rollback journal flushed at each step and then switched. A
    // file of nobody's is switched only once its tables have shown it is not foreign.
    const auto useLog = [&]() -> Attempt {
        std::string mode;
        if (Attempt a = QueryText(db, "PRAGMA journal_mode=WAL", mode);
            a.outcome != OpenOutcome::Ok) {
            return a;
        }
        if (mode != "wal") return {OpenOutcome::Unavailable, "the file system refuses WAL mode"};
        return {};
    };
    const bool logFirst = ours || header.empty;
    if (logFirst) {
        if (Attempt a = useLog(); a.outcome != OpenOutcome::Ok) return fail(a);
    }
    if (Attempt a = PrepareSchema(db, ours); a.outcome != OpenOutcome::Ok) return fail(a);
    if (!logFirst) {
        if (Attempt a = useLog(); a.outcome != OpenOutcome::Ok) return fail(a);
    }
    const char* sync = durability == SaveDurability::PowerLoss ? "PRAGMA synchronous=FULL"
                                                               : "PRAGMA synchronous=NORMAL";
    if (sqlite3_exec(db, sync, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail(FromCode(db, sqlite3_errcode(db), "setting how it flushes"));
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    out = db;
    return {};
}

std::string Timestamp() {
    DateTimeFields f = ToFields(ClockService().Now());
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", f.year, f.month, f.day, f.hour,
                  f.minute, f.second);
    return text;
}

// Moves the file and its companions aside; the new name, or nullopt when that failed.
std::optional<fs::path> MoveAside(const fs::path& path) {
    fs::path target = WithSuffix(path, ".corrupt-" + Timestamp());
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec); ++n) {
        target = WithSuffix(path, ".corrupt-" + Timestamp() + "-" + std::to_string(n));
    }
    if (fs::exists(path, ec)) {
        fs::rename(path, target, ec);
        if (ec) {
            Log::Error("save file ", path.string(), " could not be moved aside: ", ec.message());
            return std::nullopt;
        }
    }
    // A stale log next to a fresh database would be replayed into it, so it goes too.
    for (const char* suffix : {"-wal", "-shm", "-journal", "-frames"}) {
        fs::path companion = WithSuffix(path, suffix);
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, WithSuffix(target, suffix), ec);
        if (ec) fs::remove(companion, ec);
    }
    fs::remove(WithSuffix(path, ".damaged"), ec);
    return target;
}

// The save's side files and its backup folder, when they are not what the game writes (a folder
// as the frame log, a pipe as the lock, a link to a device as the log), are renamed out of the
// way, each with a line naming it: the game never reads through them, never waits on them, and
// goes on with what the database itself holds. The database file is checked by the open.
void SetAsideOddFiles(const fs::path& path) {
    struct Odd {
        const char* suffix;
        bool folder;
    };
    static constexpr Odd kFiles[] = {{"-wal", false},    {"-shm", false},  {"-journal", false},
                                     {"-frames", false}, {".lock", false}, {".damaged", false}};
    std::vector<std::pair<fs::path, bool>> files;
    for (const Odd& odd : kFiles) files.emplace_back(WithSuffix(path, odd.suffix), odd.folder);
    files.emplace_back(SaveFile::BackupFolder(path), true);
    for (const auto& [file, folder] : files) {
        const std::string kind = OddKind(file, folder);
        if (kind.empty()) continue;
        const fs::path aside = WithSuffix(file, ".unusable-" + Timestamp());
        std::error_code ec;
        fs::rename(file, aside, ec);
        if (ec) {
            Log::Error("save file ", path.string(), ": ", file.string(), " is ", kind,
                       " and could not be moved aside (", ec.message(), ")");
        } else {
            Log::Warning("save file ", path.string(), ": ", file.string(), " is ", kind,
                         ", not a file the game wrote; it was moved to ", aside.string());
        }
    }
}

int TakeLock(const fs::path& path, bool& inUse) {
    inUse = false;
    fs::path lockPath = WithSuffix(path, ".lock");
    // Never through a link, never waiting on a pipe: the odd files were set aside before.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        inUse = errno == EWOULDBLOCK;
        ::close(fd);
        return -1;
    }
    return fd;
}

// Puts the newest backup that passes every check in place of the save; its path, or nullopt.
std::optional<fs::path> RestoreNewestBackup(const fs::path& path, SaveDurability durability) {
    for (const BackupName& backup : ListBackups(SaveFile::BackupFolder(path))) {
        std::error_code ec;
        fs::copy_file(backup.path, path, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            Log::Error("backup ", backup.path.string(), " could not be copied: ", ec.message());
            continue;
        }
        sqlite3* db = nullptr;
        Attempt check = TryOpen(path, durability, db);
        sqlite3_close_v2(db);
        if (check.outcome == OpenOutcome::Ok) return backup.path;
        Log::Warning("backup ", backup.path.string(), " is not usable either: ", check.problem);
        fs::remove(path, ec);
        for (const char* suffix : {"-wal", "-shm", "-frames"})
            fs::remove(WithSuffix(path, suffix), ec);
    }
    return std::nullopt;
}
}  // namespace

fs::path SaveFile::BackupFolder(const fs::path& savePath) {
    return savePath.parent_path() / "backups";
}

std::shared_ptr<SaveFile> SaveFile::Open(const fs::path& path, SaveDurability durability,
                                         SaveOpenReport* report) {
    SaveOpenReport local;
    SaveOpenReport& r = report ? *report : local;
    r = {};
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    SetAsideOddFiles(path);

    const int lockFd = TakeLock(path, r.inUse);
    if (lockFd < 0) {
        r.problem = r.inUse ? "the save is in use by another copy of the game"
                            : "its lock file cannot be made";
        Log::Error("save file ", path.string(), " cannot be used: ", r.problem);
        return nullptr;
    }

    sqlite3* db = nullptr;
    Attempt result = TryOpen(path, durability, db);
    if (result.outcome == OpenOutcome::Damaged || result.outcome == OpenOutcome::Foreign) {
        r.problem = result.problem;
        r.movedAside = MoveAside(path);
        if (r.movedAside) {
            r.restoredFrom = RestoreNewestBackup(path, durability);
            if (r.restoredFrom) {
                Log::Warning("save file ", path.string(), " was damaged (", result.problem,
                             "); it was moved to ", r.movedAside->string(), " and the backup ",
                             r.restoredFrom->string(), " was restored");
            } else {
                Log::Warning("save file ", path.string(), " was damaged (", result.problem,
                             "); it was moved to ", r.movedAside->string(),
                             " and, with no good backup, a fresh save was started");
            }
            result = TryOpen(path, durability, db);
        }
    }
    if (result.outcome != OpenOutcome::Ok) {
        if (r.problem.empty()) r.problem = result.problem;
        Log::Error("save file ", path.string(), " cannot be used: ", result.problem,
                   "; progress of this session will not be kept");
        ::close(lockFd);
        return nullptr;
    }
    std::shared_ptr<SaveFile> file(new SaveFile(db, path, lockFd));
    file->_movedAside = r.movedAside;
    file->_restoredFrom = r.restoredFrom;
    // A save that must survive a power cut flushes every commit; the log is for the other kind.
    if (durability == SaveDurability::ProcessCrash && !file->StartLog(r)) return nullptr;
    return file;
}

SaveFile::SaveFile(sqlite3* db, std::filesystem::path path, int lockFd)
    : _db(db),
      _path(std::move(path)),
      _begin(std::make_unique<SqliteStatement>(db, "BEGIN IMMEDIATE")),
      _commit(std::make_unique<SqliteStatement>(db, "COMMIT")),
      _rollback(std::make_unique<SqliteStatement>(db, "ROLLBACK")),
      _lockFd(lockFd) {
    sqlite3_commit_hook(
        db,
        [](void* self) {
            static_cast<SaveFile*>(self)->_committed = true;
            return 0;
        },
        this);
}

SaveFile::~SaveFile() {
    if (_inTransaction) Commit();
    if (_log) {
        // An action left open is kept, as its transaction would have been committed.
        if (_actionDepth > 0) {
            _actionDepth = 0;
            LogAction();
        }
        // The fold goes into the database's log unflushed, and none of it may reach save.db
        // before that log is flushed: CloseDatabaseLog flushes it once.
        sqlite3_exec(_db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
        sqlite3_exec(_db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        if (Fold() && _log->Empty()) {
            _log.reset();
            std::error_code ec;
            fs::remove(FrameLog::PathFor(_path), ec);
        }
        CloseDatabaseLog();
    }
    _begin.reset();
    _commit.reset();
    _rollback.reset();
    sqlite3_close_v2(_db);
    if (_lockFd >= 0) ::close(_lockFd);
}

void SaveFile::CloseDatabaseLog() {
    const fs::path databaseLog = WithSuffix(_path, "-wal");
    std::error_code ec;
    const std::uintmax_t bytes = fs::file_size(databaseLog, ec);
    if (ec || bytes == 0) return;
    // A log the session did not touch is kept as it was, unflushed again. One it wrote to is kept
    // for the next session with one flush, as long as save.db itself is a whole save of ours
    // (so the checks before the next open read the same kind of file) and the log is small
    // enough to be read back at every start; otherwise it is folded in.
    const bool keep = !_committed || (bytes <= kKeptLogBytes &&
                                      ReadHeader(_path).applicationId == kApplicationId &&
                                      FlushFile(databaseLog, O_RDONLY));
    if (keep) {
        sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        return;
    }
    FoldDatabaseLog();
}

void SaveFile::FoldDatabaseLog() {
    // A session's end flushes twice: the database's log before its pages are copied into the
    // file (a power cut during the copy then replays it), and the file before the log is
    // dropped. SQLite's own fold would also flush a new log's header and its folder, which
    // guard nothing here: the log is flushed whole before anything relies on it. The log is
    // flushed through a descriptor of its own, as SQLite holds no lock on it in exclusive mode.
    const fs::path databaseLog = WithSuffix(_path, "-wal");
    std::error_code ec;
    const auto bytes = fs::file_size(databaseLog, ec);
    if (ec || bytes == 0) return;
    int logFrames = -1;
    int copied = -1;
    sqlite3_file* file = nullptr;
    const bool folded =
        FlushFile(databaseLog, O_RDONLY) &&
        sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied) ==
            SQLITE_OK &&
        logFrames == copied &&
        sqlite3_file_control(_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK &&
        file != nullptr && file->pMethods != nullptr &&
        file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) == SQLITE_OK;
    // Otherwise SQLite's own fold at close flushes as it always does.
    if (!folded) sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
}

void SaveFile::AddWriter(Writer* writer) { _writers.push_back(writer); }

void SaveFile::RemoveWriter(Writer* writer) { std::erase(_writers, writer); }

void SaveFile::BeginAction() { ++_actionDepth; }

bool SaveFile::BeginDirectAction() {
    if (_actionDepth > 0 || !Fold()) return false;
    _direct = true;
    _actionDepth = 1;
    return true;
}

bool SaveFile::EndAction() {
    if (_actionDepth == 0) return true;
    if (_actionDepth > 1) {
        --_actionDepth;
        return true;
    }
    bool ok = true;
    if (_log && !_direct) {
        _actionDepth = 0;
        ok = LogAction();
    } else {
        // A refused action is tried again at the next end of an action, written or not.
        if (_retryPending) BeforeWrite();
        _actionDepth = 0;
        ok = !_inTransaction || Commit();
        _direct = false;
    }
    if (_backupPending) {
        _backupPending = false;
        Backup();
    }
    return ok;
}

bool SaveFile::LogAction() {
    _record.Clear();
    for (Writer* writer : _writers) writer->AppendAction(_record);
    if (_record.Empty()) return true;
    if (!_log->Append(_record)) {
        // The stores keep the action's keys; the next end of an action appends them again.
        _actionUnlogged = true;
        ReportWriteResult(false, "a game action", {}, std::strerror(errno));
        return false;
    }
    for (Writer* writer : _writers) writer->ForgetAction();
    _actionUnlogged = false;
    WritesTaken();
    if (_log->Bytes() >= _foldAt) {
        // A database that refuses the fold is not asked again at every frame.
        _foldAt = Fold() ? kFoldBytes : _log->Bytes() + kFoldBytes / 4;
    }
    return true;
}

bool SaveFile::Fold() {
    if (!_log || _actionDepth > 0) return !_log;
    // What the database takes comes from the log itself, so it is never ahead of the log: an
    // action the log refused goes there first.
    if (_actionUnlogged && !LogAction()) return false;
    if (_log->Empty()) return true;
    const FrameLog::Contents contents = FrameLog::Read(FrameLog::PathFor(_path));
    if (!contents.problem.empty()) {
        ReportWriteResult(false, "the frame log into the save", {}, contents.problem.c_str());
        return false;
    }
    if (!ApplyLogged(contents.writes)) {
        ReportWriteResult(false, "the frame log into the save");
        MakeRoom();
        return false;
    }
    if (!_log->Reset()) {
        Log::Warning("save file ", _path.string(),
                     ": its frame log could not be started again; it grows until it can");
    }
    return true;
}

SaveFile::WriteMode SaveFile::BeforeWrite() {
    // A write alone must not reach the database before the logged ones it follows.
    if (_actionDepth == 0) return Fold() ? WriteMode::Alone : WriteMode::Later;
    if (_log && !_direct) return WriteMode::Later;
    if (_inTransaction) return WriteMode::InTransaction;
    _inTransaction = _begin->Ok() && _begin->Run();
    if (!_inTransaction) {
        // Nothing of this action can be written; its writes are noted and go with a later one.
        ReportWriteResult(false, "the start of a game action");
        _retryPending = true;
        return WriteMode::Later;
    }
    if (_retryPending) {
        _retryPending = false;
        for (Writer* writer : _writers) writer->WriteUnsavedAgain();
    }
    return WriteMode::InTransaction;
}

bool SaveFile::StartLog(SaveOpenReport& report) {
    const fs::path logPath = FrameLog::PathFor(_path);
    FrameLog::Contents contents = FrameLog::Read(logPath);
    if (contents.newer) {
        report.problem = "its frame log was " + contents.problem;
        Log::Error("save file ", _path.string(), " cannot be used: ", report.problem,
                   "; progress of this session will not be kept");
        return false;
    }
    if (!contents.writes.empty() && !ApplyLogged(contents.writes)) {
        report.problem = "the writes its frame log holds could not be put into it";
        Log::Error("save file ", _path.string(), " cannot be used: ", report.problem, " (",
                   DescribeSqliteFailure(_failureCode),
                   "); progress of this session will not be kept");
        return false;
    }
    if (!contents.problem.empty()) {
        const fs::path aside = WithSuffix(logPath, ".unreadable-" + Timestamp());
        std::error_code ec;
        fs::rename(logPath, aside, ec);
        Log::Warning("save file ", _path.string(), ": its frame log ", logPath.string(),
                     " was not read to its end (", contents.problem, "); it was moved to ",
                     aside.string());
    }
    _foldAt = kFoldBytes;
    _log = FrameLog::Create(logPath, kFoldBytes + 4096);
    if (!_log) {
        Log::Warning("save file ", _path.string(), ": its frame log ", logPath.string(),
                     " cannot be made (", std::strerror(errno),
                     "); each game action commits to the database instead");
    }
    return true;
}

bool SaveFile::ApplyLogged(const std::vector<LoggedWrite>& writes) {
    SqliteStatement setPref(_db,
                            "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                            "value = excluded.value");
    SqliteStatement deletePref(_db, "DELETE FROM prefs WHERE key = ?1");
    SqliteStatement deleteAllPrefs(_db, "DELETE FROM prefs");
    SqliteStatement setSerialized(_db,
                                  "INSERT INTO serialized(key, json) VALUES(?1, ?2) "
                                  "ON CONFLICT(key) DO UPDATE SET json = excluded.json");
    SqliteStatement deleteSerialized(_db, "DELETE FROM serialized WHERE key = ?1");
    SqliteStatement deleteAllSerialized(_db, "DELETE FROM serialized");
    if (!setPref.Ok() || !deletePref.Ok() || !deleteAllPrefs.Ok() || !setSerialized.Ok() ||
        !deleteSerialized.Ok() || !deleteAllSerialized.Ok() || !_begin->Run()) {
        _failureCode = sqlite3_extended_errcode(_db);
        return false;
    }
    // Only the last write of each key counts, after the last removal of all keys of its table.
    bool dropPrefs = false;
    bool dropSerialized = false;
    std::map<std::string_view, const LoggedWrite*> prefs;
    std::map<std::string_view, const LoggedWrite*> serialized;
    for (const LoggedWrite& write : writes) {
        switch (write.kind) {
            case LoggedWrite::Kind::SetPref:
            case LoggedWrite::Kind::DeletePref:
                prefs.insert_or_assign(write.key, &write);
                break;
            case LoggedWrite::Kind::DeleteAllPrefs:
                prefs.clear();
                dropPrefs = true;
                break;
            case LoggedWrite::Kind::SetSerialized:
            case LoggedWrite::Kind::DeleteSerialized:
                serialized.insert_or_assign(write.key, &write);
                break;
            case LoggedWrite::Kind::DeleteAllSerialized:
                serialized.clear();
                dropSerialized = true;
                break;
        }
    }
    std::vector<const LoggedWrite*> last;
    last.reserve(prefs.size() + serialized.size());
    for (const auto& [key, write] : prefs) last.push_back(write);
    for (const auto& [key, write] : serialized) last.push_back(write);
    bool ok =
        (!dropPrefs || deleteAllPrefs.Run()) && (!dropSerialized || deleteAllSerialized.Run());
    for (const LoggedWrite* entry : last) {
        if (!ok) break;
        const LoggedWrite& write = *entry;
        switch (write.kind) {
            case LoggedWrite::Kind::SetPref:
                setPref.BindText(1, write.key);
                setPref.BindInt(2, static_cast<int>(write.type));
                if (write.type == LoggedWrite::Type::Int) {
                    setPref.BindInt(3, write.intValue);
                } else if (write.type == LoggedWrite::Type::Float) {
                    setPref.BindDouble(3, write.floatValue);
                } else {
                    setPref.BindText(3, write.text);
                }
                ok = setPref.Run();
                break;
            case LoggedWrite::Kind::DeletePref:
                deletePref.BindText(1, write.key);
                ok = deletePref.Run();
                break;
            case LoggedWrite::Kind::SetSerialized:
                setSerialized.BindText(1, write.key);
                setSerialized.BindText(2, write.text);
                ok = setSerialized.Run();
                break;
            case LoggedWrite::Kind::DeleteSerialized:
                deleteSerialized.BindText(1, write.key);
                ok = deleteSerialized.Run();
                break;
            case LoggedWrite::Kind::DeleteAllPrefs:
            case LoggedWrite::Kind::DeleteAllSerialized:
                break;
        }
    }
    if (ok && _commit->Run()) return true;
    _failureCode = sqlite3_extended_errcode(_db);
    if (sqlite3_get_autocommit(_db) == 0) _rollback->Run();
    return false;
}

bool SaveFile::Commit() {
    _inTransaction = false;
    const bool ok = !_actionFailed && _commit->Ok() && _commit->Run();
    if (ok) {
        for (Writer* writer : _writers) writer->ForgetUnsaved();
        WritesTaken();
    } else {
        if (!_actionFailed) ReportWriteResult(false, "a game action");
        // A refused COMMIT may leave the transaction open; a failed write leaves it open.
        if (sqlite3_get_autocommit(_db) == 0 && !(_rollback->Ok() && _rollback->Run())) {
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        MakeRoom();
        _retryPending = true;
    }
    _actionFailed = false;
    return ok;
}

bool SaveFile::Backup() {
    if (_actionDepth > 0) {
        _backupPending = true;
        return true;
    }
    // The copy is of the database alone, so it takes what the log holds first.
    Fold();
    const fs::path folder = BackupFolder(_path);
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::vector<BackupName> existing = ListBackups(folder);
    const long sequence = existing.empty() ? 1 : existing.front().sequence + 1;
    char name[40];
    std::snprintf(name, sizeof name, "save-%s-%06ld.db", Timestamp().c_str(), sequence % 1000000);
    const fs::path target = folder / name;
    const fs::path partial = WithSuffix(target, ".partial");

    sqlite3* out = nullptr;
    bool ok = sqlite3_open_v2(partial.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    // The copy is a new file that takes its name only once it is whole, so SQLite's own flushes
    // guard nothing: it is flushed once before the rename, and the folder once after it.
    ok = ok && sqlite3_exec(out, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* copy = sqlite3_backup_init(out, "main", _db, "main");
        ok = copy != nullptr && sqlite3_backup_step(copy, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(copy) == SQLITE_OK && ok;
        // A backup is a plain one-file database, whatever the save's own log mode.
        ok = ok && sqlite3_exec(out, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) ==
                       SQLITE_OK;
    }
    ok = sqlite3_close_v2(out) == SQLITE_OK && ok;
    ok = ok && FlushFile(partial, O_RDONLY);
    if (ok) fs::rename(partial, target, ec);
    if (ok && !ec) FlushFile(folder, O_RDONLY | O_DIRECTORY);
    if (!ok || ec) {
        // The copy and the journal SQLite kept for it: a failed backup leaves nothing behind.
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
            fs::remove(WithSuffix(partial, suffix), ec);
        }
        Log::Error("save file ", _path.string(), ": a backup could not be made in ",
                   folder.string());
        return false;
    }
    existing.insert(existing.begin(), {target, sequence, {}});
    for (size_t i = kKeptBackups; i < existing.size(); ++i) fs::remove(existing[i].path, ec);
    Log::Info("save file ", _path.string(), " backed up to ", target.string());
    return true;
}

void SaveFile::BackupOncePerDay() {
    std::vector<BackupName> existing = ListBackups(BackupFolder(_path));
    const std::string today = Timestamp().substr(0, 8);
    if (!existing.empty() && existing.front().day == today) return;
    Backup();
}

bool SaveFile::Execute(const char* sql) {
    if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Log::Error("save file ", _path.string(), ": ",
               DescribeSqliteFailure(sqlite3_extended_errcode(_db)));
    return false;
}

void SaveFile::MakeRoom() {
    if (!_diskFull) return;
    _diskFull = false;
    // The database's log keeps the room it grew to; folded into the file and cut back, it gives
    // that room to the next try, which then needs only what its own pages take.
    sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void SaveFile::WritesTaken() {
    // Said once a session: a disk on the edge of full may refuse and take writes by turns.
    if (_failedWrites > 0 && !_recoveryTold) {
        _recoveryTold = true;
        Log::Info("save file ", _path.string(), " takes writes again after ", _failedWrites,
                  " failed ones");
    }
    _failedWrites = 0;
}

void SaveFile::ReportWriteResult(bool ok, std::string_view what, std::string_view key,
                                 const char* reason) {
    if (ok) {
        // Inside an action only its commit says that the disk takes writes again.
        if (!_inTransaction) WritesTaken();
        return;
    }
    if (_inTransaction) _actionFailed = true;
    // The code of the statement that failed, not of the rollback that followed it.
    const int code = _failureCode != SQLITE_OK ? _failureCode : sqlite3_extended_errcode(_db);
    _failureCode = SQLITE_OK;
    _diskFull = _diskFull || (reason == nullptr && (code & 0xff) == SQLITE_FULL);
    if (!reason && IsDamageCode(code) && !_foundDamage) {
        _foundDamage = true;
        // The next start replaces the file with its newest good backup.
        std::ofstream(WithSuffix(_path, ".damaged")) << DescribeSqliteFailure(code) << "\n";
        Log::Error("save file ", _path.string(), " is damaged (", DescribeSqliteFailure(code),
                   "); the next start restores its newest good backup");
    }
    if (_failedWrites++ == 0 && !_refusalTold) {
        _refusalTold = true;
        std::string subject(what);
        if (!key.empty()) subject.append(" \"").append(key).append("\"");
        Log::Error("save file ", _path.string(), ": could not write ", subject, ": ",
                   reason ? std::string(reason) : DescribeSqliteFailure(code),
                   "; the game goes on from memory and saves again as soon as the disk takes it");
    }
}

}  // namespace engine
