#include "engine/audio/synth.h"

#include <algorithm>

namespace engine::synth {

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

size_t TrackFrames(float seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

Track::Track(float seconds, bool wrap)
    : _samples(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f), _wrap(wrap) {}

void Track::Tone(float start, float duration, float freq, float amp, const Envelope& env,
                 std::span<const float> harmonics, float glide, float vibrato) {
    const size_t first = static_cast<size_t>(std::max(start, 0.0f) * kRate);
    const size_t count = static_cast<size_t>((duration + env.Tail()) * kRate);
    const SineTable& sine = Sine();
    const float invDuration = 1.0f / std::max(duration, 1e-3f);
    float phase = 0.0f;
    // The envelope is worked out every few samples; in between it is held.
    constexpr size_t kBlock = 16;
    float level = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        if (i % kBlock == 0) level = env.At(t, duration) * amp;
        float f = freq;
        if (glide != 1.0f) f *= 1.0f + (glide - 1.0f) * std::min(t * invDuration, 1.0f);
        if (vibrato != 0.0f) f *= 1.0f + vibrato * sine(t * 5.5f);
        phase += f / kRate;
        if (phase > 1.0f) phase -= 1.0f;
        float v = 0.0f;
        for (size_t h = 0; h < harmonics.size(); ++h) {
            if (harmonics[h] != 0.0f) v += harmonics[h] * sine(phase * static_cast<float>(h + 1));
        }
        Add(first + i, v * level);
    }
}

void Track::Noise(float start, float duration, float amp, const Envelope& env, float fromHz,
                  float toHz, Rng& rng, bool highPass) {
    const size_t first = static_cast<size_t>(std::max(start, 0.0f) * kRate);
    const size_t count = static_cast<size_t>((duration + env.Tail()) * kRate);
    const float invDuration = 1.0f / std::max(duration, 1e-3f);
    constexpr size_t kBlock = 16;
    float low = 0.0f, a = 0.0f, level = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        if (i % kBlock == 0) {
            const float cutoff = fromHz + (toHz - fromHz) * std::min(t * invDuration, 1.0f);
            a = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
            level = env.At(t, duration) * amp;
        }
        const float n = rng.Noise();
        low += a * (n - low);
        const float v = highPass ? n - low : low;
        Add(first + i, v * level);
    }
}

void Track::Kick(float start, float amp) {
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(0.35f * kRate);
    const SineTable& sine = Sine();
    float phase = 0.0f, f = 0.0f, env = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        if (i % 8 == 0) {
            f = 48.0f + 110.0f * std::exp(-t * 30.0f);
            env = std::min(t / 0.002f, 1.0f) * std::exp(-t * 11.0f);
        }
        phase += f / kRate;
        Add(first + i, sine(phase) * amp * env);
    }
}

std::vector<float> Track::Finish(float peak) {
    if (_samples.empty()) return {};
    double mean = 0.0;
    for (const float s : _samples) mean += s;
    mean /= static_cast<double>(_samples.size());
    float max = 0.0f;
    for (float& s : _samples) {
        s -= static_cast<float>(mean);
        max = std::max(max, std::abs(s));
    }
    if (max > 0.0f) {
        const float gain = peak / max;
        for (float& s : _samples) s *= gain;
    }
    if (!_wrap) {
        // Short fades at both ends so effects never start or stop with a click.
        const size_t fade = std::min<size_t>(64, _samples.size() / 2);
        for (size_t i = 0; i < fade; ++i) {
            const float g = static_cast<float>(i) / static_cast<float>(fade);
            _samples[i] *= g;
            _samples[_samples.size() - 1 - i] *= g;
        }
    }
    return std::move(_samples);
}

void FoldTail(std::vector<float>& samples, size_t length) {
    if (samples.size() <= length) return;
    const size_t overlap = samples.size() - length;
    for (size_t i = 0; i < overlap && i < length; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(overlap);
        samples[i] = samples[i] * g + samples[length + i] * (1.0f - g);
    }
    samples.resize(length);
}

}  // namespace engine::synth
