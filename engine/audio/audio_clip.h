#pragma once
// AudioClip: a sound held in memory as float PCM in -1..1, mono or interleaved stereo. Clips are
// made at start-up (ClipSynth) and live as long as the bank that owns them; audio sources and the
// device refer to them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, int channels, std::vector<float> samples,
              int sampleRate = kSampleRate);
    static AudioClip FromInt16(std::string name, int channels, std::span<const int16_t> samples,
                               int sampleRate = kSampleRate);
    AudioClip(AudioClip&& other) noexcept;
    AudioClip& operator=(AudioClip&& other) noexcept;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return _name; }
    int channels() const { return _channels; }
    int sampleRate() const { return _sampleRate; }
    size_t frameCount() const { return _samples.size() / static_cast<size_t>(_channels); }
    // Seconds.
    float length() const {
        return static_cast<float>(frameCount()) / static_cast<float>(_sampleRate);
    }
    // Interleaved when stereo.
    std::span<const float> samples() const { return _samples; }
    // Unique for every clip made in this run; devices key their caches with it.
    uint64_t id() const { return _id; }

    float Peak() const;
    float Rms() const;

private:
    std::string _name;
    int _channels;
    int _sampleRate;
    std::vector<float> _samples;
    uint64_t _id;
};

}  // namespace engine
