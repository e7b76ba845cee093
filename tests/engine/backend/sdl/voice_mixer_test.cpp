/*
 * Plays small made-up clips through a VoiceMixer and compares the interleaved stereo output sample
 * by sample. Play hands back a channel number, or -1 when it takes no clip, and that number then
 * steers the clip through SetGain, SetPaused, Stop and IsPlaying. The mixer remembers each clip's
 * position between Mix calls, so the number of frames pulled through MixFrames decides which
 * samples the next pull starts with. The clips stay alive through the last Mix that could read
 * them.
 */
#include "engine/backend/sdl/voice_mixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

// A clip of `frames` stereo frames, every sample `value`.
std::vector<int16_t> Flat(size_t frames, int16_t value) {
    return std::vector<int16_t>(frames * 2, value);
}

std::vector<int16_t> MixFrames(VoiceMixer& mixer, size_t frames) {
    // Silence has to be written, not assumed: a Mix that skipped samples or added to the old
    // contents would leave traces of 12345.
    std::vector<int16_t> out(frames * 2, 12345);  // whatever the card's buffer held
    mixer.Mix(out);
    return out;
}

// What a buffer of several channels sums to: gains scale, the sum clips once at the end.
TEST(VoiceMixerTest, ChannelsSumAtTheirGainsAndTheSumClipsOnce) {
    struct Voice {
        int16_t value;
        float gain;
    };
    struct Case {
        std::string what;
        std::vector<Voice> voices;
        int16_t expected;
    };
    const std::vector<Case> cases = {
        {"nothing playing is silence", {}, 0},
        {"one at full volume is itself", {{1000, 1.0f}}, 1000},
        {"two add", {{1000, 1.0f}, {-300, 1.0f}}, 700},
        {"half volume halves", {{1000, 0.5f}}, 500},
        {"muted adds nothing", {{1000, 0.0f}, {7, 1.0f}}, 7},
        {"past full scale clips", {{30000, 1.0f}, {30000, 1.0f}}, 32767},
        {"below it too", {{-30000, 1.0f}, {-30000, 1.0f}}, -32768},
        // Clipped as it went, the first two would stop at 32767 and the third take it to 2767.
        {"the sum clips, not each step", {{30000, 1.0f}, {30000, 1.0f}, {-30000, 1.0f}}, 30000},
        {"a gain above full is full", {{1000, 3.0f}}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoiceMixer mixer(4);
        std::vector<std::vector<int16_t>> clips;
        // With the room reserved, later push_backs do not move the vectors already handed to Play.
        clips.reserve(c.voices.size());
        for (const Voice& v : c.voices) {
            clips.push_back(Flat(64, v.value));
            const int channel = mixer.Play(clips.back(), false);
            ASSERT_GE(channel, 0);
            mixer.SetGain(channel, v.gain);
        }
        // Only 16 of the 64 frames are pulled, so no clip ends inside the buffer and all 32
        // samples must be equal.
        const std::vector<int16_t> out = MixFrames(mixer, 16);
        for (const int16_t sample : out) ASSERT_EQ(sample, c.expected);
    }
}

TEST(VoiceMixerTest, AClipPlaysOnceOrLoopsAndAnEndedOneFreesItsChannel) {
    const std::vector<int16_t> ramp = {1, -1, 2, -2, 3, -3};  // three stereo frames
    VoiceMixer mixer(1);
    const int once = mixer.Play(ramp, false);
    ASSERT_EQ(once, 0);
    EXPECT_EQ(mixer.Play(ramp, false), -1) << "the only channel is busy";
    // The clip runs out after three of the five frames, and the rest of the buffer is filled with
    // zeros.
    EXPECT_EQ(MixFrames(mixer, 5), (std::vector<int16_t>{1, -1, 2, -2, 3, -3, 0, 0, 0, 0}));
    EXPECT_FALSE(mixer.IsPlaying(once));

    const int looped = mixer.Play(ramp, true);
    ASSERT_EQ(looped, 0) << "the ended clip's channel is free again";
    EXPECT_EQ(MixFrames(mixer, 2), (std::vector<int16_t>{1, -1, 2, -2}));
    // The next buffer goes on where the last stopped, and wraps.
    EXPECT_EQ(MixFrames(mixer, 5), (std::vector<int16_t>{3, -3, 1, -1, 2, -2, 3, -3, 1, -1}));
    EXPECT_TRUE(mixer.IsPlaying(looped));
    // A looped clip does not end by itself, so its channel stays taken until Stop.
    mixer.Stop(looped);
    EXPECT_EQ(MixFrames(mixer, 1), (std::vector<int16_t>{0, 0}));
}

TEST(VoiceMixerTest, AMonoClipIsHeardOnBothSidesAndAddsToAStereoOne) {
    const std::vector<int16_t> mono = {100, 200, 300};
    const std::vector<int16_t> stereo = {1, 2, 3, 4};
    VoiceMixer mixer(2);
    const int channel = mixer.Play(mono, false, 1);
    ASSERT_GE(channel, 0);
    mixer.SetGain(channel, 0.5f);
    ASSERT_GE(mixer.Play(stereo, false, 2), 0);
    // At half gain the mono samples give 50, 100 and 150 on both sides. The stereo clip adds 1, 2
    // and then 3, 4, making 51, 52, 103, 104; it has only two frames, so the third is mono alone
    // and the fourth is silent.
    EXPECT_EQ(MixFrames(mixer, 4), (std::vector<int16_t>{51, 52, 103, 104, 150, 150, 0, 0}));
    // Both clips have ended by now, so the refusal comes from the count of 3 and not from a lack
    // of free channels.
    EXPECT_EQ(mixer.Play(mono, false, 3), -1) << "one or two channels only";
}

TEST(VoiceMixerTest, APausedChannelIsSilentAndResumesWhereItWas) {
    const std::vector<int16_t> ramp = {1, 1, 2, 2, 3, 3, 4, 4};
    VoiceMixer mixer(2);
    const int channel = mixer.Play(ramp, false);
    EXPECT_EQ(MixFrames(mixer, 1), (std::vector<int16_t>{1, 1}));
    mixer.SetPaused(channel, true);
    EXPECT_EQ(MixFrames(mixer, 2), (std::vector<int16_t>{0, 0, 0, 0}));
    EXPECT_TRUE(mixer.IsPlaying(channel)) << "paused is not ended";
    mixer.SetPaused(channel, false);
    EXPECT_EQ(MixFrames(mixer, 2), (std::vector<int16_t>{2, 2, 3, 3}));
    // Bad channel numbers are ignored, a removed channel's clip stops.
    mixer.SetGain(-1, 0.5f);
    // The mixer has channels 0 and 1 only.
    mixer.SetPaused(7, true);
    mixer.Stop(99);
    // One frame of the ramp is still unplayed, so it is the Resize that ends the clip here.
    mixer.Resize(0);
    EXPECT_FALSE(mixer.IsPlaying(channel));
    EXPECT_EQ(mixer.Play(ramp, false), -1);
    EXPECT_EQ(MixFrames(mixer, 1), (std::vector<int16_t>{0, 0}));
}

}  // namespace
}  // namespace engine
