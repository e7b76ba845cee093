/*
 * Registers the game's sound recipes and checks the clips synthesised from them, both made at once
 * and made lazily. The whole bank is measured against a table of expected lengths, and its samples
 * are tested for loudness, headroom and clean ends. Other tests check that making a clip twice
 * gives equal samples, that a lazy clip knows its length before it has samples, and that
 * registering twice changes nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "content/sound_recipes.h"
#include "engine/audio/audio_clip_bank.h"
#include "engine/audio/clip_synth.h"

namespace Content {
namespace {

using engine::ClipSynth;

class GameSounds : public ::testing::Test {
protected:
    GameSounds() { RegisterSoundRecipes(); }
};

// One row per clip, with the shortest and longest length accepted in seconds, both ends included.
struct Expect {
    const char* name;
    float minLength, maxLength;
};

// Effects stay short; the music rotation fades in and out over 10 s, so its tracks need clearly
// more than 20 s; ambience loops a few seconds.
constexpr Expect kExpected[] = {
    {"click", 0.02f, 0.15f},
    {"panel_open", 0.15f, 0.6f},
    {"panel_close", 0.15f, 0.6f},
    {"success", 0.8f, 2.5f},
    {"fail", 0.6f, 2.0f},
    {"coin", 0.1f, 0.5f},
    {"gun_shot", 0.08f, 0.4f},
    {"blade_swish", 0.1f, 0.5f},
    {"zombie_hit", 0.08f, 0.4f},
    {"zombie_death", 0.3f, 1.2f},
    {"menu_theme", 8.0f, 30.0f},
    {"bgm_1", 22.0f, 60.0f},
    {"bgm_2", 22.0f, 60.0f},
    {"bgm_3", 22.0f, 60.0f},
    {"ambience_1", 4.0f, 30.0f},
    {"ambience_2", 4.0f, 30.0f},
    // The battle's own effects are short, so a crowd's many plays never pile up for long.
    {"gun_shot_light", 0.08f, 0.4f},
    {"gun_shot_heavy", 0.08f, 0.4f},
    {"purchase", 0.1f, 0.5f},
    {"merge", 0.2f, 0.8f},
    {"refused", 0.1f, 0.5f},
    {"slot_unlock", 0.2f, 0.8f},
    {"level_up", 0.4f, 1.2f},
};

// One test over the whole bank, since making the music takes a moment.
TEST_F(GameSounds, EveryClipIsThereAudibleUnclippedAndOfAFittingLength) {
    engine::AudioClipBank bank;
    ClipSynth::MakeAll(bank);
    ASSERT_EQ(bank.size(), ClipSynth::Names().size());
    // Equal counts plus the lookup of each row mean that a recipe added without a row in the table
    // fails here.
    ASSERT_EQ(std::size(kExpected), ClipSynth::Names().size());
    for (const Expect& e : kExpected) {
        SCOPED_TRACE(e.name);
        const engine::AudioClip* clip = bank.Get(e.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), e.name);
        EXPECT_EQ(clip->sampleRate(), engine::AudioClip::kSampleRate);
        EXPECT_GE(clip->length(), e.minLength);
        EXPECT_LE(clip->length(), e.maxLength);

        std::vector<float> s;
        // Scales 16-bit samples to the range from -1 up to just below 1: -32768 becomes -1 and
        // 16384 becomes 0.5.
        for (const int16_t v : clip->pcm()) s.push_back(static_cast<float>(v) / 32768.0f);
        double steepest = 0.0;
        for (size_t i = 1; i < s.size(); ++i) {
            // Keeps the largest jump between neighbouring samples, the yardstick for the loop
            // point below.
            steepest = std::max(steepest, static_cast<double>(std::abs(s[i] - s[i - 1])));
        }
        EXPECT_LE(clip->Peak(), 0.9f);
        EXPECT_GT(clip->Peak(), 0.3f);
        EXPECT_GT(clip->Rms(), 0.02f);  // not silent
        if (ClipSynth::IsLoop(e.name)) {
            // The step across the loop point is no bigger than the clip's own steps: no click.
            EXPECT_LE(std::abs(s.front() - s.back()), steepest + 1e-6);
        } else {
            // A clip that does not loop has to begin and end near zero, as a sudden jump from or
            // to silence is heard as a click.
            EXPECT_LT(std::abs(s.front()), 0.01f);
            EXPECT_LT(std::abs(s.back()), 0.01f);
        }
    }
}

TEST_F(GameSounds, SameClipsEveryRun) {
    for (const char* name : {"coin", "zombie_death", "ambience_1"}) {
        const auto a = ClipSynth::Make(name), b = ClipSynth::Make(name);
        ASSERT_TRUE(a.has_value() && b.has_value());
        // The three-iterator std::equal reads as many samples from the second clip as the first
        // one has, so the sizes must match before it runs.
        ASSERT_EQ(a->pcm().size(), b->pcm().size());
        EXPECT_TRUE(std::equal(a->pcm().begin(), a->pcm().end(), b->pcm().begin())) << name;
        // Equal samples do not make the clips one and the same: each one made gets its own id.
        EXPECT_NE(a->id(), b->id());
    }
}

TEST_F(GameSounds, UnknownNamesMakeNothingAndMusicLoops) {
    EXPECT_FALSE(ClipSynth::Make("kazoo").has_value());
    EXPECT_TRUE(ClipSynth::IsLoop("bgm_2"));
    EXPECT_FALSE(ClipSynth::IsLoop("coin"));
}

TEST_F(GameSounds, EveryLazyClipHasItsLengthBeforeItIsMadeAndTheSameSamplesAfter) {
    for (const std::string_view name : ClipSynth::Names()) {
        SCOPED_TRACE(name);
        const auto lazy = ClipSynth::MakeLazy(name);
        ASSERT_TRUE(lazy.has_value());
        EXPECT_FALSE(lazy->ready());
        EXPECT_EQ(lazy->name(), name);
        const auto made = ClipSynth::Make(name);
        ASSERT_TRUE(made.has_value());
        // Read before the samples exist: the music rotation schedules by this.
        EXPECT_EQ(lazy->frameCount(), made->frameCount());
        EXPECT_EQ(ClipSynth::FrameCount(name), made->frameCount());
        // Asking for the name and the frame count must not trigger the synthesis. The call to
        // pcm() on the next line does, so this check has to come before it.
        EXPECT_FALSE(lazy->ready());
        ASSERT_EQ(lazy->pcm().size(), made->pcm().size());
        EXPECT_TRUE(lazy->ready());
        EXPECT_TRUE(std::equal(lazy->pcm().begin(), lazy->pcm().end(), made->pcm().begin()));
    }
    EXPECT_EQ(ClipSynth::FrameCount("kazoo"), 0u);
    EXPECT_FALSE(ClipSynth::MakeLazy("kazoo").has_value());
    // A familiar prefix is not enough; the whole name has to match a recipe.
    EXPECT_FALSE(ClipSynth::MakeLazy("ambience_9").has_value());
}

TEST_F(GameSounds, RegisteringAgainKeepsTheNamesAndTheirOrder) {
    // Copied into a vector of its own, so the list after the second registration is compared with
    // the list as it stood before.
    const std::vector<std::string_view> before(ClipSynth::Names().begin(),
                                               ClipSynth::Names().end());
    RegisterSoundRecipes();
    EXPECT_TRUE(std::ranges::equal(ClipSynth::Names(), before));
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.front(), "click");
}

}  // namespace
}  // namespace Content
