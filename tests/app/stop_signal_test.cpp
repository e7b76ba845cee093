// A logout, Ctrl-C or a closed terminal ends the game as closing its window does: the frame in
// progress ends, the save is folded and closed, and nothing played is lost, not even a turret in
// the player's hand.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/game_process.h"
#include "tests/engine/platform/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace game_process;

TEST(StopSignal, EndsTheRunWithTheSaveClosedAndTheTurretInTheHandKept) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        engine::test::TempDir dir;
        const fs::path save = dir / "save";
        // Two turrets bought, the second picked up and held over the battle for a long time.
        {
            std::ofstream script(dir / "hold.txt");
            script << "wait 6\ntap startBattleButton\nwait 3\ntap buyButton\nwait 1\n"
                      "tap buyButton\nwait 1\ndown islot1\nmove 540 900\nwait 1000000\n";
        }
        auto args = Headless(save);
        args.insert(args.end(), {"--script", (dir / "hold.txt").string(), "--seconds", "1000000"});
        Process game(args, dir / "log.txt");
        ASSERT_TRUE(game.started());
        // The save's frame log shows the game has opened its save; the script's first 12 s of
        // game time then pass in milliseconds, headless.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(save / "save.db-frames") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::seconds(2));
        game.Signal(signal);
        const Finished end = game.Wait(std::chrono::seconds(60));
        EXPECT_EQ(end.exitCode, 0) << end.log;
        EXPECT_NE(end.log.find("stopping on"), std::string::npos) << end.log;
        // Closed as at a window's close: the frame log folded into the database and removed.
        EXPECT_FALSE(fs::exists(save / "save.db-frames"));
        EXPECT_EQ(StoredNumber(save / "save.db", "TurretsPurchased"), 2.0);
        EXPECT_EQ(StoredNumber(save / "save.db", "islot0"), 0.0);
        EXPECT_EQ(StoredNumber(save / "save.db", "islot1"), 0.0) << "the turret in the hand";
    }
}

}  // namespace
