#include "engine/platform/save_file.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/clock.h"
#include "engine/platform/sqlite_statement.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Marks our files in the database header ("MDSV"), so a database of another program is told apart.
constexpr int kApplicationId = 0x4D445356;
constexpr int kSchemaVersion = 1;

struct TableShape {
    const char* name;
    std::vector<std::string> columns;
};
const TableShape kTables[] = {
    {"prefs", {"key", "type", "value"}},
    {"serialized", {"key", "json"}},
};

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
    " value);"
    "CREATE TABLE IF NOT EXISTS serialized(key TEXT PRIMARY KEY NOT NULL, json TEXT NOT NULL);"
    "PRAGMA application_id=1296323414;"
    "PRAGMA user_version=1;"
    "COMMIT;";
static_assert(kApplicationId == 1296323414);

enum class OpenOutcome { Ok = 0, Damaged = 1, Unavailable = 2 };

struct Attempt {
    OpenOutcome outcome = OpenOutcome::Ok;
    std::string problem;
};

bool IsDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

Attempt FromCode(sqlite3* db, int rc, const std::string& during) {
    std::string message = during + ": " + sqlite3_errmsg(db);
    if (IsDamageCode(rc)) return {OpenOutcome::Damaged, message};
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        return {OpenOutcome::Unavailable, message + " (is another copy of the game running?)"};
    }
    return {OpenOutcome::Unavailable, message};
}

// Runs a one-row, one-column query; the text of that cell, or the failure.
Attempt QueryText(sqlite3* db, const char* sql, std::string& out) {
    SqliteStatement stmt(db, sql);
    if (!stmt.Ok()) return FromCode(db, sqlite3_errcode(db), sql);
    int rc = stmt.Step();
    if (rc == SQLITE_ROW) {
        out = stmt.ColumnText(0);
        return {};
    }
    if (rc == SQLITE_DONE) {
        out.clear();
        return {};
    }
    return FromCode(db, rc, sql);
}

Attempt CheckIntegrity(sqlite3* db) {
    SqliteStatement stmt(db, "PRAGMA quick_check");
    if (!stmt.Ok()) return FromCode(db, sqlite3_errcode(db), "integrity check");
    int rc = stmt.Step();
    if (rc != SQLITE_ROW) return FromCode(db, rc, "integrity check");
    std::string first = stmt.ColumnText(0);
    if (first != "ok") return {OpenOutcome::Damaged, "integrity check failed: " + first};
    return {};
}

Attempt CheckTableShape(sqlite3* db, const TableShape& table) {
    SqliteStatement stmt(db, "SELECT name FROM pragma_table_info(?1) ORDER BY cid");
    if (!stmt.Ok()) return FromCode(db, sqlite3_errcode(db), "schema check");
    stmt.BindText(1, table.name);
    std::vector<std::string> columns;
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW) columns.push_back(stmt.ColumnText(0));
    if (rc != SQLITE_DONE) return FromCode(db, rc, "schema check");
    if (columns != table.columns) {
        return {OpenOutcome::Damaged,
                std::string("table ") + table.name + " is missing or has other columns"};
    }
    return {};
}

Attempt PrepareSchema(sqlite3* db) {
    std::string text;
    if (Attempt a = QueryText(db, "PRAGMA application_id", text); a.outcome != OpenOutcome::Ok) {
        return a;
    }
    int applicationId = std::atoi(text.c_str());
    if (Attempt a = QueryText(db, "PRAGMA user_version", text); a.outcome != OpenOutcome::Ok) {
        return a;
    }
    int version = std::atoi(text.c_str());

    if (applicationId == kApplicationId) {
        if (version > kSchemaVersion) {
            // Never move aside a save that a newer game wrote: it is not damaged.
            return {OpenOutcome::Unavailable,
                    "written by a newer version of the game (save version " +
                        std::to_string(version) + ")"};
        }
        if (version == kSchemaVersion) {
            for (const TableShape& table : kTables) {
                if (Attempt a = CheckTableShape(db, table); a.outcome != OpenOutcome::Ok) return a;
            }
            return {};
        }
    } else if (applicationId != 0) {
        return {OpenOutcome::Damaged, "not a save file of this game"};
    }

    // A new file, or one whose creation was cut short: only our own tables may be there.
    SqliteStatement tables(db, "SELECT name FROM sqlite_schema WHERE type='table'");
    if (!tables.Ok()) return FromCode(db, sqlite3_errcode(db), "schema check");
    int rc;
    while ((rc = tables.Step()) == SQLITE_ROW) {
        std::string name = tables.ColumnText(0);
        if (name != "prefs" && name != "serialized") {
            return {OpenOutcome::Damaged,
                    "not a save file of this game (it has a table " + name + ")"};
        }
    }
    if (rc != SQLITE_DONE) return FromCode(db, rc, "schema check");
    char* error = nullptr;
    rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        Attempt a = FromCode(db, rc, "creating the tables");
        sqlite3_free(error);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return a;
    }
    for (const TableShape& table : kTables) {
        if (Attempt a = CheckTableShape(db, table); a.outcome != OpenOutcome::Ok) return a;
    }
    return {};
}

