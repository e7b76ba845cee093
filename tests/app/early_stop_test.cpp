// A run that stops before its frames end, for a reason of its own (a replay file that cannot be
// made, a script that does not parse, a dump that cannot be written), closes what it opened as a
// finished run does: the save holds what the scene's build wrote and no frame log is left, and a
// window's size is kept for the next start.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "tests/app/game_process.h"
#include "tests/engine/platform/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace game_process;

TEST(EarlyStop, EveryWayOutClosesTheWindowAndTheSave) {
    struct Case {
        const char* name;
        std::vector<std::string> extra;  // "DIR" stands for the test's folder
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"replay that cannot be made",
         {"--record", "DIR/missing/run.replay"},
         1,
         "cannot write the replay"},
        {"script that does not parse", {"--script", "DIR/bad.txt"}, 2, "bad.txt:1"},
        {"dump that cannot be written",
         {"--dump-state", "DIR/missing/state.json"},
         1,
         "cannot write the state dump"},
        {"run that ends as asked", {}, 0, ""},
    };
    // The window runs on SDL's drivers that need no display or sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const bool windowed : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (windowed ? ", in a window" : ", headless"));
            engine::test::TempDir dir;
            const fs::path save = dir / "save";
            std::ofstream(dir / "bad.txt") << "jump 1 2\n";
            std::vector<std::string> args = {
                "--seed",     "1",           "--clock",  "2026-06-01T10:00:00",
                "--save-dir", save.string(), "--frames", "3"};
            if (windowed) {
                args.insert(args.end(),
                            {"--software-renderer", "--width", "200", "--height", "356"});
            } else {
                args.push_back("--headless");
            }
            for (std::string arg : c.extra) {
                if (const size_t at = arg.find("DIR"); at != std::string::npos)
                    arg.replace(at, 3, dir.Path().string());
                args.push_back(arg);
            }
            const Finished end = game_process::Run(args, dir / "log.txt");
            EXPECT_EQ(end.exitCode, c.exitCode) << end.log;
            EXPECT_NE(end.log.find(c.message), std::string::npos) << end.log;
            EXPECT_FALSE(fs::exists(save / "save.db-frames")) << "the frame log was never folded";
            EXPECT_EQ(StoredNumber(save / "save.db", "Level"), 1.0) << "the scene's first write";
            if (windowed) {
                EXPECT_EQ(StoredNumber(save / "save.db", "WindowWidth"), 200.0);
            }
        }
    }
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
