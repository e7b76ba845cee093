// A save damaged behind the game's back still starts a sound battle: the real program, headless,
// with the automatic player, must win level 1 with finite gold and prices.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/engine/platform/test_support.h"

// POSIX leaves this declaration to the program; posix_spawn hands it on, so the game runs with the
// test's own environment.
extern char** environ;

namespace {

// Runs the game to its end and gives its exit code. A failed start, a failed wait or a death by
// signal all come back as -1, so a crash can't pass for the expected 0.
int RunGame(std::vector<std::string> args) {
    args.insert(args.begin(), MD_GAME_BINARY);
    std::vector<char*> argv;
    // These pointers reach into the strings of args, so args must not grow or change from here
    // until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, MD_GAME_BINARY, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::vector<std::string> Headless(const std::string& saveDir) {
    return {"--headless", "--seed", "1", "--clock", "2026-06-01T10:00:00", "--save-dir", saveDir};
}

TEST(DamagedSave, StartsASoundBattleThatTheAutomaticPlayerWins) {
    const char* rows[] = {
        "('GoldCurrency', 1, 1e300)",
        "('GoldCurrency', 1, 'nan')",
        "('SpawnRateUpgradesPurchased', 1, 1e30)",
    };
    // A new folder for each row keeps one planted value from carrying over into the next battle.
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        engine::test::TempDir dir;
        const std::string saveDir = dir.Path().string();
        // A first run makes the save file; then the value is planted as an edit would.
        auto first = Headless(saveDir);
        first.insert(first.end(), {"--frames", "1"});
        ASSERT_EQ(RunGame(first), 0);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &db), SQLITE_OK);
        const std::string sql =
            std::string("INSERT OR REPLACE INTO prefs(key, type, value) VALUES") + row;
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        // The connection is closed before the game opens the same file.
        sqlite3_close(db);

        auto play = Headless(saveDir);
        play.insert(play.end(), {"--autoplay", "--dt", "0.05", "--until-level", "2", "--dump-state",
                                 (dir / "dump.json").string()});
        ASSERT_EQ(RunGame(play), 0);
        std::ifstream in(dir / "dump.json");
        // With exceptions off, a missing or broken dump gives a discarded value, which the next
        // line reports.
        const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(dump.is_discarded());
        EXPECT_EQ(dump.at("level"), 2) << "level 1 was won";
        // nlohmann::json writes NaN and infinity as null, so a bad amount would already fail here,
        // before the finite check.
        ASSERT_TRUE(dump.at("gold").is_number());
        EXPECT_TRUE(std::isfinite(dump.at("gold").get<double>()));
        for (const auto& [name, value] : dump.at("economy").items()) {
            ASSERT_TRUE(value.is_number()) << name;
            EXPECT_TRUE(std::isfinite(value.get<double>())) << name;
            // A price still scaled by the planted 1e30 upgrades would be finite yet far above this
            // bound.
            EXPECT_LT(value.get<double>(), 1e6) << name << ": prices start again from their base";
        }
    }
}

}  // namespace
