// The save file's actions: the stores' writes gathered into one action, its commit or its
// record, and how refused writes are reported and tried again.
#include "engine/platform/save_file.h"

#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/save_file_parts.h"
#include "engine/platform/sqlite_statement.h"

namespace engine {
namespace fs = std::filesystem;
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
    if (!reason && save_parts::IsDamageCode(code) && !_foundDamage) {
        _foundDamage = true;
        // The next start replaces the file with its newest good backup.
        std::ofstream(save_parts::WithSuffix(_path, ".damaged"))
            << DescribeSqliteFailure(code) << "\n";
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
