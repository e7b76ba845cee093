#pragma once
// What the parts of the save file share: its marks, the outcome of an open's checks, the file's
// side files and backups. Only the save file's own sources include this.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/save_file.h"

namespace engine::save_parts {
namespace fs = std::filesystem;

// Marks our files in the database header ("MDSV"), so a database of another program is told apart.
constexpr unsigned kApplicationId = 0x4D445356;
constexpr int kSchemaVersion = 1;

enum class OpenOutcome { Ok = 0, Damaged = 1, Unavailable = 2, Foreign = 3 };

struct Attempt {
    OpenOutcome outcome = OpenOutcome::Ok;
    std::string problem;
};

bool IsDamageCode(int rc);
// The outcome of a failed SQLite call while `during`, in the game's own words.
Attempt FromCode(int rc, const std::string& during);

fs::path WithSuffix(const fs::path& path, const std::string& suffix);
// The clock's time as YYYYMMDD-HHMMSS, for the names of files set aside and of backups.
std::string Timestamp();
// Flushes a file's (or a folder's) bytes to the disk; false when it cannot be opened or flushed.
bool FlushFile(const fs::path& path, int flags);

// ---- What a file is, read before and after SQLite opens it (save_file_checks.cpp)

// The database header, read as bytes so nothing in the file can change before it is known.
struct Header {
    bool empty = false;
    bool sqlite = false;
    unsigned applicationId = 0;
    int userVersion = 0;
};
Header ReadHeader(const fs::path& path);
// The file opened read-only as it is on disk, so looking at it changes nothing.
std::string ImmutableUri(const fs::path& path);
// Runs a one-row, one-column query; the text of that cell, or the failure.
Attempt QueryText(sqlite3* db, const char* sql, std::string& out);
// The full check: a page that only quick_check passes would fail every later write.
Attempt CheckIntegrity(sqlite3* db);
// True when SQLite reads the whole file and finds it sound.
bool ReadsWhole(const fs::path& path);
// A version stamp this game does not read: a newer game's, or damage (see the definition).
Attempt StampNotKnown(const fs::path& path, int version);

// ---- The two tables (save_file_schema.cpp)

// Looks at a file whose header does not mark it as ours without changing anything in it.
Attempt InspectUnmarked(const fs::path& path);
// Checks the tables and rebuilds any of another shape; `ours` when the header marks the file.
Attempt PrepareSchema(sqlite3* db, bool ours);

// ---- Opening (save_file_open.cpp)

// Opens the file and checks it fully; on success `out` holds the connection.
Attempt TryOpen(const fs::path& path, SaveDurability durability, sqlite3*& out);

// ---- The side files (save_file_side_files.cpp)

// What a file of the save is when it is not a plain file, or empty when it is one (or absent).
std::string OddKind(const fs::path& p, bool folderWanted, bool allowLink = false);
// Side files that are not what the game writes are renamed out of the way, each with a line.
void SetAsideOddFiles(const fs::path& path);
// Moves the file and its companions aside; the new name, or nullopt when that failed.
std::optional<fs::path> MoveAside(const fs::path& path);
// The save's lock, held for as long as it is open; -1 (and `inUse` when another has it).
int TakeLock(const fs::path& path, bool& inUse);

// ---- Backups (save_file_backup.cpp)

// Backups are named save-<time>-<sequence>.db; the sequence orders them whatever the clock did.
struct BackupName {
    fs::path path;
    long sequence = 0;
    std::string day;
};
// Newest first.
std::vector<BackupName> ListBackups(const fs::path& folder);
// A backup that this game wrote at the version it reads, sound from end to end.
bool HasCurrentBackup(const fs::path& savePath);
// Puts the newest backup that passes every check in place of the save; its path, or nullopt.
std::optional<fs::path> RestoreNewestBackup(const fs::path& path, SaveDurability durability);

}  // namespace engine::save_parts
