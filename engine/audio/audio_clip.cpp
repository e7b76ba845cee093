#include "engine/audio/audio_clip.h"

#include <atomic>
#include <cmath>

#include "engine/core/assert.h"

namespace engine {

namespace {
uint64_t NextClipId() {
    static std::atomic<uint64_t> next{0};
    return ++next;
}
}  // namespace

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)),
      _channels(channels),
      _sampleRate(sampleRate),
      _samples(std::move(samples)),
      _id(NextClipId()) {
    GAME_ASSERT(channels == 1 || channels == 2, "an audio clip is mono or stereo");
    GAME_ASSERT(sampleRate > 0, "an audio clip needs a sample rate");
    // A stereo clip with an odd count would read past its last frame.
    if (_samples.size() % static_cast<size_t>(_channels) != 0) _samples.pop_back();
}

AudioClip AudioClip::FromInt16(std::string name, int channels, std::span<const int16_t> samples,
                               int sampleRate) {
    std::vector<float> out;
    out.reserve(samples.size());
    for (const int16_t s : samples) out.push_back(static_cast<float>(s) / 32768.0f);
    return AudioClip(std::move(name), channels, std::move(out), sampleRate);
}

AudioClip::AudioClip(AudioClip&& other) noexcept
    : _name(std::move(other._name)),
      _channels(other._channels),
      _sampleRate(other._sampleRate),
      _samples(std::move(other._samples)),
      _id(other._id) {
    other._id = 0;
}

AudioClip& AudioClip::operator=(AudioClip&& other) noexcept {
    if (this == &other) return *this;
    _name = std::move(other._name);
    _channels = other._channels;
    _sampleRate = other._sampleRate;
    _samples = std::move(other._samples);
    _id = other._id;
    other._id = 0;
    return *this;
}

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (const float s : _samples) peak = std::max(peak, std::abs(s));
    return peak;
}

float AudioClip::Rms() const {
    if (_samples.empty()) return 0.0f;
    double sum = 0.0;
    for (const float s : _samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(_samples.size())));
}

}  // namespace engine
