// The files beside the save (its logs, lock, damage mark): set aside when they are not what the
// game writes, moved with a damaged save, and the lock that keeps one writer.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/clock.h"
#include "engine/platform/save_file_parts.h"

namespace engine::save_parts {

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    fs::path p = path;
    p += suffix;
    return p;
}

std::string Timestamp() {
    DateTimeFields f = ToFields(ClockService().Now());
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", f.year, f.month, f.day, f.hour,
                  f.minute, f.second);
    return text;
}

bool FlushFile(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool ok = ::fdatasync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string OddKind(const fs::path& p, bool folderWanted, bool allowLink) {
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

}  // namespace engine::save_parts
