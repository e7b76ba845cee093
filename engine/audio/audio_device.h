#pragma once
// AudioDevice: where sounds are heard. Audio sources start, stop, pause and re-level voices on
// the device in force; the device mixes them. The SDL backend supplies the real one, tests a
// RecordingAudioDevice; until one is set a silent device takes the calls.
//
// The device's mute state (no usable output, or muted by the system) is a static the backend
// sets; the game listens to OnMuteChanged and reads IsMuted.
#include <cstdint>

#include "engine/events/event.h"

namespace engine {

class AudioClip;

// 0 is never a voice.
using VoiceId = uint32_t;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual VoiceId StartVoice(const AudioClip& clip, float volume, float pitch, bool loop) = 0;
    // Unknown or finished voices are ignored.
    virtual void StopVoice(VoiceId voice) = 0;
    virtual void SetVoicePaused(VoiceId voice, bool paused) = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
    // The global pause and volume (AudioListener).
    virtual void SetOutputPaused(bool paused) = 0;
    virtual void SetMasterVolume(float volume) = 0;

    // Never null. Setting null puts the silent device back. Not owned. Set it at start-up,
    // before anything plays: voices started on one device are not moved to the next.
    static AudioDevice& Current();
    static void SetCurrent(AudioDevice* device);

    static bool IsMuted() { return _muted; }
    // Raises OnMuteChanged when the state changes.
    static void SetMuted(bool muted);
    static Event<>& OnMuteChanged() { return _onMuteChanged; }

private:
    static inline bool _muted = false;
    static inline Event<> _onMuteChanged;
};

}  // namespace engine
