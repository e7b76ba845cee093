// The desktop game's sound reaches an output: the window run with SDL's disk audio driver, which
// writes what the game mixes to a file (16-bit stereo at 44.1 kHz) in real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lab_support.h"

namespace {

using lab_test::Game;
using lab_test::ReadAll;
using lab_test::Scratch;

TEST(WindowSound, TheMenuAndItsTapsAreHeard) {
    Scratch dir;
    const std::string output = (dir / "audio.raw").string();
    const auto run = Game(
        {"--software-renderer", "--autoplay", "--seconds", "10", "--width", "270", "--height",
         "480", "--save-dir", (dir / "save").string()},
        dir.path(),
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + lab_test::Quote(output));
    ASSERT_EQ(run.code, 0) << run.output;
    const std::string samples = ReadAll(output);
    ASSERT_GE(samples.size(), 44100u * 4u) << "under a second of sound: the output never played";
    int loudest = 0;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        int16_t s = 0;
        std::memcpy(&s, samples.data() + i, 2);
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    EXPECT_GT(loudest, 1000) << "the output played silence";
}

}  // namespace
