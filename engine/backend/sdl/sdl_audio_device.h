#pragma once
// SdlAudioDevice: the audio device for the desktop game: SDL's audio output, fed by our own
// VoiceMixer on SDL's audio thread (a mixing library would bring dozens of decoders' libraries
// into the process for clips that are all made in memory). A clip at the output's rate and its
// own pitch plays from its own samples; one that needs resampling (another rate, a pitch) is
// converted the first time it plays at that pitch and the copy kept. A
// long clip whose samples are not made yet (music, ambience) is made on a worker thread and its
// voice starts when it is ready, so no frame waits for it; short ones are made on the spot.
// Without an output device it logs one line and stays silent; the device then reports muted
// (AudioDevice::SetMuted) until an output appears.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/backend/sdl/voice_mixer.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the output. False (logged once) when there is none; calls are then accepted and
    // nothing is heard.
    bool Open();
    void Close();
    bool isOpen() const { return _open; }
    // From the window's event pump: an output was added (try to open) or removed.
    void HandleDeviceChange(bool added);
    // From the window's event pump every frame: voices whose clips are now made start.
    void Poll();
    // Voices waiting for their clip's samples.
    size_t waitingVoiceCount() const { return _waiting.size(); }

    VoiceId StartVoice(const AudioClip& clip, float volume, float pitch, bool loop) override;
    void StopVoice(VoiceId voice) override;
    void SetVoicePaused(VoiceId voice, bool paused) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetOutputPaused(bool paused) override;
    void SetMasterVolume(float volume) override;

    int channelCount() const { return static_cast<int>(_channels.size()); }
    // Converted copies kept (clips played as they are need none).
    size_t cachedClipCount() const { return _chunks.size(); }

private:
    struct Channel {
        VoiceId voice = 0;
        float volume = 1.0f;
        bool paused = false;
    };
    struct Converted {
        std::vector<int16_t> pcm;  // at the output rate, interleaved when stereo
        int channels = 1;
    };
    struct Samples {
        std::span<const int16_t> pcm;  // empty: nothing to play
        int channels = 1;
    };

    struct Waiting {
        VoiceId voice = 0;
        const AudioClip* clip = nullptr;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
    };

    void StartNow(VoiceId id, const AudioClip& clip, float volume, float pitch, bool loop,
                  bool paused);
    void StopMakers();
    // The clip's samples at the output rate and the pitch: its own when they already are
    // (clips outlive their voices, as the sources that start them assume), else a converted copy
    // kept for the next voice.
    Samples ChunkFor(const AudioClip& clip, float pitch);
    int ChannelOf(VoiceId voice) const;
    // With the audio thread locked out.
    void ApplyVolume(int channel);
    void CloseOutput();
    // SDL's audio thread asks for the next samples.
    static void Fill(void* self, uint8_t* stream, int bytes);

    bool _audioStarted = false;
    bool _open = false;
    bool _toldNoDevice = false;
    bool _outputPaused = false;
    float _master = 1.0f;
    int _rate = 44100;
    VoiceId _next = 0;
    uint32_t _device = 0;  // SDL's id of the open output
    VoiceMixer _mixer;     // touched with the audio thread locked out
    std::vector<Channel> _channels;
    std::vector<Waiting> _waiting;
    // One per clip being made; joined on Close.
    std::vector<std::thread> _makers;
    std::set<uint64_t> _making;
    // By clip id and pitch in hundredths.
    std::map<std::pair<uint64_t, int>, std::unique_ptr<Converted>> _chunks;
};

}  // namespace engine
