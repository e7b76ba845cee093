// The real program against a save folder and command-line files that a machine, a tool or a
// person made hostile: odd side files, an empty or unreadable database, text that is not UTF-8,
// pipes and devices named as inputs and outputs. Every run has a time limit, so a hang fails the
// test instead of stopping it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/platform/test_support.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

struct Ran {
    int code = -1;  // the exit code; -1 when it was killed for its time or by a signal
    std::string output;
};

Ran RunFor(std::vector<std::string> args, const fs::path& outputFile, int seconds = 60) {
    args.insert(args.begin(), MD_GAME_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    Ran ran;
    const int spawned = posix_spawn(&pid, MD_GAME_BINARY, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return ran;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ran.output = "(killed after " + std::to_string(seconds) + " s)\n";
            return ran;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    ran.output += text.str();
    if (WIFEXITED(status)) ran.code = WEXITSTATUS(status);
    return ran;
}

bool Says(const std::string& output, const std::string& part) {
    return output.find(part) != std::string::npos;
}

// Warnings and errors of a run, one per line.
std::string Complaints(const std::string& output) {
    std::istringstream in(output);
    std::string line;
    std::string out;
    while (std::getline(in, line)) {
        if (Says(line, "[warning]") || Says(line, "[error]")) out += line + "\n";
    }
    return out;
}

void Sql(const fs::path& db, const std::string& sql) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(handle);
}

void FlipBits(const fs::path& file, long offset, unsigned char mask) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(offset);
    char byte = 0;
    f.get(byte);
    f.seekp(offset);
    f.put(static_cast<char>(byte ^ mask));
}

const std::vector<std::string> kClock = {"--clock", "2026-06-01T10:00:00"};

class HostileSave : public ::testing::Test {
protected:
    // A save at level 7 with its backup, closed as a game leaves it.
    void MakeSave() {
        std::error_code ec;
        fs::remove_all(dir / "save", ec);
        std::vector<std::string> args = {"--headless", "--frames", "1", "--save-dir", Folder()};
        args.insert(args.end(), kClock.begin(), kClock.end());
        ASSERT_EQ(RunFor(args, dir / "made.log").code, 0);
        Sql(dir / "save" / "save.db", "UPDATE prefs SET value = 7 WHERE key = 'Level'");
        fs::create_directories(dir / "save" / "backups");
        // In place of the day's first backup, which the game made before the level was set.
        fs::copy_file(dir / "save" / "save.db",
                      dir / "save" / "backups" / "save-20260601-100000-000001.db",
                      fs::copy_options::overwrite_existing);
    }

    std::string Folder() const { return (dir / "save").string(); }
    fs::path File(const std::string& name) const { return dir / "save" / name; }

    // One launch of a few frames; its level from the state dump, or -1.
    int Launch(const std::string& name, Ran& ran) {
        std::vector<std::string> args = {"--headless",
                                         "--frames",
                                         "3",
                                         "--save-dir",
                                         Folder(),
                                         "--dump-state",
                                         (dir / (name + ".json")).string()};
        args.insert(args.end(), kClock.begin(), kClock.end());
        ran = RunFor(args, dir / (name + ".log"));
        std::ifstream in(dir / (name + ".json"));
        const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
        if (ran.code != 0 || dump.is_discarded() || !dump.contains("level")) return -1;
        return dump["level"].get<int>();
    }

    engine::test::TempDir dir;
};

struct HostileCase {
    std::string name;
    std::function<void(const fs::path& save)> make;  // given the folder's save.db
    const char* firstSays;                           // a part of the first launch's warning
};

void Replace(const fs::path& file, const std::function<void(const fs::path&)>& make) {
    std::error_code ec;
    fs::remove_all(file, ec);
    make(file);
}
void Folder(const fs::path& p) { fs::create_directory(p); }
void Pipe(const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }
void ZeroLink(const fs::path& p) { fs::create_symlink("/dev/zero", p); }

fs::path Beside(const fs::path& save, const char* suffix) {
    fs::path p = save;
    p += suffix;
    return p;
}

