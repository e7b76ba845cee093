#pragma once
// AudioSource: a component that plays a clip (optionally looping) and one-shots on top of it.
// Its playhead moves with game time (stops at time scale 0) or with real time (music), and
// stops everywhere while the listener is paused. AudioSystem::Step moves every playing source
// once per frame and sends volume and pause changes to the device.
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/component.h"

namespace engine {

class AudioClip;

enum class AudioClock { Game = 0, Real = 1 };

class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    AudioClock clock = AudioClock::Game;

    ~AudioSource() override;

    // From the start of `clip`; restarts a clip that plays. Nothing without a clip.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once over whatever plays, at volume × volumeScale. Stop ends it too.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);

    // The clip (not a one-shot) is playing and not paused by Pause.
    bool isPlaying() const { return _main.id != 0 && !_paused; }
    // Seconds into the clip.
    float time() const { return _main.time; }
    int oneShotCount() const { return static_cast<int>(_oneShots.size()); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    struct Voice {
        VoiceId id = 0;
        const AudioClip* clip = nullptr;
        float time = 0.0f;
        float volumeScale = 1.0f;
        float sentVolume = -1.0f;
        bool loop = false;
        bool devicePaused = false;
    };

    void Advance(float realDelta, float gameDelta, bool frozen);
    // Pause and volume as they should be on the device now.
    void Sync(Voice& voice, bool frozen);
    bool FrozenNow() const;
    bool HasVoices() const { return _main.id != 0 || !_oneShots.empty(); }
    void Register();
    void Unregister();
    float LevelOf(const Voice& voice) const;

    Voice _main;
    std::vector<Voice> _oneShots;
    bool _paused = false;
    int _systemIndex = -1;
    std::vector<AudioSource*>* _playingIn = nullptr;  // the list of its world while playing
};

}  // namespace engine
