/*
 * Checks how sounds are made from registered recipes and how the resulting clips hold their
 * samples. A recipe carries a name, a loop flag, a frame count and a function returning floats; it
 * goes into a static registry, which then makes clips at once or lazily, singly or into a bank.
 * Clips store 16-bit samples, and a lazy clip runs its function on first need and keeps the
 * result. The registry outlives a single test, so the tests use names of their own and compare
 * against the current list, not against fixed totals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip_bank.h"
#include "engine/audio/clip_synth.h"

namespace engine {
namespace {

// Sample i is i / n, so the values climb from 0 and stay below 1: with n = 8, sample 4 is 0.5. An
// n of 0 gives an empty vector and never divides.
std::vector<float> Ramp(size_t n) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<float>(i) / static_cast<float>(n);
    return v;
}

TEST(ClipSynthTest, RecipesAreMadeByNameInTheOrderTheyCame) {
    ClipSynth::Register({"test_beep", false, 8, [] { return Ramp(8); }});
    ClipSynth::Register({"test_drone", true, 5, [] { return Ramp(5); }});
    const auto names = ClipSynth::Names();
    const auto beep = std::ranges::find(names, "test_beep");
    ASSERT_NE(beep, names.end());
    // Order is checked relative to the neighbour, because recipes from elsewhere may already stand
    // before these two.
    EXPECT_EQ(beep + 1, std::ranges::find(names, "test_drone"));
    EXPECT_TRUE(ClipSynth::IsKnown("test_beep"));
    EXPECT_FALSE(ClipSynth::IsLoop("test_beep"));
    EXPECT_TRUE(ClipSynth::IsLoop("test_drone"));
    EXPECT_EQ(ClipSynth::FrameCount("test_drone"), 5u);
    const auto made = ClipSynth::Make("test_beep");
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->name(), "test_beep");
    EXPECT_EQ(made->frameCount(), 8u);
    EXPECT_FLOAT_EQ(made->SampleAt(4), 0.5f);

    const auto lazy = ClipSynth::MakeLazy("test_drone");
    ASSERT_TRUE(lazy.has_value());
    // The frame count of a lazy clip comes from the recipe, so it can be asked for before anything
    // has been synthesised.
    EXPECT_FALSE(lazy->ready());
    EXPECT_EQ(lazy->frameCount(), 5u);

    EXPECT_FALSE(ClipSynth::IsKnown("kazoo"));
    EXPECT_FALSE(ClipSynth::IsLoop("kazoo"));
    EXPECT_EQ(ClipSynth::FrameCount("kazoo"), 0u);
    EXPECT_FALSE(ClipSynth::Make("kazoo").has_value());
    EXPECT_FALSE(ClipSynth::MakeLazy("kazoo").has_value());
}

TEST(ClipSynthTest, AReplacedRecipeKeepsItsPlaceAndALazyClipMadeBeforeKeepsTheOld) {
    ClipSynth::Register({"test_swap", false, 4, [] { return std::vector<float>(4, 0.5f); }});
    const auto old = ClipSynth::MakeLazy("test_swap");
    const auto at = std::ranges::find(ClipSynth::Names(), "test_swap") - ClipSynth::Names().begin();
    const size_t count = ClipSynth::Names().size();
    // Flag, length and samples all differ from the first recipe, so each check below can tell
    // which of the two it sees.
    ClipSynth::Register({"test_swap", true, 6, [] { return std::vector<float>(6, -0.5f); }});
    EXPECT_EQ(ClipSynth::Names().size(), count);
    EXPECT_EQ(std::ranges::find(ClipSynth::Names(), "test_swap") - ClipSynth::Names().begin(), at);
    EXPECT_TRUE(ClipSynth::IsLoop("test_swap"));
    EXPECT_FLOAT_EQ(ClipSynth::Make("test_swap")->SampleAt(5), -0.5f);
    ASSERT_TRUE(old.has_value());
    // The lazy clip is first synthesised here, after the swap, and still yields the 4 frames of
    // 0.5 it was created with.
    EXPECT_EQ(old->frameCount(), 4u);
    EXPECT_FLOAT_EQ(old->SampleAt(3), 0.5f);
}

TEST(ClipSynthTest, TheBankGetsEveryRecipe) {
    ClipSynth::Register({"test_bank", false, 3, [] { return Ramp(3); }});
    AudioClipBank made, lazy;
    ClipSynth::MakeAll(made);
    ClipSynth::AddAllLazy(lazy);
    // Both banks are measured against the registry, which also holds what other tests have
    // registered.
    EXPECT_EQ(made.size(), ClipSynth::Names().size());
    EXPECT_EQ(lazy.size(), ClipSynth::Names().size());
    ASSERT_NE(lazy.Get("test_bank"), nullptr);
    EXPECT_EQ(lazy.Get("test_bank")->frameCount(), 3u);
}

TEST(AudioClipTest, LengthFollowsFramesAndChannels) {
    const AudioClip stereo("s", 2, std::vector<float>(44100 * 2, 0.0f));
    // 88200 samples over 2 channels are 44100 frames, which is one second at the clip's default
    // rate.
    EXPECT_FLOAT_EQ(stereo.length(), 1.0f);
    const AudioClip odd("o", 2, std::vector<float>(5, 0.0f));  // a half frame is dropped
    EXPECT_EQ(odd.frameCount(), 2u);
    const int16_t pcm[] = {-32768, 0, 16384};
    const AudioClip fromInt = AudioClip::FromInt16("i", 1, pcm);
    // Reading divides by 32768: -32768 gives exactly -1, and 16384 gives 0.5.
    EXPECT_FLOAT_EQ(fromInt.SampleAt(0), -1.0f);
    EXPECT_FLOAT_EQ(fromInt.SampleAt(2), 0.5f);
    EXPECT_NE(stereo.id(), odd.id());
    // Floats are kept as 16-bit, full scale and out-of-range values clamped.
    const AudioClip fromFloat("f", 1, std::vector<float>{1.0f, -1.0f, 0.25f, 3.0f, -7.0f});
    const std::vector<int16_t> stored(fromFloat.pcm().begin(), fromFloat.pcm().end());
    // Storing scales by 32767 and rounds, so 0.25 becomes 8191.75 and then 8192, while -1 becomes
    // -32767 and not -32768.
    EXPECT_EQ(stored, (std::vector<int16_t>{32767, -32767, 8192, 32767, -32767}));
}

TEST(AudioClipLazyTest, ASynthesisOfTheWrongLengthIsCutOrPaddedToThePromisedOne) {
    struct Case {
        int channels;
        size_t promised;
        size_t made;  // samples the synthesis returns
    };
    // The promise counts frames but the synthesis returns samples: {2, 3, 4} promises 6 samples
    // and gets 4, so the last 2 are silence. {1, 0, 5} must come out empty.
    const Case cases[] = {{1, 4, 4}, {1, 4, 9}, {1, 4, 1}, {2, 3, 4}, {2, 3, 0}, {1, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " " << c.promised << " " << c.made);
        const AudioClip clip = AudioClip::Lazy("l", c.channels, c.promised,
                                               [&c] { return std::vector<float>(c.made, 0.5f); });
        EXPECT_EQ(clip.frameCount(), c.promised);
        const auto pcm = clip.pcm();
        ASSERT_EQ(pcm.size(), c.promised * static_cast<size_t>(c.channels));
        // The count is read once before pcm() forces the synthesis and once after it, as the real
        // length must not replace the promised one.
        EXPECT_EQ(clip.frameCount(), c.promised);
        for (size_t i = 0; i < pcm.size(); ++i) {
            EXPECT_EQ(pcm[i], i < c.made ? 16384 : 0) << i;
        }
    }
}

TEST(AudioClipLazyTest, MadeOnceWhenManyThreadsAskAtOnceAndKeptAcrossAMove) {
    // Atomic because the synthesis runs on whichever asking thread gets there first.
    std::atomic<int> runs{0};
    AudioClip clip = AudioClip::Lazy("once", 1, 1000, [&runs] {
        ++runs;
        return std::vector<float>(1000, -0.25f);
    });
    const uint64_t id = clip.id();
    AudioClip moved(std::move(clip));
    EXPECT_EQ(moved.id(), id);
    EXPECT_EQ(moved.frameCount(), 1000u);
    std::vector<std::thread> askers;
    for (int i = 0; i < 6; ++i) askers.emplace_back([&moved] { moved.Prepare(); });
    // All askers are joined before the checks, since they hold a reference to the clip.
    for (std::thread& t : askers) t.join();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(moved.ready());
    EXPECT_FLOAT_EQ(moved.SampleAt(999), -0.25f);
    EXPECT_NEAR(moved.Peak(), 0.25f, 1e-4f);
    // Reading a sample and the peak must use the stored samples, not run the synthesis again.
    EXPECT_EQ(runs.load(), 1);
}

}  // namespace
}  // namespace engine
