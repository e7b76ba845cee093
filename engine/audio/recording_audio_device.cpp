/*
 * Stands in for sound output by keeping two lists: a log of calls in order, and the voices that
 * are still live. The calls on one voice look it up by id, change it and log through Record, which
 * reads the clip name from the live list. An id that is not live is ignored and leaves no log
 * entry. The queries read those lists with the device-wide pause and master volume, and change
 * nothing.
 */
#include "engine/audio/recording_audio_device.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/core/time.h"

namespace engine {

VoiceId RecordingAudioDevice::StartVoice(const AudioClip& clip, float volume, float pitch,
                                         bool loop) {
    // Ids count up from 1, which leaves 0 free for calls that concern the whole device.
    const VoiceId id = ++_next;
    _voices.push_back({id, clip.name(), volume, loop, false});
    // Filled here and not by Record, which leaves pitch and loop at their defaults.
    AudioCallRecord r;
    r.call = AudioCall::Start;
    r.voice = id;
    r.clip = clip.name();
    r.volume = volume;
    r.pitch = pitch;
    r.loop = loop;
    r.time = Time::unscaledTime();
    _calls.push_back(std::move(r));
    return id;
}

void RecordingAudioDevice::StopVoice(VoiceId voice) {
    const auto it = std::find_if(_voices.begin(), _voices.end(),
                                 [voice](const VoiceState& v) { return v.id == voice; });
    if (it == _voices.end()) return;
    // Logged before the erase, because Record finds the clip name among the live voices.
    Record(AudioCall::Stop, voice, it->volume);
    _voices.erase(it);
}

void RecordingAudioDevice::SetVoicePaused(VoiceId voice, bool paused) {
    VoiceState* v = Find(voice);
    if (!v) return;
    v->paused = paused;
    Record(paused ? AudioCall::Pause : AudioCall::Resume, voice, v->volume);
}

void RecordingAudioDevice::SetVoiceVolume(VoiceId voice, float volume) {
    VoiceState* v = Find(voice);
    if (!v) return;
    v->volume = volume;
    Record(AudioCall::Volume, voice, volume);
}

void RecordingAudioDevice::SetOutputPaused(bool paused) {
    _outputPaused = paused;
    Record(paused ? AudioCall::OutputPause : AudioCall::OutputResume, 0, _masterVolume);
}

void RecordingAudioDevice::SetMasterVolume(float volume) {
    _masterVolume = volume;
    Record(AudioCall::MasterVolume, 0, volume);
}

int RecordingAudioDevice::CountCalls(AudioCall call, std::string_view clip) const {
    return static_cast<int>(std::count_if(_calls.begin(), _calls.end(), [&](const auto& r) {
        // An empty clip counts every call of that kind. Device-wide calls carry no clip name, so a
        // named clip does not match them.
        return r.call == call && (clip.empty() || r.clip == clip);
    }));
}

// The pointer leads into the voice list, so starting or stopping a voice can leave it dangling.
const RecordingAudioDevice::VoiceState* RecordingAudioDevice::FindVoice(VoiceId voice) const {
    for (const VoiceState& v : _voices) {
        if (v.id == voice) return &v;
    }
    return nullptr;
}

bool RecordingAudioDevice::IsAudible(std::string_view clip) const {
    if (_outputPaused || _masterVolume <= 0.0f) return false;
    return std::any_of(_voices.begin(), _voices.end(), [&](const VoiceState& v) {
        return v.clip == clip && !v.paused && v.volume > 0.0f;
    });
}

int RecordingAudioDevice::AudibleVoiceCount() const {
    if (_outputPaused || _masterVolume <= 0.0f) return 0;
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const VoiceState& v) {
        return !v.paused && v.volume > 0.0f;
    }));
}

RecordingAudioDevice::VoiceState* RecordingAudioDevice::Find(VoiceId voice) {
    for (VoiceState& v : _voices) {
        if (v.id == voice) return &v;
    }
    return nullptr;
}

void RecordingAudioDevice::Record(AudioCall call, VoiceId voice, float volume) {
    AudioCallRecord r;
    r.call = call;
    r.voice = voice;
    for (const VoiceState& v : _voices) {
        if (v.id == voice) r.clip = v.clip;
    }
    r.volume = volume;
    r.time = Time::unscaledTime();
    _calls.push_back(std::move(r));
}

}  // namespace engine
