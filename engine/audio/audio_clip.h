#pragma once
// AudioClip: a sound held in memory as 16-bit PCM, mono or interleaved stereo. Clips live as long
// as the bank that owns them; audio sources and the device refer to them.
//
// A clip may be lazy: it knows its length from the start (the music rotation schedules by it)
// and makes its samples the first time they are asked for, or when a worker calls Prepare().
// Runs that never play a clip (headless, sound off) never pay for it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;
    // Makes a lazy clip's samples, in -1..1, interleaved when stereo.
    using Synthesis = std::function<std::vector<float>()>;

    // Samples in -1..1, stored as 16-bit.
    AudioClip(std::string name, int channels, const std::vector<float>& samples,
              int sampleRate = kSampleRate);
    static AudioClip FromInt16(std::string name, int channels, std::span<const int16_t> samples,
                               int sampleRate = kSampleRate);
    // `frames` is the length the synthesis promises; a synthesis that gives more or fewer is cut
    // or padded with silence to it, so the length read before never changes.
    static AudioClip Lazy(std::string name, int channels, size_t frames, Synthesis synthesis,
                          int sampleRate = kSampleRate);
    ~AudioClip();
    AudioClip(AudioClip&& other) noexcept;
    AudioClip& operator=(AudioClip&& other) noexcept;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return _name; }
    int channels() const { return _channels; }
    int sampleRate() const { return _sampleRate; }
    size_t frameCount() const { return _frames; }
    // Seconds.
    float length() const {
        return static_cast<float>(frameCount()) / static_cast<float>(_sampleRate);
    }
    // Whether the samples exist yet (always for a clip that is not lazy).
    bool ready() const;
    // Makes a lazy clip's samples now; any thread. Others asking meanwhile wait for it.
    void Prepare() const;
    // Interleaved when stereo; makes a lazy clip first.
    std::span<const int16_t> pcm() const;
    // One sample as -1..1.
    float SampleAt(size_t index) const { return static_cast<float>(pcm()[index]) / 32768.0f; }
    // Unique for every clip made in this run; devices key their caches with it.
    uint64_t id() const { return _id; }

    float Peak() const;
    float Rms() const;

private:
    AudioClip(std::string name, int channels, int sampleRate);
    void Store(const std::vector<float>& samples) const;

    // Held apart so that a clip can move while its samples are made only once.
    struct LazyState {
        Synthesis synthesis;
        std::once_flag once;
        std::atomic<bool> ready{false};
    };

    std::string _name;
    int _channels;
    int _sampleRate;
    size_t _frames = 0;
    mutable std::vector<int16_t> _samples;
    std::unique_ptr<LazyState> _lazy;
    uint64_t _id;
};

}  // namespace engine
