#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/backend/sdl/sdl_audio_device.h"
#include "engine/core/log.h"

namespace engine {
namespace {

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    SdlAudioDeviceTest()
        : _previous(Log::SetSink([this](LogLevel level, std::string_view) {
              if (level >= LogLevel::Warning) ++warnings;
          })) {}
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
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(AudioDevice::IsMuted());
    const VoiceId a = device.StartVoice(clip, 1.0f, 1.0f, false);
    const VoiceId b = device.StartVoice(clip, 1.0f, 1.0f, true);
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
    // One conversion per clip and pitch.
    EXPECT_EQ(device.cachedClipCount(), 1u);
    device.StartVoice(clip, 0.5f, 1.5f, false);
    EXPECT_EQ(device.cachedClipCount(), 2u);
    device.SetOutputPaused(true);
    device.SetVoicePaused(voices[0], true);
    device.SetOutputPaused(false);
    device.SetMasterVolume(0.5f);
    for (const VoiceId v : voices) device.StopVoice(v);
    device.StopVoice(voices[0]);  // twice: ignored
    EXPECT_EQ(warnings, 0);
}

}  // namespace
}  // namespace engine
