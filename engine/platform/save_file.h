#pragma once
// One player's save: a SQLite database file holding the preference table and the serialization
// table. Open() checks a file fully before it uses it: its identity from the header (before
// anything in it may change), a full integrity check and the tables with their keys. A file
// that fails is moved aside with its companions and the newest good backup comes in its place;
// only without one does a fresh save start. One process at a time holds a save (an advisory
// lock that dies with the process). Both stores hold the SaveFile, so the connection lives as
// long as either store.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/frame_log.h"

struct sqlite3;

namespace engine {

class SqliteStatement;

enum class SaveDurability {
    // Every returned write survives the game being killed; after a power cut the file is still
    // sound but the last moments of play may be missing. (WAL, synchronous=NORMAL.)
    ProcessCrash = 0,
    // Every returned write also survives a power cut: one disk flush per write. (WAL, FULL.)
    PowerLoss = 1,
};

// What Open() found and did, for the log and the player.
struct SaveOpenReport {
    bool inUse = false;  // another process holds the save: nothing was touched
    std::optional<std::filesystem::path> movedAside;
    std::optional<std::filesystem::path> restoredFrom;  // the backup now in use
    std::string problem;                                // why the file was not used
};

class SaveFile {
public:
    static constexpr int kKeptBackups = 3;
    // The database's log is kept from one session to the next (one flush at close instead of a
    // fold's two) until it is this long; each start reads it back whole.
    static constexpr std::uintmax_t kKeptLogBytes = std::uintmax_t{1} << 20;

    // Opens or creates the file. Returns null when the save is in use by another process, was
    // written by a newer game, or not even a fresh file can be created; the reason is logged.
    static std::shared_ptr<SaveFile> Open(const std::filesystem::path& path,
                                          SaveDurability durability = SaveDurability::ProcessCrash,
                                          SaveOpenReport* report = nullptr);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    sqlite3* Handle() const { return _db; }
    const std::filesystem::path& Path() const { return _path; }
    // Where a damaged file was moved at this open, if one was.
    const std::optional<std::filesystem::path>& MovedAside() const { return _movedAside; }
    const std::optional<std::filesystem::path>& RestoredFrom() const { return _restoredFrom; }
    // <save folder>/backups: the newest good copies, oldest dropped beyond kKeptBackups.
    static std::filesystem::path BackupFolder(const std::filesystem::path& savePath);

    // A store writing through this file. It notes the keys it wrote and hands their values from
    // its cache when asked: an ended action's writes go to the frame log as one record. Without
    // a log, the keys of a refused action are written again into the next action's transaction.
    // A store lives as long as the actions it writes in.
    class Writer {
    public:
        virtual void AppendAction(FrameRecord& record) = 0;
        virtual void ForgetAction() = 0;
        virtual void WriteUnsavedAgain() = 0;
        virtual void ForgetUnsaved() = 0;

    protected:
        ~Writer() = default;
    };
    void AddWriter(Writer* writer);
    void RemoveWriter(Writer* writer);

    // Writes between BeginAction and the matching EndAction reach the disk together or not at
    // all; scopes nest, the outermost end writes them. Outside a scope every write commits alone.
    // EndAction is true when the action reached the disk (or is still open in an outer scope); a
    // refused action is kept whole and written with the next end of an action.
    void BeginAction();
    // An action that goes to the database in one transaction, past the log (an import: it is
    // taken or refused there and then). False, with nothing begun, when the log cannot be
    // folded first.
    bool BeginDirectAction();
    bool EndAction();
    bool InAction() const { return _actionDepth > 0; }

    // How a store runs the write it is about to make.
    enum class WriteMode {
        Alone = 0,          // commits by itself now
        InTransaction = 1,  // runs now inside the action's transaction
        Later = 2,          // only noted: the end of the action (or of a later one) writes it
    };
    // The stores call this before each write (before they bind it).
    WriteMode BeforeWrite();
    bool Logging() const { return _log != nullptr; }
    // Writes what the frame log holds into the database and starts the log afresh; before a
    // backup, an export, a write outside an action, and at close. False when the database
    // refused it (the log keeps it) or an action is open.
    bool Fold();

    // Copies the save into the backup folder (online, from this connection); inside an action
    // the copy waits for its commit. False and a log line when the copy could not be made.
    bool Backup();
    // A backup unless one was made on the clock's current day.
    void BackupOncePerDay();

    // Runs statements without parameters (schema, pragmas); false and an error log on failure.
    bool Execute(const char* sql);
    // Counts failed writes so a full disk is reported once, not at every kill of a battle. A
    // write refused because the file is damaged marks the save so the next open replaces it.
    // The text (what, then the key in quotes) is only made when it is logged; the reason is
    // SQLite's unless one is given.
    void ReportWriteResult(bool ok, std::string_view what, std::string_view key = {},
                           const char* reason = nullptr);
    bool FoundDamage() const { return _foundDamage; }
    // True from a refused write until the disk takes the game's writes again: progress is kept
    // in memory meanwhile and written whole at the next action the disk takes.
    bool WritesRefused() const { return _failedWrites > 0; }

private:
    SaveFile(sqlite3* db, std::filesystem::path path, int lockFd);
    bool Commit();
    void WritesTaken();
    bool StartLog(SaveOpenReport& report);
    bool ApplyLogged(const std::vector<LoggedWrite>& writes);
    bool LogAction();
    void MakeRoom();
    void CloseDatabaseLog();
    void FoldDatabaseLog();

    sqlite3* _db = nullptr;
    std::filesystem::path _path;
    // Prepared once: parsing them anew was a good part of a frame's commit.
    std::unique_ptr<SqliteStatement> _begin;
    std::unique_ptr<SqliteStatement> _commit;
    std::unique_ptr<SqliteStatement> _rollback;
    std::vector<Writer*> _writers;
    std::unique_ptr<FrameLog> _log;  // none when every action commits to the database
    FrameRecord _record;
    std::size_t _foldAt = 0;  // log bytes at which the next fold is due
    bool _committed = false;  // this session wrote to the database (and so to its log)
    // A frame log was there at open: the last session was killed, and what it put into the
    // database's log was never flushed.
    bool _killedBefore = false;
    int _lockFd = -1;
    std::optional<std::filesystem::path> _movedAside;
    std::optional<std::filesystem::path> _restoredFrom;
    long _failedWrites = 0;
    int _failureCode = 0;  // of the statement that failed, kept past the rollback
    bool _refusalTold = false;
    bool _recoveryTold = false;
    bool _diskFull = false;  // the last refusal was for room: MakeRoom() before the next try
    int _actionDepth = 0;
    bool _inTransaction = false;
    bool _actionFailed = false;
    bool _retryPending = false;
    bool _actionUnlogged = false;
    bool _direct = false;  // an ended action the log refused, still to be appended
    bool _backupPending = false;
    bool _foundDamage = false;
};

}  // namespace engine