std::vector<HostileCase> Cases() {
    std::vector<HostileCase> cases;
    struct Kind {
        const char* name;
        void (*make)(const fs::path&);
        const char* says;
    };
    const Kind kinds[] = {
        {"folder", Folder, "is a folder"},
        {"pipe", Pipe, "is a pipe"},
        {"link to /dev/zero", ZeroLink, "is a link to a device"},
    };
    for (const char* suffix : {"-wal", "-shm", "-journal", "-frames", ".lock"}) {
        for (const Kind& kind : kinds) {
            cases.push_back({std::string("save.db") + suffix + " as a " + kind.name,
                             [suffix, make = kind.make](const fs::path& save) {
                                 Replace(Beside(save, suffix), make);
                             },
                             kind.says});
        }
    }
    for (const Kind& kind : kinds) {
        cases.push_back({std::string("save.db as a ") + kind.name,
                         [make = kind.make](const fs::path& save) { Replace(save, make); },
                         "was restored"});
    }
    cases.push_back({"backups as a file",
                     [](const fs::path& save) {
                         // The save itself is sound; only the folder of its backups is odd.
                         const fs::path backups = save.parent_path() / "backups";
                         fs::remove_all(backups);
                         std::ofstream(backups) << "x";
                     },
                     "backups is not a folder"});
    cases.push_back({"save.db of zero bytes",
                     [](const fs::path& save) { fs::resize_file(save, 0); }, "it is empty"});
    cases.push_back({"save.db with its schema format flipped",
                     [](const fs::path& save) { FlipBits(save, 47, 0x02); }, "was restored"});
    cases.push_back({"save.db with page size and version stamp flipped",
                     [](const fs::path& save) {
                         FlipBits(save, 16, 0x01);
                         FlipBits(save, 63, 0x20);
                     },
                     "was restored"});
    cases.push_back({"save.db with only its version stamp flipped",
                     [](const fs::path& save) { FlipBits(save, 62, 0x01); }, "was restored"});
    cases.push_back({"PlayerName that is not UTF-8",
                     [](const fs::path& save) {
                         Sql(save,
                             "INSERT OR REPLACE INTO prefs VALUES('PlayerName', 2, "
                             "CAST(X'ff00fe' AS TEXT))");
                     },
                     "\"PlayerName\" is not valid UTF-8"});
    return cases;
}

// Each folder is launched twice: the first start says what it set aside and plays on with the
// save's own data (level 7), the second plays with it too and has nothing more to say.
TEST_F(HostileSave, EachOddFolderPlaysOnWithItsDataAndWarnsOnce) {
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        MakeSave();
        c.make(File("save.db"));
        Ran first;
        EXPECT_EQ(Launch("first", first), 7) << first.output;
        EXPECT_TRUE(Says(Complaints(first.output), c.firstSays)) << first.output;
        Ran second;
        EXPECT_EQ(Launch("second", second), 7) << second.output;
        EXPECT_EQ(Complaints(second.output), "");
    }
}

// A kill between making the frame log's room and writing its header leaves zeros: a log that
// held nothing yet, not a stranger's file.
TEST_F(HostileSave, ALogOfZerosLeftByAKillAtStartIsNotWarnedAbout) {
    MakeSave();
    std::ofstream(File("save.db-frames"), std::ios::binary) << std::string(4096, '\0');
    Ran ran;
    EXPECT_EQ(Launch("zeros", ran), 7);
    EXPECT_EQ(Complaints(ran.output), "");
}

// The analytics file beside the save, as a pipe nobody reads: the game does not wait on it.
TEST_F(HostileSave, APipeAsTheAnalyticsFileDoesNotStopTheGame) {
    MakeSave();
    fs::remove(File("analytics.jsonl"));
    ASSERT_EQ(mkfifo(File("analytics.jsonl").c_str(), 0644), 0);
    Ran ran;
    EXPECT_EQ(Launch("analytics", ran), 7) << ran.output;
    EXPECT_TRUE(Says(ran.output, "analytics file")) << ran.output;
}

