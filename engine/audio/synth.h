#pragma once
// The synthesiser's building blocks, for recipes that make sounds from code: a table sine, a
// seeded noise source, envelopes, and a mono track that tones, filtered noise and kicks are mixed
// into. Same result on every run.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::synth {

inline constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
inline constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Below full scale, so mixed clips have room before they clip.
inline constexpr float kHeadroom = 0.89f;

// A table sine is plenty for music and many times faster than std::sin.
class SineTable {
public:
    SineTable() {
        for (size_t i = 0; i <= kSize; ++i) {
            _t[i] = std::sin(kTwoPi * static_cast<float>(i) / static_cast<float>(kSize));
        }
    }
    // Phase in cycles.
    float operator()(float phase) const {
        phase -= static_cast<float>(static_cast<int>(phase));
        if (phase < 0.0f) phase += 1.0f;
        const float x = phase * static_cast<float>(kSize);
        const size_t i = static_cast<size_t>(x);
        const float f = x - static_cast<float>(i);
        return _t[i] + (_t[i + 1] - _t[i]) * f;
    }

private:
    static constexpr size_t kSize = 4096;
    std::array<float, kSize + 1> _t{};
};

const SineTable& Sine();

// The frequency of a MIDI note.
float Midi(float note);

struct Rng {
    uint32_t state;
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float Noise() { return static_cast<float>(Next() & 0xFFFFFF) / 8388608.0f - 1.0f; }
    int Range(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.0f;  // level after the decay
    float release = 0.05f;
    // Exponential fall after the attack instead of linear decay to sustain.
    float decayRate = 0.0f;

    float At(float t, float duration) const {
        float level;
        if (t < attack) {
            level = t / attack;
        } else if (decayRate > 0.0f) {
            level = std::exp(-(t - attack) * decayRate);
        } else if (t < attack + decay) {
            level = 1.0f + (sustain - 1.0f) * (t - attack) / decay;
        } else {
            level = sustain;
        }
        if (t > duration) level *= std::max(0.0f, 1.0f - (t - duration) / release);
        return level;
    }
    float Tail() const { return release; }
};

// Frames of a track `seconds` long.
size_t TrackFrames(float seconds);

// A mono buffer that notes are mixed into. Looping buffers wrap what runs past the end.
class Track {
public:
    Track(float seconds, bool wrap);

    float seconds() const { return static_cast<float>(_samples.size()) / kRate; }

    void Add(size_t index, float value) {
        if (index < _samples.size()) {
            _samples[index] += value;
        } else if (_wrap && !_samples.empty()) {
            _samples[index % _samples.size()] += value;
        }
    }

    // A tone with harmonics (amplitude per multiple of the frequency), a pitch glide to
    // `freq * glide` over its length and a gentle vibrato.
    void Tone(float start, float duration, float freq, float amp, const Envelope& env,
              std::span<const float> harmonics, float glide = 1.0f, float vibrato = 0.0f);

    // Noise through a one-pole low-pass whose cutoff moves from `fromHz` to `toHz`; `highPass`
    // keeps what the filter removes instead (hats, air).
    void Noise(float start, float duration, float amp, const Envelope& env, float fromHz,
               float toHz, Rng& rng, bool highPass = false);

    // A bass drum: a sine falling in pitch under a fast decay.
    void Kick(float start, float amp);

    // Removes any DC offset, then scales the loudest sample to `peak`.
    std::vector<float> Finish(float peak = kHeadroom);

    std::vector<float>& samples() { return _samples; }

private:
    std::vector<float> _samples;
    bool _wrap;
};

// Harmonic tables for Track::Tone.
inline constexpr float kPure[] = {1.0f};
inline constexpr float kBell[] = {1.0f, 0.35f, 0.12f, 0.05f};
inline constexpr float kSoft[] = {1.0f, 0.0f, 0.11f, 0.0f, 0.04f};  // triangle-like
inline constexpr float kWarm[] = {1.0f, 0.5f, 0.25f, 0.12f, 0.06f};
inline constexpr float kBass[] = {1.0f, 0.3f, 0.08f};

// Loops: noise-based layers are rendered past the end and folded back with a crossfade, so the
// seam has no jump.
void FoldTail(std::vector<float>& samples, size_t length);

}  // namespace engine::synth
