/*
 * Holds sounds as 16-bit samples, converted from floats when the clip is built or made by a
 * synthesis on first use. Peak, Rms and SampleAt read through pcm(), which calls Prepare first, so
 * a lazy clip behaves like a stored one. The frame count is fixed when a clip is made, and Store
 * fits whatever samples arrive to it. A move hands over samples, lazy state and id together.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.h"

namespace engine {

namespace {
uint64_t NextClipId() {
    // Counts from 1, which leaves 0 to mark a moved-from clip; atomic, so clips made on different
    // threads still get different ids.
    static std::atomic<uint64_t> next{0};
    return ++next;
}

int16_t ToInt16(float v) {
    if (!(v == v)) return 0;  // NaN is silence
    // Clamped before the cast, as 1.5 would not fit 16 bits. Full scale is 32767 both ways, so
    // -1.0 becomes -32767.
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}
}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate)
    : _name(std::move(name)), _channels(channels), _sampleRate(sampleRate), _id(NextClipId()) {
    GAME_ASSERT(channels == 1 || channels == 2, "an audio clip is mono or stereo");
    GAME_ASSERT(sampleRate > 0, "an audio clip needs a sample rate");
}

AudioClip::AudioClip(std::string name, int channels, const std::vector<float>& samples,
                     int sampleRate)
    : AudioClip(std::move(name), channels, sampleRate) {
    // A stereo clip with an odd count would read past its last frame.
    _frames = samples.size() / static_cast<size_t>(_channels);
    Store(samples);
}

AudioClip AudioClip::FromInt16(std::string name, int channels, std::span<const int16_t> samples,
                               int sampleRate) {
    AudioClip clip(std::move(name), channels, sampleRate);
    // Counts whole frames only: 5 stereo values give 2 frames, and the copy below takes 4 values.
    clip._frames = samples.size() / static_cast<size_t>(clip._channels);
    clip._samples.assign(samples.begin(),
                         samples.begin() + static_cast<std::ptrdiff_t>(
                                               clip._frames * static_cast<size_t>(channels)));
    return clip;
}

AudioClip AudioClip::Lazy(std::string name, int channels, size_t frames, Synthesis synthesis,
                          int sampleRate) {
    AudioClip clip(std::move(name), channels, sampleRate);
    clip._frames = frames;
    // A non-null _lazy is what marks a clip as lazy; _samples stays empty until Prepare.
    clip._lazy = std::make_unique<LazyState>();
    clip._lazy->synthesis = std::move(synthesis);
    return clip;
}

AudioClip::~AudioClip() = default;

AudioClip::AudioClip(AudioClip&& other) noexcept
    : _name(std::move(other._name)),
      _channels(other._channels),
      _sampleRate(other._sampleRate),
      _frames(other._frames),
      _samples(std::move(other._samples)),
      _lazy(std::move(other._lazy)),
      _id(other._id) {
    // Id and length are plain numbers that a move leaves behind, so they are cleared; otherwise
    // two objects would share one id.
    other._id = 0;
    other._frames = 0;
}

AudioClip& AudioClip::operator=(AudioClip&& other) noexcept {
    if (this == &other) return *this;
    _name = std::move(other._name);
    _channels = other._channels;
    _sampleRate = other._sampleRate;
    _frames = other._frames;
    _samples = std::move(other._samples);
    _lazy = std::move(other._lazy);
    _id = other._id;
    other._id = 0;
    other._frames = 0;
    return *this;
}

void AudioClip::Store(const std::vector<float>& samples) const {
    const size_t count = _frames * static_cast<size_t>(_channels);
    // Zero-filled to full length first, so a short input ends in silence: 100 stereo frames given
    // 150 values keep 50 zeros.
    _samples.assign(count, 0);
    const size_t made = std::min(count, samples.size());
    for (size_t i = 0; i < made; ++i) _samples[i] = ToInt16(samples[i]);
}

// Acquire pairs with the release in Prepare: a thread that sees true also sees the finished
// samples.
bool AudioClip::ready() const { return !_lazy || _lazy->ready.load(std::memory_order_acquire); }

void AudioClip::Prepare() const {
    if (!_lazy) return;
    // Concurrent callers block here until the samples exist. If the synthesis throws, the flag
    // stays unset and the next caller tries again.
    std::call_once(_lazy->once, [this] {
        Store(_lazy->synthesis ? _lazy->synthesis() : std::vector<float>{});
        _lazy->ready.store(true, std::memory_order_release);
    });
}

std::span<const int16_t> AudioClip::pcm() const {
    Prepare();
    return _samples;
}

float AudioClip::Peak() const {
    int peak = 0;
    // FromInt16 can bring in -32768, whose magnitude does not fit 16 bits, hence the int.
    for (const int16_t s : pcm()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<float>(peak) / 32768.0f;
}

float AudioClip::Rms() const {
    const auto s = pcm();
    if (s.empty()) return 0.0f;
    double sum = 0.0;
    for (const int16_t v : s) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())) / 32768.0);
}

}  // namespace engine