// Named inputs that are no regular file are refused at once with a line naming them.
TEST_F(HostileSave, InputsFromPipesAndDevicesAreRefusedWithoutWaiting) {
    MakeSave();
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        {{"save", "import", pipe.string(), "--save-dir", Folder()}, 2},
        {{"save", "import", "/dev/zero", "--save-dir", Folder()}, 2},
        {{"save", "import", (dir / "zero").string(), "--save-dir", Folder()}, 2},
        {{"--headless", "--frames", "1", "--save-dir", Folder(), "--script", pipe.string()}, 2},
        {{"--headless", "--frames", "1", "--save-dir", Folder(), "--script", "/dev/zero"}, 2},
        {{"--headless", "--save-dir", Folder(), "--replay", pipe.string()}, 2},
        {{"--headless", "--save-dir", Folder(), "--replay", "/dev/zero"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args.back());
        const Ran ran = RunFor(c.args, dir / "input.log", 20);
        EXPECT_EQ(ran.code, c.code) << ran.output;
        EXPECT_TRUE(Says(ran.output, "device, pipe or socket")) << ran.output;
    }
}

// An import of a document nested far deeper than any save is refused with its place, not by the
// stack; one holding a value the game does not keep is refused naming the key, and changes
// nothing.
TEST_F(HostileSave, AnImportThatCannotBeTakenWholeChangesNothing) {
    MakeSave();
    std::ofstream(dir / "deep.json") << std::string(100000, '[');
    std::ofstream(dir / "nan.json") << R"({"format": 1, "prefs": [
        {"key": "Level", "type": "int", "value": 9},
        {"key": "GoldCurrency", "type": "float", "value": "nan"}], "serialized": []})";
    struct Case {
        const char* file;
        const char* says;
    };
    for (const Case& c : {Case{"deep.json", "nested at most"}, Case{"nan.json", "GoldCurrency"}}) {
        SCOPED_TRACE(c.file);
        const Ran ran = RunFor({"save", "import", (dir / c.file).string(), "--save-dir", Folder()},
                               dir / "import.log", 20);
        EXPECT_EQ(ran.code, 2) << ran.output;
        EXPECT_TRUE(Says(ran.output, c.says)) << ran.output;
        EXPECT_TRUE(Says(ran.output, "the save was not changed")) << ran.output;
    }
    Ran ran;
    EXPECT_EQ(Launch("after", ran), 7);
}

// An export never writes over the save it reads, nor over anything that is not a plain file.
TEST_F(HostileSave, AnExportRefusesTheSavesOwnFilesAndNonFiles) {
    MakeSave();
    const fs::path backup = File("backups/save-20260601-100000-000001.db");
    fs::create_hard_link(File("save.db"), dir / "linked.db");
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    fs::create_directory(dir / "folder");
    struct Case {
        fs::path target;
        const char* says;
    };
    const Case cases[] = {
        {File("save.db"), "a file of the save folder"},
        {backup, "a file of the save folder"},
        {File("analytics.jsonl"), "a file of the save folder"},
        {File("save.db-wal"), "a file of the save folder"},
        {File("backups/new.json"), "a file of the save folder"},
        {dir / "linked.db", "the save's own file"},
        {pipe, "is a pipe"},
        {"/dev/null", "is a device"},
        {dir / "folder", "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        const Ran ran = RunFor({"save", "export", c.target.string(), "--save-dir", Folder()},
                               dir / "export.log", 20);
        EXPECT_EQ(ran.code, 1) << ran.output;
        EXPECT_TRUE(Says(ran.output, c.says)) << ran.output;
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_FALSE(fs::exists(File("save.db-wal")));
    // A new file of another name beside the save harms nothing.
    const Ran beside =
        RunFor({"save", "export", File("export.json").string(), "--save-dir", Folder()},
               dir / "export.log", 20);
    EXPECT_EQ(beside.code, 0) << beside.output;
    Ran ran;
    EXPECT_EQ(Launch("after", ran), 7) << ran.output;
    EXPECT_EQ(Complaints(ran.output), "");
}

}  // namespace
