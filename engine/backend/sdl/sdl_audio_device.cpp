/*
 * Plays clips as voices on one SDL output, mixing them in a callback on SDL's audio thread.
 * StartVoice hands out an id and either starts the sound at once or queues it while a thread
 * prepares a long clip; Poll later starts the queued ones that are ready, so it must be called
 * regularly. ChunkFor supplies samples at the output's rate, and _channels records which voice
 * holds which mixer channel. The audio thread touches just the mixer, so changes to it are made
 * under AudioLock while the output runs. Without an output, voices still get ids but stay silent.
 */
#include "engine/backend/sdl/sdl_audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Growth doubles from here: 32, 64, 128, 256, then stops.
constexpr int kStartChannels = 32;
constexpr int kMaxChannels = 256;
// Clips shorter than this are made on the spot when they first play: well under a millisecond.
constexpr float kMakeOnTheSpotSeconds = 2.0f;

// The audio thread stays out while the channels change.
class AudioLock {
public:
    // Device 0 means no open output, hence no audio thread to hold off, and the lock does nothing.
    explicit AudioLock(SDL_AudioDeviceID device) : _device(device) {
        if (_device) SDL_LockAudioDevice(_device);
    }
    ~AudioLock() {
        if (_device) SDL_UnlockAudioDevice(_device);
    }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    SDL_AudioDeviceID _device;
};
}  // namespace

SdlAudioDevice::SdlAudioDevice() = default;

SdlAudioDevice::~SdlAudioDevice() { Close(); }

// Can be called again after a failure: the sound system stays up once started, and the warning is
// logged once until an open succeeds. Failure mutes the base device, success unmutes it.
bool SdlAudioDevice::Open() {
    if (_open) return true;
    if (!_audioStarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (!_toldNoDevice) {
                Log::Warning("audio: no sound system (", SDL_GetError(), "); playing silently");
                _toldNoDevice = true;
            }
            AudioDevice::SetMuted(true);
            return false;
        }
        _audioStarted = true;
    }
    // SDL converts to whatever the hardware wants, so the format here always holds.
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        if (!_toldNoDevice) {
            Log::Warning("audio: no output device (", SDL_GetError(), "); playing silently");
            _toldNoDevice = true;
        }
        AudioDevice::SetMuted(true);
        return false;
    }
    _rate = want.freq;
    // SDL opens a device paused, so the mixer and channels are sized before the callback can run;
    // unpausing comes after.
    _mixer.Resize(kStartChannels);
    _channels.assign(kStartChannels, Channel{});
    SDL_PauseAudioDevice(_device, 0);
    _open = true;
    _toldNoDevice = false;
    AudioDevice::SetMuted(false);
    return true;
}

// Joining waits for each running Prepare to finish, so this can block for as long as a clip takes
// to make.
void SdlAudioDevice::StopMakers() {
    for (std::thread& t : _makers) t.join();
    _makers.clear();
    _making.clear();
}

void SdlAudioDevice::Close() {
    // The makers go first, since they work on clips owned elsewhere; queued voices are then
    // dropped unplayed.
    StopMakers();
    _waiting.clear();
    if (_open) CloseOutput();
    _channels.clear();
    if (_audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _audioStarted = false;
    }
}

void SdlAudioDevice::Fill(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // The buffer size is in bytes and a sample takes two: 1024 stereo frames arrive as 4096 bytes
    // and are mixed as 2048 samples.
    device->_mixer.Mix({reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / 2});
}

void SdlAudioDevice::CloseOutput() {
    // Closing waits for the audio thread, so the samples can go after it.
    SDL_CloseAudioDevice(_device);
    _device = 0;
    // The mixer's channels may still point into _chunks, so they are stopped before the samples
    // are freed.
    _mixer.StopAll();
    _chunks.clear();
    _open = false;
}

void SdlAudioDevice::HandleDeviceChange(bool added) {
    if (added) {
        if (!_open) Open();
        return;
    }
    // SDL gives no way to ask which output went; if ours still plays, nothing changed.
    if (_open && SDL_GetNumAudioDevices(0) == 0) {
        // Voices playing now are lost, but queued ones remain: Poll starts them if an output is
        // open again when their clip is ready, and drops them otherwise.
        CloseOutput();
        _channels.clear();
        Log::Warning("audio: the output device went away; playing silently");
        AudioDevice::SetMuted(true);
    }
}

