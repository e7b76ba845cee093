// What a file is: its header read as bytes, SQLite's full check of its pages, and whether a
// version stamp it does not know is a newer game's or damage.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "engine/platform/save_file_parts.h"
#include "engine/platform/sqlite_statement.h"

namespace engine::save_parts {
namespace {

unsigned BigEndian32(const unsigned char* p) {
    return (unsigned{p[0]} << 24) | (unsigned{p[1]} << 16) | (unsigned{p[2]} << 8) | p[3];
}

}  // namespace

bool IsDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

Attempt FromCode(int rc, const std::string& during) {
    std::string message = during + ": " + DescribeSqliteFailure(rc);
    if (IsDamageCode(rc)) return {OpenOutcome::Damaged, message};
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        return {OpenOutcome::Unavailable, message + " (is another copy of the game running?)"};
    }
    return {OpenOutcome::Unavailable, message};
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

Attempt QueryText(sqlite3* db, const char* sql, std::string& out) {
    SqliteStatement stmt(db, sql);
    // The player reads what was being done, not the statement.
    if (!stmt.Ok()) return FromCode(sqlite3_extended_errcode(db), "reading its settings");
    int rc = stmt.Step();
    if (rc == SQLITE_ROW) {
        out = stmt.ColumnText(0);
        return {};
    }
    if (rc == SQLITE_DONE) {
        out.clear();
        return {};
    }
    return FromCode(rc, "reading its settings");
}

Attempt CheckIntegrity(sqlite3* db) {
    // Nothing in the file has changed yet, and our own statement cannot be wrong: a plain error
    // here is a header SQLite does not read (a schema format it does not know), so damage.
    auto failed = [](int rc) {
        Attempt a = FromCode(rc, "checking it");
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

bool ReadsWhole(const fs::path& path) {
    sqlite3* db = nullptr;
    const std::string uri = ImmutableUri(path);
    bool sound = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                 nullptr) == SQLITE_OK;
    sound = sound && CheckIntegrity(db).outcome == OpenOutcome::Ok;
    sqlite3_close_v2(db);
    return sound;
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

}  // namespace engine::save_parts