Attempt TryOpen(const fs::path& path, SaveDurability durability, sqlite3*& out) {
    out = nullptr;
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](Attempt a) {
        sqlite3_close_v2(db);
        return a;
    };
    if (rc != SQLITE_OK) {
        std::error_code ec;
        bool odd = fs::exists(path, ec) && !fs::is_regular_file(path, ec);
        Attempt a = FromCode(db, rc, "opening");
        if (odd) a.outcome = OpenOutcome::Damaged;
        return fail(a);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);

    if (Attempt a = CheckIntegrity(db); a.outcome != OpenOutcome::Ok) return fail(a);
    std::string mode;
    if (Attempt a = QueryText(db, "PRAGMA journal_mode=WAL", mode); a.outcome != OpenOutcome::Ok) {
        return fail(a);
    }
    if (mode != "wal") return fail({OpenOutcome::Unavailable, "the file system refuses WAL mode"});
    const char* sync = durability == SaveDurability::PowerLoss ? "PRAGMA synchronous=FULL"
                                                               : "PRAGMA synchronous=NORMAL";
    if (sqlite3_exec(db, sync, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail(FromCode(db, sqlite3_errcode(db), sync));
    }
    if (Attempt a = PrepareSchema(db); a.outcome != OpenOutcome::Ok) return fail(a);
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
    fs::path target = path;
    target += ".corrupt-" + Timestamp();
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec) || fs::exists(fs::path(target) += "-wal", ec); ++n) {
        target = path;
        target += ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    }
    fs::rename(path, target, ec);
    if (ec) {
        Log::Error("save file ", path.string(), " could not be moved aside: ", ec.message());
        return std::nullopt;
    }
    // A stale log next to a fresh database would be replayed into it, so it goes too.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path companion = path;
        companion += suffix;
        if (!fs::exists(companion, ec)) continue;
        fs::path companionTarget = target;
        companionTarget += suffix;
        fs::rename(companion, companionTarget, ec);
        if (ec) fs::remove(companion, ec);
    }
    return target;
}
}  // namespace

std::shared_ptr<SaveFile> SaveFile::Open(const fs::path& path, SaveDurability durability) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);

    std::optional<fs::path> movedAside;
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        Attempt result = TryOpen(path, durability, db);
        if (result.outcome == OpenOutcome::Ok) {
            std::shared_ptr<SaveFile> file(new SaveFile(db, path));
            file->_movedAside = movedAside;
            return file;
        }
        if (result.outcome == OpenOutcome::Unavailable || attempt > 0) {
            Log::Error("save file ", path.string(), " cannot be used: ", result.problem,
                       "; progress of this session will not be kept");
            return nullptr;
        }
        movedAside = MoveAside(path);
        if (!movedAside) return nullptr;
        Log::Warning("save file ", path.string(), " was damaged (", result.problem,
                     "); it was moved to ", movedAside->string(), " and a fresh save was started");
    }
    return nullptr;
}

SaveFile::SaveFile(sqlite3* db, std::filesystem::path path) : _db(db), _path(std::move(path)) {}

SaveFile::~SaveFile() { sqlite3_close_v2(_db); }

bool SaveFile::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    Log::Error("save file ", _path.string(), ": ", error ? error : "unknown error");
    sqlite3_free(error);
    return false;
}

void SaveFile::ReportWriteResult(bool ok, const std::string& what) {
    if (ok) {
        if (_failedWrites > 0) {
            Log::Info("save file ", _path.string(), " takes writes again after ", _failedWrites,
                      " failed ones");
        }
        _failedWrites = 0;
        return;
    }
    if (_failedWrites++ == 0) {
        Log::Error("save file ", _path.string(), ": could not write ", what, ": ",
                   sqlite3_errmsg(_db), "; the game goes on, but such changes may not be kept");
    }
}

}  // namespace engine
