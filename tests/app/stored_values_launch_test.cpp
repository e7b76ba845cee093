// A save holding values no play can leave (a hand edit, damage) is launched twice: the first
// launch replaces each with its default, once, with one warning naming the key; the second
// launch warns about nothing and plays a sound battle.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/engine/platform/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace game_process;

std::vector<std::string> Warnings(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.find("[warning]") != std::string::npos ||
            line.find("[error]") != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

TEST(StoredValuesLaunch, AHostileValueIsReplacedOnceAndTheNextLaunchIsQuiet) {
    struct Case {
        const char* row;  // planted in the save, at level 1 and at level 2 (hours of play)
        const char* key;  // the key the one warning names
    };
    const Case cases[] = {
        {"('ZombieValueUpgradesPurchased', 1, 1e6)", "ZombieValueUpgradesPurchased"},
        {"('SpawnRateUpgradesPurchased', 1, 1000)", "SpawnRateUpgradesPurchased"},
        {"('TurretsPurchased', 1, 16777216)", "TurretsPurchased"},
        {"('TurretSlotsPurchased', 1, -4)", "TurretSlotsPurchased"},
        {"('GoldCurrency', 1, 3e38)", "GoldCurrency"},
        {"('GoldCurrency', 1, 'plenty')", "GoldCurrency"},
        {"('DiamondCurrency', 1, -1e35)", "DiamondCurrency"},
        {"('tslot0', 0, 99)", "tslot0"},
        {"('islot3', 0, 2.5)", "islot3"},
        {"('LastWheelRewardDate', 2, 'the day after tomorrow')", "LastWheelRewardDate"},
        {"('PlayerRank', 0, -7)", "PlayerRank"},
    };
    // The bounds of the purchase counters come from each level's own prices.
    for (const Case& c : cases)
        for (const int level : {1, 2}) {
            SCOPED_TRACE(std::string(c.row) + " at level " + std::to_string(level));
            engine::test::TempDir dir;
            const fs::path save = dir / "save";
            auto first = Headless(save);
            first.insert(first.end(), {"--frames", "1"});
            ASSERT_EQ(game_process::Run(first, dir / "make.txt").exitCode, 0);
            ASSERT_TRUE(Plant(save / "save.db", c.row));
            ASSERT_TRUE(Plant(save / "save.db", "('Level', 0, " + std::to_string(level) + ")"));

            for (int launch = 1; launch <= 2; ++launch) {
                SCOPED_TRACE("launch " + std::to_string(launch));
                // Each launch later on the device's clock than the last one's play, as a player's
                // are: dates the first stored (the timing shot's) are then no dates from the
                // future.
                auto play =
                    Headless(save, launch == 1 ? "2026-06-01T10:00:00" : "2026-06-01T11:00:00");
                const fs::path dump = dir / ("dump" + std::to_string(launch) + ".json");
                play.insert(play.end(),
                            {"--autoplay", "--seconds", "40", "--dump-state", dump.string()});
                const Finished end = game_process::Run(play, dir / "log.txt");
                ASSERT_EQ(end.exitCode, 0) << end.log;
                const std::vector<std::string> warned = Warnings(end.log);
                if (launch == 1) {
                    ASSERT_EQ(warned.size(), 1u) << end.log;
                    EXPECT_NE(warned[0].find(c.key), std::string::npos) << warned[0];
                } else {
                    EXPECT_TRUE(warned.empty()) << warned.size() << " lines, first: " << warned[0];
                }
                std::ifstream in(dump);
                const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
                ASSERT_FALSE(state.is_discarded());
                EXPECT_EQ(state.at("level"), level);
                // Played with sound numbers: the gold and every price finite and below the ceiling.
                ASSERT_TRUE(state.at("gold").is_number());
                EXPECT_LT(std::fabs(state.at("gold").get<double>()), 1e33);
                for (const auto& [name, value] : state.at("economy").items()) {
                    ASSERT_TRUE(value.is_number()) << name;
                    EXPECT_LT(value.get<double>(), 1e33) << name;
                }
            }
        }
}

}  // namespace