// Returns a view of samples, not a copy, so the clip or the cached chunk has to outlive the
// playing. Pitch is rounded to hundredths and held between 0.1 and 4, which lets close pitches
// share a chunk: 1.004 and 1 both give key 100. An empty result means there is nothing to play.
SdlAudioDevice::Samples SdlAudioDevice::ChunkFor(const AudioClip& clip, float pitch) {
    const int pitchKey = std::clamp(static_cast<int>(std::lround(pitch * 100.0f)), 10, 400);
    const int ch = clip.channels();
    if (clip.frameCount() == 0 || (ch != 1 && ch != 2)) return {};
    // A clip at the output's rate and its own pitch plays from its own samples: a copy would
    // hold the music twice.
    if (clip.sampleRate() == _rate && pitchKey == 100) return {clip.pcm(), ch};
    const auto key = std::make_pair(clip.id(), pitchKey);
    if (auto it = _chunks.find(key); it != _chunks.end()) {
        return {it->second->pcm, it->second->channels};
    }

    // Resampling by the pitch ratio plays it faster and higher, as pitch does.
    const double step = static_cast<double>(clip.sampleRate()) / static_cast<double>(_rate) *
                        static_cast<double>(pitchKey) / 100.0;
    const auto samples = clip.pcm();
    const size_t frames = clip.frameCount();
    // Step is how many source frames one output frame advances. A 22050 Hz clip at pitch 1 on a
    // 44100 Hz output has step 0.5, so 1000 frames become 2000; pitch 2 at equal rates has step 2
    // and gives 500.
    const size_t outFrames = static_cast<size_t>(static_cast<double>(frames) / step);
    if (outFrames == 0) return {};
    auto converted = std::make_unique<Converted>();
    converted->channels = ch;
    const auto sides = static_cast<size_t>(ch);
    converted->pcm.resize(outFrames * sides);
    for (size_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * step;
        // Blends the two source frames around pos: 1.5 mixes frames 1 and 2 half and half. At the
        // end both indices stop at the last frame, so nothing is read past the clip.
        const size_t f0 = std::min(static_cast<size_t>(pos), frames - 1);
        const size_t f1 = std::min(f0 + 1, frames - 1);
        const float t = static_cast<float>(pos - static_cast<double>(f0));
        for (size_t side = 0; side < sides; ++side) {
            const auto a = static_cast<float>(samples[f0 * sides + side]);
            const auto b = static_cast<float>(samples[f1 * sides + side]);
            converted->pcm[i * sides + side] = static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    // The view stays valid after the move, because the map takes over the pointer and the samples
    // stay where they are.
    const Samples made{converted->pcm, ch};
    _chunks.emplace(key, std::move(converted));
    return made;
}

int SdlAudioDevice::ChannelOf(VoiceId voice) const {
    // Voice 0 stands for no voice, so it must not match an idle channel.
    if (voice == 0) return -1;
    for (size_t i = 0; i < _channels.size(); ++i) {
        if (_channels[i].voice == voice) return static_cast<int>(i);
    }
    return -1;
}

// Sets the voice's volume times the master volume, kept within 0 to 1. Callers hold the AudioLock.
void SdlAudioDevice::ApplyVolume(int channel) {
    const float v =
        std::clamp(_channels[static_cast<size_t>(channel)].volume * _master, 0.0f, 1.0f);
    _mixer.SetGain(channel, v);
}

VoiceId SdlAudioDevice::StartVoice(const AudioClip& clip, float volume, float pitch, bool loop) {
    const VoiceId id = ++_next;
    if (!_open) return id;
    // A long clip that is not ready would stall the caller, so it waits in the queue instead. The
    // queue and the maker thread refer to the clip itself, so it must stay alive until they are
    // done with it.
    if (!clip.ready() && clip.length() >= kMakeOnTheSpotSeconds) {
        _waiting.push_back({id, &clip, volume, pitch, loop, false});
        // Several voices may wait for one clip, but the insert succeeds just for the first, so a
        // single thread makes it.
        if (_making.insert(clip.id()).second) {
            _makers.emplace_back([&clip] { clip.Prepare(); });
        }
        return id;
    }
    StartNow(id, clip, volume, pitch, loop, false);
    return id;
}

void SdlAudioDevice::Poll() {
    for (size_t i = 0; i < _waiting.size();) {
        // A copy, because the entry is erased before its values are used. The index stays put
        // after an erase, as the next entry moves into its place.
        const Waiting w = _waiting[i];
        if (!w.clip->ready()) {
            ++i;
            continue;
        }
        _waiting.erase(_waiting.begin() + static_cast<std::ptrdiff_t>(i));
        if (_open) StartNow(w.voice, *w.clip, w.volume, w.pitch, w.loop, w.paused);
    }
}

void SdlAudioDevice::StartNow(VoiceId id, const AudioClip& clip, float volume, float pitch,
                              bool loop, bool paused) {
    // Any conversion happens before the lock is taken, so resampling does not hold up the audio
    // thread.
    const Samples samples = ChunkFor(clip, pitch);
    if (samples.pcm.empty()) return;
    const AudioLock lock(_device);
    int channel = _mixer.Play(samples.pcm, loop, samples.channels);
    if (channel < 0 && static_cast<int>(_channels.size()) < kMaxChannels) {
        // The mixer and _channels grow together, since one index serves both.
        const int more = static_cast<int>(_channels.size()) * 2;
        _mixer.Resize(more);
        _channels.resize(static_cast<size_t>(more));
        channel = _mixer.Play(samples.pcm, loop, samples.channels);
    }
    if (channel < 0) return;  // everything busy: this one is not heard
    Channel& c = _channels[static_cast<size_t>(channel)];
    // Taking the channel over also replaces the id of a voice that ended there, so calls with the
    // old id no longer find it.
    c.voice = id;
    c.volume = volume;
    c.paused = paused;
    ApplyVolume(channel);
    _mixer.SetPaused(channel, _outputPaused || paused);
}

void SdlAudioDevice::StopVoice(VoiceId voice) {
    // A voice still in the queue has no channel; removing it here keeps Poll from starting it
    // later.
    std::erase_if(_waiting, [voice](const Waiting& w) { return w.voice == voice; });
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    const AudioLock lock(_device);
    _mixer.Stop(channel);
    _channels[static_cast<size_t>(channel)] = Channel{};
}

void SdlAudioDevice::SetVoicePaused(VoiceId voice, bool paused) {
    // A queued voice keeps the setting until Poll starts it with it.
    for (Waiting& w : _waiting) {
        if (w.voice == voice) w.paused = paused;
    }
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    _channels[static_cast<size_t>(channel)].paused = paused;
    const AudioLock lock(_device);
    // A voice sounds only when neither it nor the whole output is paused, so resuming one voice
    // during an output pause stays silent for now.
    _mixer.SetPaused(channel, paused || _outputPaused);
}

void SdlAudioDevice::SetVoiceVolume(VoiceId voice, float volume) {
    for (Waiting& w : _waiting) {
        if (w.voice == voice) w.volume = volume;
    }
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    _channels[static_cast<size_t>(channel)].volume = volume;
    const AudioLock lock(_device);
    ApplyVolume(channel);
}

void SdlAudioDevice::SetOutputPaused(bool paused) {
    // Remembered even while closed, because StartNow reads it for voices that start later.
    _outputPaused = paused;
    if (!_open) return;
    const AudioLock lock(_device);
    for (size_t i = 0; i < _channels.size(); ++i) {
        // Each voice's own flag is left alone, so one paused by itself stays paused when the
        // output resumes.
        _mixer.SetPaused(static_cast<int>(i), paused || _channels[i].paused);
    }
}

void SdlAudioDevice::SetMasterVolume(float volume) {
    _master = std::clamp(volume, 0.0f, 1.0f);
    const AudioLock lock(_device);
    // Voice volumes are stored without the master, so they can be reapplied here without drifting.
    for (size_t i = 0; i < _channels.size(); ++i) ApplyVolume(static_cast<int>(i));
}

}  // namespace engine
