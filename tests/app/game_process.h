#pragma once
// The real program started as a player's system would start it, for tests of whole launches:
// its exit, its log lines, signals sent to it, and the save it leaves.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace game_process {

struct Finished {
    int exitCode = -1;  // -1: it did not exit by itself (killed, or it never started)
    std::string log;    // stderr
};

class Process {
public:
    // Started with stderr going to `logFile`.
    Process(std::vector<std::string> args, const std::filesystem::path& logFile) : _log(logFile) {
        args.insert(args.begin(), MD_GAME_BINARY);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, logFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&_pid, MD_GAME_BINARY, &files, nullptr, argv.data(), environ) != 0) {
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&files);
    }
    ~Process() {
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return _pid > 0; }
    void Signal(int signal) const {
        if (_pid > 0) kill(_pid, signal);
    }
    // Waits for the exit, at most `limit`; a process still running then is killed.
    Finished Wait(std::chrono::seconds limit = std::chrono::seconds(120)) {
        Finished result;
        if (_pid <= 0) return result;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(_pid, SIGKILL);
                waitpid(_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        _pid = -1;
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        std::ifstream in(_log);
        std::ostringstream text;
        text << in.rdbuf();
        result.log = text.str();
        return result;
    }

private:
    pid_t _pid = -1;
    std::filesystem::path _log;
};

inline Finished Run(std::vector<std::string> args, const std::filesystem::path& logFile) {
    return Process(std::move(args), logFile).Wait();
}

inline std::vector<std::string> Headless(const std::filesystem::path& saveDir,
                                         const std::string& clock = "2026-06-01T10:00:00") {
    return {"--headless", "--seed", "1", "--clock", clock, "--save-dir", saveDir.string()};
}

// A preference of a closed save, read with SQLite itself; nullopt when it is not stored.
inline std::optional<double> StoredNumber(const std::filesystem::path& saveDb,
                                          const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<double> value;
    if (sqlite3_open_v2(saveDb.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &statement,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW &&
                sqlite3_column_type(statement, 0) != SQLITE_TEXT) {
                value = sqlite3_column_double(statement, 0);
            }
            sqlite3_finalize(statement);
        }
    }
    sqlite3_close(db);
    return value;
}

// Plants a preference row in a closed save, as a hand edit would.
inline bool Plant(const std::filesystem::path& saveDb, const std::string& row) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open((saveDb).c_str(), &db) == SQLITE_OK;
    const std::string sql = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES" + row;
    ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

}  // namespace game_process
