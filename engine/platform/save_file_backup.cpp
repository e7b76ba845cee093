// The backups beside the save: made from the live connection, listed newest first, and the
// newest good one restored in place of a save that fails its checks.
#include <fcntl.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/save_file_parts.h"

namespace engine {
namespace save_parts {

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

// A backup that this game wrote at the version it reads, sound from end to end.
bool HasCurrentBackup(const fs::path& savePath) {
    return std::ranges::any_of(
        ListBackups(SaveFile::BackupFolder(savePath)), [](const BackupName& backup) {
            const Header h = ReadHeader(backup.path);
            return h.sqlite && h.applicationId == kApplicationId &&
                   h.userVersion == kSchemaVersion && ReadsWhole(backup.path);
        });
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

}  // namespace save_parts

namespace fs = std::filesystem;

fs::path SaveFile::BackupFolder(const fs::path& savePath) {
    return savePath.parent_path() / "backups";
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
    std::vector<save_parts::BackupName> existing = save_parts::ListBackups(folder);
    const long sequence = existing.empty() ? 1 : existing.front().sequence + 1;
    char name[40];
    std::snprintf(name, sizeof name, "save-%s-%06ld.db", save_parts::Timestamp().c_str(),
                  sequence % 1000000);
    const fs::path target = folder / name;
    const fs::path partial = save_parts::WithSuffix(target, ".partial");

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
    ok = ok && save_parts::FlushFile(partial, O_RDONLY);
    if (ok) fs::rename(partial, target, ec);
    if (ok && !ec) save_parts::FlushFile(folder, O_RDONLY | O_DIRECTORY);
    if (!ok || ec) {
        // The copy and the journal SQLite kept for it: a failed backup leaves nothing behind.
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
            fs::remove(save_parts::WithSuffix(partial, suffix), ec);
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
    std::vector<save_parts::BackupName> existing = save_parts::ListBackups(BackupFolder(_path));
    const std::string today = save_parts::Timestamp().substr(0, 8);
    if (!existing.empty() && existing.front().day == today) return;
    Backup();
}

}  // namespace engine
