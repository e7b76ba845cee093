// The frame log's fold: ended actions appended as records, the records put into the database
// (at open, every 256 KB, before a backup, at close), and the database's own log at close.
#include <fcntl.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/save_file_parts.h"
#include "engine/platform/sqlite_statement.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// A battle appends about 60 bytes a frame that writes: a fold every few thousand such frames.
constexpr std::size_t kFoldBytes = std::size_t{256} * 1024;

// Only the last write of each key counts, after the last removal of all keys of its table.
struct LastWrites {
    bool dropPrefs = false;
    bool dropSerialized = false;
    std::vector<const LoggedWrite*> writes;
};

LastWrites KeepLastOfEachKey(const std::vector<LoggedWrite>& writes) {
    LastWrites out;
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
                out.dropPrefs = true;
                break;
            case LoggedWrite::Kind::SetSerialized:
            case LoggedWrite::Kind::DeleteSerialized:
                serialized.insert_or_assign(write.key, &write);
                break;
            case LoggedWrite::Kind::DeleteAllSerialized:
                serialized.clear();
                out.dropSerialized = true;
                break;
        }
    }
    out.writes.reserve(prefs.size() + serialized.size());
    for (const auto& [key, write] : prefs) out.writes.push_back(write);
    for (const auto& [key, write] : serialized) out.writes.push_back(write);
    return out;
}

// The statements that put logged writes into the two tables.
class LoggedWriteStatements {
public:
    explicit LoggedWriteStatements(sqlite3* db)
        : _setPref(db,
                   "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"),
          _deletePref(db, "DELETE FROM prefs WHERE key = ?1"),
          _deleteAllPrefs(db, "DELETE FROM prefs"),
          _setSerialized(db,
                         "INSERT INTO serialized(key, json) VALUES(?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET json = excluded.json"),
          _deleteSerialized(db, "DELETE FROM serialized WHERE key = ?1"),
          _deleteAllSerialized(db, "DELETE FROM serialized") {}

    bool Ok() const {
        return _setPref.Ok() && _deletePref.Ok() && _deleteAllPrefs.Ok() && _setSerialized.Ok() &&
               _deleteSerialized.Ok() && _deleteAllSerialized.Ok();
    }

    bool DropAll(const LastWrites& last) {
        return (!last.dropPrefs || _deleteAllPrefs.Run()) &&
               (!last.dropSerialized || _deleteAllSerialized.Run());
    }

    bool Run(const LoggedWrite& write) {
        switch (write.kind) {
            case LoggedWrite::Kind::SetPref:
                _setPref.BindText(1, write.key);
                _setPref.BindInt(2, static_cast<int>(write.type));
                if (write.type == LoggedWrite::Type::Int) {
                    _setPref.BindInt(3, write.intValue);
                } else if (write.type == LoggedWrite::Type::Float) {
                    _setPref.BindDouble(3, write.floatValue);
                } else {
                    _setPref.BindText(3, write.text);
                }
                return _setPref.Run();
            case LoggedWrite::Kind::DeletePref:
                _deletePref.BindText(1, write.key);
                return _deletePref.Run();
            case LoggedWrite::Kind::SetSerialized:
                _setSerialized.BindText(1, write.key);
                _setSerialized.BindText(2, write.text);
                return _setSerialized.Run();
            case LoggedWrite::Kind::DeleteSerialized:
                _deleteSerialized.BindText(1, write.key);
                return _deleteSerialized.Run();
            case LoggedWrite::Kind::DeleteAllPrefs:
            case LoggedWrite::Kind::DeleteAllSerialized:
                break;
        }
        return true;
    }

private:
    SqliteStatement _setPref;
    SqliteStatement _deletePref;
    SqliteStatement _deleteAllPrefs;
    SqliteStatement _setSerialized;
    SqliteStatement _deleteSerialized;
    SqliteStatement _deleteAllSerialized;
};

}  // namespace

void SaveFile::CloseDatabaseLog() {
    const fs::path databaseLog = save_parts::WithSuffix(_path, "-wal");
    std::error_code ec;
    const std::uintmax_t bytes = fs::file_size(databaseLog, ec);
    if (ec || bytes == 0) return;
    // The log is kept for the next session only beside a save.db that is a whole save of ours,
    // so the checks before the next open read the same kind of file: a new save's tables are
    // folded in. A log a clean close flushed and this session did not write to is kept as it
    // was; one it wrote to, or a killed session's, is kept with one flush while it is small
    // enough to be read back at every start.
    const bool flushed = !_committed && !_killedBefore;
    const bool keep =
        save_parts::ReadHeader(_path).applicationId == save_parts::kApplicationId &&
        (flushed || (bytes <= kKeptLogBytes && save_parts::FlushFile(databaseLog, O_RDONLY)));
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
    const fs::path databaseLog = save_parts::WithSuffix(_path, "-wal");
    std::error_code ec;
    const auto bytes = fs::file_size(databaseLog, ec);
    if (ec || bytes == 0) return;
    int logFrames = -1;
    int copied = -1;
    sqlite3_file* file = nullptr;
    const bool folded =
        save_parts::FlushFile(databaseLog, O_RDONLY) &&
        sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied) ==
            SQLITE_OK &&
        logFrames == copied &&
        sqlite3_file_control(_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK &&
        file != nullptr && file->pMethods != nullptr &&
        file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) == SQLITE_OK;
    // Otherwise SQLite's own fold at close flushes as it always does.
    if (!folded) sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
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

bool SaveFile::StartLog(SaveOpenReport& report) {
    const fs::path logPath = FrameLog::PathFor(_path);
    std::error_code ec;
    _killedBefore = fs::exists(logPath, ec);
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
        const fs::path aside =
            save_parts::WithSuffix(logPath, ".unreadable-" + save_parts::Timestamp());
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
    LoggedWriteStatements statements(_db);
    if (!statements.Ok() || !_begin->Run()) {
        _failureCode = sqlite3_extended_errcode(_db);
        return false;
    }
    const LastWrites last = KeepLastOfEachKey(writes);
    bool ok = statements.DropAll(last);
    for (const LoggedWrite* write : last.writes) {
        if (!ok) break;
        ok = statements.Run(*write);
    }
    if (ok && _commit->Run()) return true;
    _failureCode = sqlite3_extended_errcode(_db);
    if (sqlite3_get_autocommit(_db) == 0) _rollback->Run();
    return false;
}

}  // namespace engine
