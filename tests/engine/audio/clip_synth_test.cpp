#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/audio/audio_clip_bank.h"
#include "engine/audio/clip_synth.h"

namespace engine {
namespace {

struct Expect {
    const char* name;
    float minLength, maxLength;
};

// Effects stay short; the music rotation fades in and out over 10 s, so its tracks need clearly
// more than 20 s; ambience loops a few seconds.
constexpr Expect kExpected[] = {
    {"click", 0.02f, 0.15f},      {"panel_open", 0.15f, 0.6f}, {"panel_close", 0.15f, 0.6f},
    {"success", 0.8f, 2.5f},      {"fail", 0.6f, 2.0f},        {"coin", 0.1f, 0.5f},
    {"gun_shot", 0.08f, 0.4f},    {"blade_swish", 0.1f, 0.5f}, {"zombie_hit", 0.08f, 0.4f},
    {"zombie_death", 0.3f, 1.2f}, {"menu_theme", 8.0f, 30.0f}, {"bgm_1", 22.0f, 60.0f},
    {"bgm_2", 22.0f, 60.0f},      {"bgm_3", 22.0f, 60.0f},     {"ambience_1", 4.0f, 30.0f},
    {"ambience_2", 4.0f, 30.0f},
};

// One test over the whole bank, since making the music takes a moment.
TEST(ClipSynthTest, EveryClipIsThereAudibleUnclippedAndOfAFittingLength) {
    AudioClipBank bank;
    ClipSynth::MakeAll(bank);
    ASSERT_EQ(bank.size(), ClipSynth::Names().size());
    ASSERT_EQ(std::size(kExpected), ClipSynth::Names().size());
    for (const Expect& e : kExpected) {
        SCOPED_TRACE(e.name);
        const AudioClip* clip = bank.Get(e.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), e.name);
        EXPECT_EQ(clip->sampleRate(), AudioClip::kSampleRate);
        EXPECT_GE(clip->length(), e.minLength);
        EXPECT_LE(clip->length(), e.maxLength);

        const auto s = clip->samples();
        bool finite = true;
        double steepest = 0.0;
        for (size_t i = 0; i < s.size(); ++i) {
            finite = finite && std::isfinite(s[i]);
            if (i > 0)
                steepest = std::max(steepest, static_cast<double>(std::abs(s[i] - s[i - 1])));
        }
        EXPECT_TRUE(finite);
        EXPECT_LE(clip->Peak(), 0.9f);
        EXPECT_GT(clip->Peak(), 0.3f);
        EXPECT_GT(clip->Rms(), 0.02f);  // not silent
        if (ClipSynth::IsLoop(e.name)) {
            // The step across the loop point is no bigger than the clip's own steps: no click.
            EXPECT_LE(std::abs(s.front() - s.back()), steepest + 1e-6);
        } else {
            EXPECT_LT(std::abs(s.front()), 0.01f);
            EXPECT_LT(std::abs(s.back()), 0.01f);
        }
    }
}

TEST(ClipSynthTest, SameClipsEveryRun) {
    for (const char* name : {"coin", "zombie_death", "ambience_1"}) {
        const auto a = ClipSynth::Make(name), b = ClipSynth::Make(name);
        ASSERT_TRUE(a.has_value() && b.has_value());
        ASSERT_EQ(a->samples().size(), b->samples().size());
        EXPECT_TRUE(std::equal(a->samples().begin(), a->samples().end(), b->samples().begin()))
            << name;
        EXPECT_NE(a->id(), b->id());
    }
}

TEST(ClipSynthNamesTest, UnknownNamesMakeNothing) {
    EXPECT_FALSE(ClipSynth::Make("kazoo").has_value());
    EXPECT_TRUE(ClipSynth::IsLoop("bgm_2"));
    EXPECT_FALSE(ClipSynth::IsLoop("coin"));
}

TEST(AudioClipTest, LengthFollowsFramesAndChannels) {
    const AudioClip stereo("s", 2, std::vector<float>(44100 * 2, 0.0f));
    EXPECT_FLOAT_EQ(stereo.length(), 1.0f);
    const AudioClip odd("o", 2, std::vector<float>(5, 0.0f));  // a half frame is dropped
    EXPECT_EQ(odd.frameCount(), 2u);
    const int16_t pcm[] = {-32768, 0, 16384};
    const AudioClip fromInt = AudioClip::FromInt16("i", 1, pcm);
    EXPECT_FLOAT_EQ(fromInt.samples()[0], -1.0f);
    EXPECT_FLOAT_EQ(fromInt.samples()[2], 0.5f);
    EXPECT_NE(stereo.id(), odd.id());
}

}  // namespace
}  // namespace engine
