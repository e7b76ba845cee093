/*
 * Tracks the device in force and the global pause and volume, and forwards that state to it. The
 * listener keeps its own copy of both values, so SetCurrent can pass them to a new device through
 * Apply.
 */
#include "engine/audio/audio_device.h"

#include "engine/audio/audio_listener.h"

namespace engine {

namespace {

class SilentAudioDevice final : public AudioDevice {
public:
    // Gives nonzero ids though nothing sounds, so sources count the voice as started and their
    // playheads still run.
    VoiceId StartVoice(const AudioClip&, float, float, bool) override { return ++_next; }
    void StopVoice(VoiceId) override {}
    void SetVoicePaused(VoiceId, bool) override {}
    void SetVoiceVolume(VoiceId, float) override {}
    void SetOutputPaused(bool) override {}
    void SetMasterVolume(float) override {}

private:
    VoiceId _next = 0;
};

SilentAudioDevice& Silent() {
    static SilentAudioDevice device;
    return device;
}

AudioDevice* g_current = nullptr;

}  // namespace

AudioDevice& AudioDevice::Current() { return g_current ? *g_current : Silent(); }

void AudioDevice::SetCurrent(AudioDevice* device) {
    g_current = device;
    AudioListener::Apply();
}

void AudioDevice::SetMuted(bool muted) {
    if (muted == _muted) return;
    // Stored before the event is raised, so a handler that reads IsMuted gets the new state.
    _muted = muted;
    _onMuteChanged.Raise();
}

void AudioListener::SetPause(bool paused) {
    _pause = paused;
    AudioDevice::Current().SetOutputPaused(paused);
}

void AudioListener::SetVolume(float volume) {
    _volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    AudioDevice::Current().SetMasterVolume(_volume);
}

void AudioListener::Apply() {
    AudioDevice::Current().SetOutputPaused(_pause);
    AudioDevice::Current().SetMasterVolume(_volume);
}

void AudioListener::Reset() {
    _pause = false;
    _volume = 1.0f;
    Apply();
}

}  // namespace engine
