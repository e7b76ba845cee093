#pragma once
// RecordingAudioDevice: an audio device for tests and the headless runner. It plays nothing and
// remembers every call with the real time it came at, and keeps the state of each voice so a
// test can ask what would be heard.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

enum class AudioCall {
    Start = 0,
    Stop = 1,
    Pause = 2,
    Resume = 3,
    Volume = 4,
    OutputPause = 5,
    OutputResume = 6,
    MasterVolume = 7
};

struct AudioCallRecord {
    AudioCall call = AudioCall::Start;
    VoiceId voice = 0;
    std::string clip;
    float volume = 0.0f;
    float pitch = 1.0f;
    bool loop = false;
    double time = 0.0;  // Time::unscaledTime() at the call
};

class RecordingAudioDevice final : public AudioDevice {
public:
    struct VoiceState {
        VoiceId id = 0;
        std::string clip;
        float volume = 0.0f;
        bool loop = false;
        bool paused = false;
    };

    VoiceId StartVoice(const AudioClip& clip, float volume, float pitch, bool loop) override;
    void StopVoice(VoiceId voice) override;
    void SetVoicePaused(VoiceId voice, bool paused) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetOutputPaused(bool paused) override;
    void SetMasterVolume(float volume) override;

    const std::vector<AudioCallRecord>& calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    int CountCalls(AudioCall call, std::string_view clip = {}) const;

    // Voices started and not stopped.
    const std::vector<VoiceState>& voices() const { return _voices; }
    const VoiceState* FindVoice(VoiceId voice) const;
    // Started, not stopped, not paused, volume above 0, output not paused.
    bool IsAudible(std::string_view clip) const;
    int AudibleVoiceCount() const;
    bool outputPaused() const { return _outputPaused; }
    float masterVolume() const { return _masterVolume; }

private:
    VoiceState* Find(VoiceId voice);
    void Record(AudioCall call, VoiceId voice, float volume);

    std::vector<AudioCallRecord> _calls;
    std::vector<VoiceState> _voices;
    VoiceId _next = 0;
    bool _outputPaused = false;
    float _masterVolume = 1.0f;
};

}  // namespace engine
