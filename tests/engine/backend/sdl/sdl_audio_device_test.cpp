/*
 * Runs SdlAudioDevice against SDL drivers picked through the SDL_AUDIODRIVER environment variable,
 * which has to be set before Open. One test names a driver that does not exist and expects a
 * silent but usable device; the others use the dummy driver and are skipped if it will not open.
 * The fixture counts log warnings through its own sink. What the device does inside is judged from
 * its counts of channels, cached conversions and waiting voices.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/backend/sdl/sdl_audio_device.h"
#include "engine/core/log.h"

namespace engine {
namespace {

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    // SetSink hands back the sink it replaces, which is kept for the destructor to put back.
    SdlAudioDeviceTest()
        : _previous(Log::SetSink([this](LogLevel level, std::string_view) {
              if (level >= LogLevel::Warning) ++warnings;
          })) {}
    // The sink, the environment variable and the mute flag all outlive a test. The sink also
    // captures this, so leaving it installed would let later log calls write to a destroyed
    // fixture.
    ~SdlAudioDeviceTest() override {
        Log::SetSink(_previous);
        unsetenv("SDL_AUDIODRIVER");
        AudioDevice::SetMuted(false);
    }

    AudioClip clip{"tone", 1, std::vector<float>(4410, 0.5f)};
    int warnings = 0;

private:
    Log::Sink _previous;
};

TEST_F(SdlAudioDeviceTest, WithoutAnOutputItSaysSoOnceAndStaysSilent) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    SdlAudioDevice device;
    EXPECT_FALSE(device.Open());
    EXPECT_FALSE(device.Open());
    // Two failed opens, one warning: the second attempt fails quietly.
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(AudioDevice::IsMuted());
    const VoiceId a = device.StartVoice(clip, 1.0f, 1.0f, false);
    const VoiceId b = device.StartVoice(clip, 1.0f, 1.0f, true);
    // Even with no output, voices get distinct non-zero ids, so callers can go on pausing and
    // stopping them without a special case.
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    device.SetVoicePaused(a, true);
    device.SetVoiceVolume(b, 0.3f);
    device.SetOutputPaused(true);
    device.StopVoice(a);
    device.StopVoice(12345);
    EXPECT_EQ(device.cachedClipCount(), 0u);
}

TEST_F(SdlAudioDeviceTest, MixesVoicesOnTheDummyOutput) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioDevice device;
    if (!device.Open()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    EXPECT_FALSE(AudioDevice::IsMuted());
    std::vector<VoiceId> voices;
    // More voices than the first channel allotment: the device grows its channels.
    for (int i = 0; i < 40; ++i) voices.push_back(device.StartVoice(clip, 0.5f, 1.0f, true));
    EXPECT_GE(device.channelCount(), 40);
    // At the output's rate and its own pitch a clip plays from its own samples; otherwise one
    // conversion per clip and pitch.
    EXPECT_EQ(device.cachedClipCount(), 0u);
    // Pitch 1.5 adds the first conversion, the repeat at 1.5 reuses it, and 0.75 adds the second.
    device.StartVoice(clip, 0.5f, 1.5f, false);
    EXPECT_EQ(device.cachedClipCount(), 1u);
    device.StartVoice(clip, 0.5f, 1.5f, false);
    device.StartVoice(clip, 0.5f, 0.75f, false);
    EXPECT_EQ(device.cachedClipCount(), 2u);
    device.SetOutputPaused(true);
    device.SetVoicePaused(voices[0], true);
    device.SetOutputPaused(false);
    device.SetMasterVolume(0.5f);
    for (const VoiceId v : voices) device.StopVoice(v);
    device.StopVoice(voices[0]);  // twice: ignored
    EXPECT_EQ(warnings, 0);
}

TEST_F(SdlAudioDeviceTest, ALongClipNotYetMadeIsMadeAsideAndItsVoiceStartsWhenReady) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioDevice device;
    if (!device.Open()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    // The song's maker holds both by reference and may run on another thread, hence the atomics.
    std::atomic<bool> release{false};
    std::atomic<int> runs{0};
    const AudioClip song = AudioClip::Lazy("song", 1, 44100 * 3, [&] {
        ++runs;
        while (!release.load()) std::this_thread::yield();
        return std::vector<float>(44100 * 3, 0.2f);
    });
    const AudioClip beep =
        AudioClip::Lazy("beep", 1, 441, [] { return std::vector<float>(441, 0.2f); });
    // Short clips are made on the spot.
    device.StartVoice(beep, 1.0f, 1.25f, false);
    EXPECT_TRUE(beep.ready());
    EXPECT_EQ(device.waitingVoiceCount(), 0u);

    // The long one does not hold the caller up: its maker is stuck until released.
    // Pitched, so that a conversion shows each voice that started.
    const VoiceId first = device.StartVoice(song, 1.0f, 1.25f, true);
    // Same clip and pitch as the first voice but another volume, which must not cause a second
    // making or conversion.
    const VoiceId second = device.StartVoice(song, 0.4f, 1.25f, true);
    const VoiceId dropped = device.StartVoice(song, 0.4f, 1.25f, false);
    EXPECT_EQ(device.waitingVoiceCount(), 3u);
    device.StopVoice(dropped);
    device.SetVoicePaused(second, true);
    // The maker is still stuck, so polling starts nothing. The stopped voice has left the queue,
    // while the paused one still counts as waiting: 3 becomes 2.
    device.Poll();
    EXPECT_EQ(device.waitingVoiceCount(), 2u);
    EXPECT_EQ(device.cachedClipCount(), 1u);  // the beep's

    release = true;
    // Voices leave the queue through Poll, so the loop keeps calling it. The limit of 2000 rounds,
    // at least 1 ms each, turns a clip that never gets ready into a failure below instead of an
    // endless wait.
    for (int i = 0; i < 2000 && device.waitingVoiceCount() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        device.Poll();
    }
    EXPECT_EQ(device.waitingVoiceCount(), 0u);
    EXPECT_EQ(runs.load(), 1) << "one making for two voices";
    // One conversion for the beep and one shared by both song voices.
    EXPECT_EQ(device.cachedClipCount(), 2u);
    device.StopVoice(first);
    device.StopVoice(second);
    EXPECT_EQ(warnings, 0);
}

}  // namespace
}  // namespace engine
