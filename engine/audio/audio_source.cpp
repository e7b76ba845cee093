/*
 * Plays one main voice and a list of one-shots on the current device, keeping a playhead for each
 * because the device reports no end. Starting a voice registers the source with AudioSystem, whose
 * Step then calls Advance to move playheads, end finished voices and Sync the rest. Sync compares
 * the wanted pause and level with what was last sent, so the device hears only of changes.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/time.h"

namespace engine {

// Also takes the source off AudioSystem's list, which holds plain pointers.
AudioSource::~AudioSource() { Stop(); }

bool AudioSource::FrozenNow() const {
    return clock == AudioClock::Game && Time::timeScale() <= 0.0f;
}

float AudioSource::LevelOf(const Voice& voice) const {
    // Only the volume has an upper limit: volume 0.8 with a one-shot scale of 2 sends 1.6.
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * std::max(voice.volumeScale, 0.0f);
}

void AudioSource::Play() {
    if (!clip) return;
    AudioDevice& device = AudioDevice::Current();
    // Replaces the main voice alone; one-shots play on.
    if (_main.id != 0) device.StopVoice(_main.id);
    _main = Voice{};
    // Clip and loop are copied into the voice, so changing the fields later takes effect at the
    // next Play.
    _main.clip = clip;
    _main.loop = loop;
    _main.sentVolume = LevelOf(_main);
    _main.id = device.StartVoice(*clip, _main.sentVolume, pitch, loop);
    _paused = false;
    // Voices start unpaused on the device, so one started at time scale 0 is paused at once.
    Sync(_main, FrozenNow());
    Register();
}

void AudioSource::Stop() {
    AudioDevice& device = AudioDevice::Current();
    if (_main.id != 0) device.StopVoice(_main.id);
    for (const Voice& v : _oneShots) device.StopVoice(v.id);
    _oneShots.clear();
    _main = Voice{};
    _paused = false;
    Unregister();
}

void AudioSource::Pause() {
    _paused = true;
    const bool frozen = FrozenNow();
    Sync(_main, frozen);
    for (Voice& v : _oneShots) Sync(v, frozen);
}

void AudioSource::UnPause() {
    if (!_paused) return;
    _paused = false;
    const bool frozen = FrozenNow();
    Sync(_main, frozen);
    for (Voice& v : _oneShots) Sync(v, frozen);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    Voice v;
    v.clip = &oneShot;
    v.volumeScale = volumeScale;
    v.sentVolume = LevelOf(v);
    v.id = AudioDevice::Current().StartVoice(oneShot, v.sentVolume, pitch, false);
    Sync(v, FrozenNow());
    _oneShots.push_back(v);
    Register();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Sync(Voice& voice, bool frozen) {
    if (voice.id == 0) return;
    AudioDevice& device = AudioDevice::Current();
    // Two separate reasons to pause: UnPause at time scale 0 leaves a game-clock voice silent
    // until time runs again.
    const bool wantPaused = _paused || frozen;
    if (wantPaused != voice.devicePaused) {
        device.SetVoicePaused(voice.id, wantPaused);
        voice.devicePaused = wantPaused;
    }
    const float level = LevelOf(voice);
    if (level != voice.sentVolume) {
        device.SetVoiceVolume(voice.id, level);
        voice.sentVolume = level;
    }
}

void AudioSource::Advance(float realDelta, float gameDelta, bool frozen) {
    AudioDevice& device = AudioDevice::Current();
    // The playhead counts clip seconds: at pitch 2, half a second moves it by 1. A negative pitch
    // holds it still.
    const float dt = (clock == AudioClock::Real ? realDelta : gameDelta) * std::max(pitch, 0.0f);
    if (_main.id != 0) {
        if (!_paused && !frozen) _main.time += dt;
        const float length = _main.clip->length();
        if (_main.time >= length) {
            if (_main.loop && length > 0.0f) {
                // Keeps the overshoot, so a 10 s loop at 10.02 goes on from 0.02. A clip of length
                // zero has no remainder and ends instead.
                _main.time = std::fmod(_main.time, length);
            } else {
                device.StopVoice(_main.id);
                _main = Voice{};
            }
        }
        Sync(_main, frozen);
    }
    for (size_t i = _oneShots.size(); i-- > 0;) {
        Voice& v = _oneShots[i];
        if (!_paused && !frozen) v.time += dt;
        if (v.time >= v.clip->length()) {
            device.StopVoice(v.id);
            // Filled from the back; walking backwards, the entry moved here has already been
            // advanced.
            _oneShots[i] = _oneShots.back();
            _oneShots.pop_back();
            continue;
        }
        Sync(v, frozen);
    }
    if (!HasVoices()) {
        _paused = false;
        Unregister();
    }
}

void AudioSource::Register() {
    // An index of -1 means not listed, which keeps a source with several voices from being added
    // twice.
    if (_systemIndex < 0) AudioSystem::Add(*this);
}

void AudioSource::Unregister() {
    if (_systemIndex >= 0) AudioSystem::Remove(*this);
}

}  // namespace engine
