/*
 * Drives AudioSource components through simulated frames and checks what a recording device was
 * told. The fixture makes that device current; Play, PlayOneShot and AudioSystem::Step then send
 * to it, and the assertions read either its log of calls or the voices it still holds. Time,
 * AudioListener and the current device are global, so the fixture sets them up and clears them
 * around each test. The two plain tests at the end work on the static state of AudioDevice without
 * the fixture and undo their own changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_device.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// With one channel, samples equal frames, so the clip lasts the seconds asked for, less any
// fraction of a sample the cast drops.
AudioClip Tone(const char* name, float seconds) {
    return AudioClip(
        name, 1, std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), 0.25f));
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : object(GameObject::Create("speaker")) {
        Time::Reset();
        AudioDevice::SetCurrent(&device);
        AudioListener::Reset();
        // Installing a device and resetting the listener can themselves send calls. Clearing the
        // log last lets tests index calls() from zero.
        device.ClearCalls();
    }
    ~AudioSourceTest() override {
        AudioListener::Reset();
        // This body runs before the members are destroyed, so the global pointer is cleared while
        // the device still exists.
        AudioDevice::SetCurrent(nullptr);
        Time::Reset();
    }

    // The construction bracket lets clip and playOnAwake be set before the component awakes; the
    // play-on-awake test depends on that order.
    AudioSource& AddSource(const AudioClip* clip, bool playOnAwake = false) {
        world.BeginConstruction();
        AudioSource& s = object.AddComponent<AudioSource>();
        s.clip = clip;
        s.playOnAwake = playOnAwake;
        world.EndConstruction();
        return s;
    }

    // Frames of 0.1 s real time; game time follows the time scale.
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so 0.6 s gives 6 frames even if the float
        // quotient falls just below 6.
        const int frames = static_cast<int>(seconds / 0.1f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            // The clock moves first, so that Step works with this frame's time.
            Time::BeginFrame(0.1f);
            AudioSystem::Step();
        }
    }

    AudioClip second = Tone("second", 1.0f);
    AudioClip blip = Tone("blip", 0.3f);
    RecordingAudioDevice device;
    // Declared after the clips and the device, so destroyed before them: the clip pointers held by
    // sources stay valid while the world goes down.
    World world;
    GameObject& object;
};

TEST_F(AudioSourceTest, PlayStartsAVoiceThatEndsWithTheClip) {
    AudioSource& s = AddSource(&second);
    s.volume = 0.7f;
    s.Play();
    ASSERT_EQ(device.CountCalls(AudioCall::Start, "second"), 1);
    EXPECT_FLOAT_EQ(device.calls().back().volume, 0.7f);
    EXPECT_FALSE(device.calls().back().loop);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(device.IsAudible("second"));

    Run(0.5f);
    EXPECT_NEAR(s.time(), 0.5f, 1e-4f);
    EXPECT_TRUE(s.isPlaying());
    // 1.1 s in all, one frame past the end of the 1 s clip.
    Run(0.6f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(device.CountCalls(AudioCall::Stop, "second"), 1);
    EXPECT_TRUE(device.voices().empty());
    // The end is noticed only at a step, so the tolerance is one 0.1 s frame plus a little.
    EXPECT_NEAR(device.calls().back().time, 1.0f, 0.11f);
    EXPECT_EQ(AudioSystem::playingSourceCount(), 0);
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndNeverStops) {
    AudioSource& s = AddSource(&second);
    s.loop = true;
    s.Play();
    EXPECT_TRUE(device.calls().back().loop);
    Run(2.5f);
    EXPECT_TRUE(s.isPlaying());
    // 2.5 s is two full passes of 1 s and half of a third.
    EXPECT_NEAR(s.time(), 0.5f, 1e-3f);
    EXPECT_EQ(device.CountCalls(AudioCall::Stop), 0);
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheBeginning) {
    AudioSource& s = AddSource(&second);
    s.Play();
    Run(0.4f);
    // Playing again replaces the voice and does not layer a second one: two starts, one stop, one
    // voice left.
    s.Play();
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    EXPECT_EQ(device.CountCalls(AudioCall::Start), 2);
    EXPECT_EQ(device.CountCalls(AudioCall::Stop), 1);
    EXPECT_EQ(device.voices().size(), 1u);
}

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothing) {
    AudioSource& s = AddSource(nullptr);
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(device.calls().empty());
}

TEST_F(AudioSourceTest, PauseHoldsThePlayheadAndUnPauseGoesOn) {
    AudioSource& s = AddSource(&second);
    s.Play();
    Run(0.3f);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(device.IsAudible("second"));
    Run(2.0f);  // longer than the clip: a paused clip does not run out
    EXPECT_NEAR(s.time(), 0.3f, 1e-4f);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(device.IsAudible("second"));
    Run(0.3f);
    EXPECT_NEAR(s.time(), 0.6f, 1e-4f);
}

TEST_F(AudioSourceTest, StopEndsTheClipAndOneShots) {
    AudioSource& s = AddSource(&second);
    s.loop = true;
    s.Play();
    s.PlayOneShot(blip);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotCount(), 0);
    EXPECT_TRUE(device.voices().empty());
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAtScaledVolumeAndEndOnTheirOwn) {
    AudioSource& s = AddSource(&second);
    s.volume = 0.5f;
    s.PlayOneShot(blip, 0.5f);
    s.PlayOneShot(blip, 1.0f);
    EXPECT_FALSE(s.isPlaying());  // one-shots are not the clip
    ASSERT_EQ(device.CountCalls(AudioCall::Start, "blip"), 2);
    // Source volume times the one-shot's scale: 0.5 * 0.5 = 0.25, and 0.5 * 1.0 = 0.5 for the
    // second.
    EXPECT_FLOAT_EQ(device.calls()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(device.calls()[1].volume, 0.5f);
    EXPECT_EQ(device.AudibleVoiceCount(), 2);
    Run(0.4f);
    EXPECT_EQ(s.oneShotCount(), 0);
    EXPECT_TRUE(device.voices().empty());
}

TEST_F(AudioSourceTest, VolumeAndMuteChangesReachTheDeviceOnTheNextStep) {
    AudioSource& s = AddSource(&second);
    s.loop = true;
    s.Play();
    // A plain field write sends nothing by itself; the next Step passes the new value on.
    s.volume = 0.2f;  // as a fade tween writes it
    Run(0.1f);
    ASSERT_EQ(device.voices().size(), 1u);
    EXPECT_FLOAT_EQ(device.voices()[0].volume, 0.2f);
    s.mute = true;
    Run(0.1f);
    EXPECT_FLOAT_EQ(device.voices()[0].volume, 0.0f);
    EXPECT_FALSE(device.IsAudible("second"));
    // Counted after the mute has been sent, so the five idle frames that follow must add nothing.
    const int volumeCalls = device.CountCalls(AudioCall::Volume);
    Run(0.5f);
    EXPECT_EQ(device.CountCalls(AudioCall::Volume), volumeCalls);  // only changes are sent
}

TEST_F(AudioSourceTest, GlobalPauseSilencesEverythingAndFreezesPlayheads) {
    AudioSource& s = AddSource(&second);
    // The real clock ignores the time scale, so this shows that the listener's pause holds even
    // such sources. Unlike Pause(), it leaves isPlaying() true.
    s.clock = AudioClock::Real;
    s.Play();
    Run(0.2f);
    AudioListener::SetPause(true);
    EXPECT_TRUE(device.outputPaused());
    EXPECT_EQ(device.AudibleVoiceCount(), 0);
    Run(3.0f);
    EXPECT_NEAR(s.time(), 0.2f, 1e-4f);
    EXPECT_TRUE(s.isPlaying());
    AudioListener::SetPause(false);
    EXPECT_TRUE(device.IsAudible("second"));
    Run(0.2f);
    EXPECT_NEAR(s.time(), 0.4f, 1e-4f);
}

TEST_F(AudioSourceTest, GameTimeSourcesStopAtTimeScaleZeroRealTimeSourcesGoOn) {
    struct Case {
        AudioClock clock;
        bool audibleWhileStopped;
        float timeAfter;
    };
    // Both run 0.2 s first. The 0.5 s at time scale zero then adds nothing to the game clock but
    // brings the real one to 0.7 s, still inside the 1 s clip.
    const Case cases[] = {{AudioClock::Game, false, 0.2f}, {AudioClock::Real, true, 0.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.clock));
        Time::SetTimeScale(1.0f);
        AudioSource& s = AddSource(&second);
        s.clock = c.clock;
        s.Play();
        Run(0.2f);
        Time::SetTimeScale(0.0f);
        Run(0.5f);
        EXPECT_EQ(device.IsAudible("second"), c.audibleWhileStopped);
        EXPECT_NEAR(s.time(), c.timeAfter, 1e-4f);
        EXPECT_TRUE(s.isPlaying());
        Time::SetTimeScale(1.0f);
        Run(0.1f);
        EXPECT_TRUE(device.IsAudible("second"));
        // Sources pile up on the shared object and IsAudible goes by clip name, so a voice left
        // from the first case would spoil the second.
        s.Stop();
    }
}

TEST_F(AudioSourceTest, PlayingAtTimeScaleZeroStartsPausedForGameTime) {
    Time::SetTimeScale(0.0f);
    AudioSource& s = AddSource(&blip);
    s.Play();
    EXPECT_FALSE(device.IsAudible("blip"));
    Run(1.0f);
    // Playing though silent: the source waits at its start. Once time moves, 0.5 s outlasts the
    // 0.3 s blip.
    EXPECT_TRUE(s.isPlaying());
    Time::SetTimeScale(1.0f);
    Run(0.5f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    AudioSource& s = AddSource(&second, true);
    EXPECT_TRUE(s.isPlaying());
    object.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(device.voices().empty());
    // playOnAwake acts on each enabling, not just the first.
    object.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, ASourceThatGoesAwayStopsItsVoices) {
    {
        // The inner scope destroys this world and its source while the device is still current, so
        // the stops show up in its voices.
        World other;
        GameObject& go = GameObject::Create("temporary");
        AudioSource& s = go.AddComponent<AudioSource>();
        s.clip = &second;
        s.loop = true;
        s.Play();
        s.PlayOneShot(blip);
        EXPECT_EQ(device.voices().size(), 2u);
    }
    EXPECT_TRUE(device.voices().empty());
    EXPECT_EQ(AudioSystem::playingSourceCount(), 0);
    Run(0.2f);  // the system no longer holds it
}

TEST(AudioDeviceTest, MuteChangesAreAnnouncedOncePerChange) {
    int raised = 0;
    const ListenerHandle h =
        AudioDevice::OnMuteChanged().Subscribe(std::function<void()>([&] { ++raised; }));
    AudioDevice::SetMuted(true);
    AudioDevice::SetMuted(true);
    EXPECT_TRUE(AudioDevice::IsMuted());
    AudioDevice::SetMuted(false);
    EXPECT_FALSE(AudioDevice::IsMuted());
    EXPECT_EQ(raised, 2);
    // The callback holds a reference to the local counter, so it must be gone before the test
    // returns.
    AudioDevice::OnMuteChanged().Unsubscribe(h);
}

TEST(AudioDeviceTest, ANewDeviceGetsTheListenerState) {
    AudioListener::SetPause(true);
    AudioListener::SetVolume(0.4f);
    // Made after the pause and volume were set, so it can have them only through SetCurrent.
    RecordingAudioDevice device;
    AudioDevice::SetCurrent(&device);
    EXPECT_TRUE(device.outputPaused());
    EXPECT_FLOAT_EQ(device.masterVolume(), 0.4f);
    AudioListener::Reset();
    AudioDevice::SetCurrent(nullptr);
}

}  // namespace
}  // namespace engine
