// Opening a save: the checks before SQLite touches the file, the connection and its setup, and
// what happens to a file that fails (set aside, the newest good backup restored).
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/save_file_parts.h"

namespace engine {
namespace save_parts {

namespace {

// What the file is before SQLite touches it: a plain file of ours (or none yet), or why not.
// Its header is read only once it is known to be a file the game may read.
Attempt CheckBeforeOpening(const fs::path& path, Header& header) {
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
    header = ReadHeader(path);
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
    if (header.empty) return {};
    if (!header.sqlite) return {OpenOutcome::Damaged, "it is not a database"};
    if (header.applicationId != 0 && !ours) {
        return {OpenOutcome::Foreign, "not a save file of this game"};
    }
    if (ours && header.userVersion > kSchemaVersion) return StampNotKnown(path, header.userVersion);
    if (!ours) return InspectUnmarked(path);
    return {};
}

// The connection, set up before its first read: locks held for the session, no fold at close.
Attempt Connect(const fs::path& path, SaveDurability durability, bool newFile, sqlite3*& db) {
    // One thread uses the connection, so it goes without SQLite's mutexes.
    int rc =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return FromCode(rc, "opening");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // The file's locks are held until it closes, so a commit takes and drops none; set before
    // the first read, the log's index lives in this process's memory instead of a -shm file
    // (a -shm left by an earlier session is not read; the log itself is replayed from -wal).
    // No other connection reads the save while the game has it: the save lock says so anyway.
    if (sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return FromCode(sqlite3_errcode(db), "taking the file's lock");
    }
    // A save being made holds nothing yet: its first pages go without SQLite's flushes (the
    // switch to the log mode alone flushed four times); the fold at close flushes the log and the
    // file. A power cut before that leaves an empty file, one without tables or one that does not
    // read, and each is made again (from the day's backup, flushed, for the last). A save that
    // must survive a power cut keeps every flush: its first commits rely on the header page.
    if (newFile && durability == SaveDurability::ProcessCrash &&
        sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return FromCode(sqlite3_errcode(db), "setting how it flushes");
    }
    // Until the file has passed its checks, closing must not fold a log into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return {};
}

// The checks SQLite's view of the file needs: the pages, the version stamp, the log's mark.
Attempt CheckOpened(sqlite3* db, const fs::path& path, const Header& header, bool hotJournal) {
    const bool ours = header.applicationId == kApplicationId;
    if (Attempt a = CheckIntegrity(db); a.outcome != OpenOutcome::Ok) return a;
    std::string text;
    if (Attempt a = QueryText(db, "PRAGMA user_version", text); a.outcome != OpenOutcome::Ok) {
        return a;
    }
    if (ours && std::atoi(text.c_str()) > kSchemaVersion) {
        return StampNotKnown(path, std::atoi(text.c_str()));
    }
    // A log left by another database would show its header instead of the file's own.
    if (Attempt a = QueryText(db, "PRAGMA application_id", text); a.outcome != OpenOutcome::Ok) {
        return a;
    }
    // A save killed while it was first made has its mark only in the log: unmarked on disk, ours
    // through the log, it is our own.
    const auto seen = static_cast<unsigned>(std::atoll(text.c_str()));
    const bool otherLog = header.applicationId != 0 ? seen != header.applicationId
                                                    : seen != 0 && seen != kApplicationId;
    if (!header.empty && !hotJournal && otherLog) {
        return {OpenOutcome::Damaged, "its log file belongs to another database"};
    }
    return {};
}

Attempt UseLog(sqlite3* db) {
    std::string mode;
    if (Attempt a = QueryText(db, "PRAGMA journal_mode=WAL", mode); a.outcome != OpenOutcome::Ok) {
        return a;
    }
    if (mode != "wal") return {OpenOutcome::Unavailable, "the file system refuses WAL mode"};
    return {};
}

// The log mode goes first for a file of ours or one being made: its tables are then made in
// one commit to the log, not in a rollback journal flushed at each step and then switched. A
// file of nobody's is switched only once its tables have shown it is not foreign.
Attempt SetUpTables(sqlite3* db, bool ours, bool newFile) {
    const bool logFirst = ours || newFile;
    if (logFirst) {
        if (Attempt a = UseLog(db); a.outcome != OpenOutcome::Ok) return a;
    }
    if (Attempt a = PrepareSchema(db, ours); a.outcome != OpenOutcome::Ok) return a;
    return logFirst ? Attempt{} : UseLog(db);
}

Attempt CheckAndSetUp(sqlite3* db, const fs::path& path, SaveDurability durability,
                      const Header& header, bool hotJournal) {
    if (Attempt a = CheckOpened(db, path, header, hotJournal); a.outcome != OpenOutcome::Ok) {
        return a;
    }
    const bool ours = header.applicationId == kApplicationId;
    if (Attempt a = SetUpTables(db, ours, header.empty); a.outcome != OpenOutcome::Ok) return a;
    const char* sync = durability == SaveDurability::PowerLoss ? "PRAGMA synchronous=FULL"
                                                               : "PRAGMA synchronous=NORMAL";
    if (sqlite3_exec(db, sync, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return FromCode(sqlite3_errcode(db), "setting how it flushes");
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
}

}  // namespace

Attempt TryOpen(const fs::path& path, SaveDurability durability, sqlite3*& out) {
    out = nullptr;
    Header header;
    if (Attempt a = CheckBeforeOpening(path, header); a.outcome != OpenOutcome::Ok) return a;
    // A write killed in rollback mode (the first tables of a new save) leaves a journal that
    // SQLite rolls back on open: the header read above may be of pages it then undoes.
    std::error_code ec;
    const bool hotJournal = fs::exists(WithSuffix(path, "-journal"), ec);
    sqlite3* db = nullptr;
    Attempt result = Connect(path, durability, header.empty, db);
    if (result.outcome == OpenOutcome::Ok) {
        result = CheckAndSetUp(db, path, durability, header, hotJournal);
    }
    if (result.outcome != OpenOutcome::Ok) {
        sqlite3_close_v2(db);
        return result;
    }
    out = db;
    return {};
}
}  // namespace save_parts

namespace fs = std::filesystem;

std::shared_ptr<SaveFile> SaveFile::Open(const fs::path& path, SaveDurability durability,
                                         SaveOpenReport* report) {
    SaveOpenReport local;
    SaveOpenReport& r = report ? *report : local;
    r = {};
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    save_parts::SetAsideOddFiles(path);

    const int lockFd = save_parts::TakeLock(path, r.inUse);
    if (lockFd < 0) {
        r.problem = r.inUse ? "the save is in use by another copy of the game"
                            : "its lock file cannot be made";
        Log::Error("save file ", path.string(), " cannot be used: ", r.problem);
        return nullptr;
    }

    sqlite3* db = nullptr;
    save_parts::Attempt result = save_parts::TryOpen(path, durability, db);
    if (result.outcome == save_parts::OpenOutcome::Damaged ||
        result.outcome == save_parts::OpenOutcome::Foreign) {
        r.problem = result.problem;
        r.movedAside = save_parts::MoveAside(path);
        if (r.movedAside) {
            r.restoredFrom = save_parts::RestoreNewestBackup(path, durability);
            if (r.restoredFrom) {
                Log::Warning("save file ", path.string(), " was damaged (", result.problem,
                             "); it was moved to ", r.movedAside->string(), " and the backup ",
                             r.restoredFrom->string(), " was restored");
            } else {
                Log::Warning("save file ", path.string(), " was damaged (", result.problem,
                             "); it was moved to ", r.movedAside->string(),
                             " and, with no good backup, a fresh save was started");
            }
            result = save_parts::TryOpen(path, durability, db);
        }
    }
    if (result.outcome != save_parts::OpenOutcome::Ok) {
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

}  // namespace engine
