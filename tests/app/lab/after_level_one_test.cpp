// Several launches of the game on one save, each closing the game as a player does, the clock
// moved on between them: what normal play offers after the level-1 win keeps coming. The
// automatic player wins level 1, and from then on each launch's menu brings a leaderboard climb
// for the gold the battles earned, the missions refill after their reset and are claimed, and
// the rating prompt comes exactly once, after the climb of the win.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lab_support.h"

namespace {

namespace fs = std::filesystem;
using lab_test::Game;
using lab_test::ReadAll;
using lab_test::Scratch;

// The shipped assets with a climb every 2,000 gold, so launches of a few minutes reach it.
fs::path AssetsWithCheapClimbs(const Scratch& dir) {
    const char* source = std::getenv("MD_SOURCE_DIR");
    const fs::path assets = dir / "assets";
    fs::copy(fs::path(source ? source : ".") / "assets", assets, fs::copy_options::recursive);
    nlohmann::json board = nlohmann::json::parse(ReadAll(assets / "leaderboard.json"));
    board["goldPerClimb"] = 2000;
    std::ofstream(assets / "leaderboard.json") << board.dump(2);
    return assets;
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(AfterLevelOne, LaunchesKeepBringingClimbsMissionsAndOneRatingPrompt) {
    Scratch dir;
    const fs::path assets = AssetsWithCheapClimbs(dir);
    struct Launch {
        const char* clock;
        const char* seconds;
    };
    // Level 1 and its win; a day later (the missions reset); an hour after that (no reset). The
    // day-later battle runs well past a mission's goal and short of the next, so the last
    // launch's own short battle fills none that its menu could not yet claim.
    const Launch launches[] = {{"2026-06-01T10:00:00", "720"},
                               {"2026-06-02T07:00:00", "420"},
                               {"2026-06-02T08:00:00", "40"}};
    std::vector<nlohmann::json> dumps;
    std::string logs;
    for (const Launch& launch : launches) {
        const fs::path dump = dir / "dump.json";
        const auto run = Game({"--headless", "--autoplay", "--seconds", launch.seconds, "--clock",
                               launch.clock, "--save-dir", (dir / "save").string(), "--assets",
                               assets.string(), "--dump-state", dump.string()},
                              dir.path());
        ASSERT_EQ(run.code, 0) << launch.clock << "\n" << run.output;
        dumps.push_back(nlohmann::json::parse(ReadAll(dump)));
        logs += run.output;
    }
    const nlohmann::json& won = dumps[0];
    ASSERT_EQ(won["level"], 2) << "the first launch wins level 1";
    EXPECT_EQ(won["leaderboard"]["climbs"], 1) << "the win's climb";
    EXPECT_TRUE(won["rateUs"]["checked"].get<bool>());
    // Five stars once in all launches, after the win's board closed.
    EXPECT_EQ(Count(logs, "autoplay: give five stars"), 1);
    EXPECT_LT(logs.find("autoplay: tap leaderboardContinue"),
              logs.find("autoplay: give five stars"));

    // Each later launch's menu climbs for the gold of the battle before it.
    EXPECT_EQ(dumps[1]["leaderboard"]["climbs"], 2);
    EXPECT_EQ(dumps[1]["leaderboard"]["climbsThisRun"], 1);
    EXPECT_EQ(dumps[2]["leaderboard"]["climbs"], 3);
    EXPECT_LT(dumps[2]["leaderboard"]["rank"].get<int>(), won["leaderboard"]["rank"].get<int>());
    EXPECT_EQ(dumps[2]["level"], 2) << "the battle of level 2 never ends";

    // The day-later launch reset the missions; its battle filled them; the next claimed them.
    const nlohmann::json& reset = dumps[1]["dailyMissions"];
    EXPECT_EQ(reset["lastReset"], "06/02/2026 07:00:00");
    EXPECT_FALSE(reset["mainReward"]["claimed"].get<bool>());
    const nlohmann::json& claimed = dumps[2]["dailyMissions"];
    EXPECT_EQ(claimed["lastReset"], reset["lastReset"]) << "the same period";
    int claims = 0;
    for (const nlohmann::json& mission : claimed["missions"]) {
        const bool full = mission["progress"].get<float>() >= 1.0f;
        EXPECT_EQ(mission["claimed"].get<bool>(), full) << mission["id"];
        claims += mission["claimed"].get<bool>() ? 1 : 0;
    }
    EXPECT_GE(claims, 1);
    EXPECT_GE(dumps[2]["loginRewards"]["day"].get<int>(), 2) << "a day apart: the next reward";
}

}  // namespace
