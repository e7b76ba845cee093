#include "engine/audio/clip_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace engine {

namespace {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kHeadroom = 0.89f;

constexpr std::array<std::string_view, 23> kNames = {
    "click",    "panel_open",  "panel_close", "success",      "fail",           "coin",
    "gun_shot", "blade_swish", "zombie_hit",  "zombie_death", "menu_theme",     "bgm_1",
    "bgm_2",    "bgm_3",       "ambience_1",  "ambience_2",   "gun_shot_light", "gun_shot_heavy",
    "purchase", "merge",       "refused",     "slot_unlock",  "level_up"};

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

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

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

// A mono buffer that notes are mixed into. Looping buffers wrap what runs past the end.
class Track {
public:
    Track(float seconds, bool wrap)
        : _samples(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f), _wrap(wrap) {}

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
              std::span<const float> harmonics, float glide = 1.0f, float vibrato = 0.0f) {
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
                if (harmonics[h] != 0.0f)
                    v += harmonics[h] * sine(phase * static_cast<float>(h + 1));
            }
            Add(first + i, v * level);
        }
    }

    // Noise through a one-pole low-pass whose cutoff moves from `fromHz` to `toHz`; `highPass`
    // keeps what the filter removes instead (hats, air).
    void Noise(float start, float duration, float amp, const Envelope& env, float fromHz,
               float toHz, Rng& rng, bool highPass = false) {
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

    void Kick(float start, float amp) {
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

    // Removes any DC offset, then scales the loudest sample to `peak`.
    std::vector<float> Finish(float peak = kHeadroom) {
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

    std::vector<float>& samples() { return _samples; }

private:
    std::vector<float> _samples;
    bool _wrap;
};

constexpr float kPure[] = {1.0f};
constexpr float kBell[] = {1.0f, 0.35f, 0.12f, 0.05f};
constexpr float kSoft[] = {1.0f, 0.0f, 0.11f, 0.0f, 0.04f};  // triangle-like
constexpr float kWarm[] = {1.0f, 0.5f, 0.25f, 0.12f, 0.06f};
constexpr float kBass[] = {1.0f, 0.3f, 0.08f};

// Loops: noise-based layers are rendered past the end and folded back with a crossfade, so the
// seam has no jump.
void FoldTail(std::vector<float>& samples, size_t length) {
    if (samples.size() <= length) return;
    const size_t overlap = samples.size() - length;
    for (size_t i = 0; i < overlap && i < length; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(overlap);
        samples[i] = samples[i] * g + samples[length + i] * (1.0f - g);
    }
    samples.resize(length);
}

// Clip lengths, read by FrameCount before anything is made.
constexpr float kClickSeconds = 0.08f;
constexpr float kPanelOpenSeconds = 0.35f;
constexpr float kPanelCloseSeconds = 0.3f;
constexpr float kSuccessSeconds = 1.5f;
constexpr float kFailSeconds = 1.2f;
constexpr float kCoinSeconds = 0.35f;
constexpr float kGunShotSeconds = 0.22f;
constexpr float kBladeSwishSeconds = 0.3f;
constexpr float kZombieHitSeconds = 0.2f;
constexpr float kZombieDeathSeconds = 0.8f;
constexpr float kAmbienceSeconds = 12.0f;
constexpr float kPurchaseSeconds = 0.3f;
constexpr float kMergeSeconds = 0.55f;
constexpr float kRefusedSeconds = 0.3f;
constexpr float kSlotUnlockSeconds = 0.5f;
constexpr float kLevelUpSeconds = 0.9f;

size_t TrackFrames(float seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

std::vector<float> Click() {
    Track t(kClickSeconds, false);
    Envelope e{0.001f, 0.0f, 0.0f, 0.01f, 90.0f};
    t.Tone(0.0f, 0.05f, 1760.0f, 0.6f, e, kBell, 0.8f);
    t.Tone(0.0f, 0.03f, 880.0f, 0.3f, e, kPure);
    return t.Finish(0.7f);
}

std::vector<float> Whoosh(bool open) {
    Track t(open ? kPanelOpenSeconds : kPanelCloseSeconds, false);
    Rng rng{open ? 11u : 12u};
    Envelope hump{0.12f, 0.15f, 0.0f, 0.06f};
    const float from = open ? 400.0f : 2600.0f, to = open ? 2600.0f : 400.0f;
    t.Noise(0.0f, 0.27f, 0.8f, hump, from, to, rng);
    Envelope tone{0.02f, 0.0f, 0.0f, 0.05f, 12.0f};
    t.Tone(0.02f, 0.22f, open ? 392.0f : 784.0f, 0.25f, tone, kSoft, open ? 2.0f : 0.5f);
    return t.Finish(0.75f);
}

std::vector<float> Success() {
    Track t(kSuccessSeconds, false);
    const float notes[] = {72, 76, 79, 84};
    Envelope bell{0.004f, 0.0f, 0.0f, 0.2f, 5.0f};
    for (int i = 0; i < 4; ++i) {
        t.Tone(0.11f * static_cast<float>(i), 0.45f, Midi(notes[i]), 0.45f, bell, kBell);
    }
    Envelope pad{0.05f, 0.3f, 0.5f, 0.4f};
    for (const float n : {72.0f, 76.0f, 79.0f}) t.Tone(0.44f, 0.6f, Midi(n), 0.18f, pad, kSoft);
    t.Tone(0.44f, 0.7f, Midi(96), 0.05f, bell, kPure);  // sparkle on top
    return t.Finish();
}

std::vector<float> Fail() {
    Track t(kFailSeconds, false);
    const float notes[] = {67, 63, 60};
    Envelope soft{0.02f, 0.2f, 0.6f, 0.25f};
    for (int i = 0; i < 3; ++i) {
        const bool last = i == 2;
        t.Tone(0.22f * static_cast<float>(i), last ? 0.55f : 0.2f, Midi(notes[i]), 0.4f, soft,
               kWarm, last ? 0.94f : 1.0f, last ? 0.012f : 0.0f);
    }
    return t.Finish(0.8f);
}

std::vector<float> Coin() {
    Track t(kCoinSeconds, false);
    Envelope bell{0.002f, 0.0f, 0.0f, 0.08f, 14.0f};
    t.Tone(0.0f, 0.06f, Midi(83), 0.4f, bell, kBell);
    t.Tone(0.06f, 0.22f, Midi(88), 0.5f, bell, kBell);
    return t.Finish(0.7f);
}

// `weight` 1 is the middle gun; lighter guns crack higher and shorter, heavier ones boom lower.
std::vector<float> GunShot(float weight = 1.0f) {
    Track t(kGunShotSeconds, false);
    Rng rng{21u};
    Envelope crack{0.001f, 0.0f, 0.0f, 0.04f * weight, 28.0f / weight};
    t.Noise(0.0f, 0.12f, 1.0f, crack, 3200.0f / weight, 700.0f / weight, rng);
    t.Kick(0.0f, 0.7f * std::min(weight, 1.3f));
    return t.Finish(0.75f);
}

std::vector<float> Purchase() {
    Track t(kPurchaseSeconds, false);
    Envelope bell{0.002f, 0.0f, 0.0f, 0.08f, 12.0f};
    t.Tone(0.0f, 0.08f, Midi(76), 0.4f, bell, kBell);
    t.Tone(0.07f, 0.18f, Midi(81), 0.45f, bell, kBell);
    return t.Finish(0.7f);
}

std::vector<float> Merge() {
    Track t(kMergeSeconds, false);
    Rng rng{61u};
    Envelope hump{0.1f, 0.1f, 0.0f, 0.05f};
    t.Noise(0.0f, 0.22f, 0.5f, hump, 500.0f, 3000.0f, rng, true);
    Envelope bell{0.003f, 0.0f, 0.0f, 0.2f, 6.0f};
    t.Tone(0.18f, 0.3f, Midi(79), 0.4f, bell, kBell);
    t.Tone(0.18f, 0.3f, Midi(86), 0.25f, bell, kBell);
    return t.Finish(0.75f);
}

std::vector<float> Refused() {
    Track t(kRefusedSeconds, false);
    Envelope buzz{0.005f, 0.05f, 0.6f, 0.05f};
    t.Tone(0.0f, 0.1f, 110.0f, 0.5f, buzz, kWarm);
    t.Tone(0.13f, 0.12f, 98.0f, 0.5f, buzz, kWarm);
    return t.Finish(0.6f);
}

std::vector<float> SlotUnlock() {
    Track t(kSlotUnlockSeconds, false);
    Rng rng{71u};
    Envelope clunk{0.001f, 0.0f, 0.0f, 0.03f, 30.0f};
    t.Noise(0.0f, 0.06f, 0.7f, clunk, 2200.0f, 600.0f, rng);
    t.Kick(0.0f, 0.4f);
    Envelope bell{0.003f, 0.0f, 0.0f, 0.15f, 7.0f};
    t.Tone(0.1f, 0.3f, Midi(84), 0.35f, bell, kBell);
    return t.Finish(0.7f);
}

std::vector<float> LevelUp() {
    Track t(kLevelUpSeconds, false);
    Envelope bell{0.003f, 0.0f, 0.0f, 0.2f, 5.0f};
    const float notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i)
        t.Tone(0.08f * static_cast<float>(i), 0.35f, Midi(notes[i]), 0.35f, bell, kBell);
    return t.Finish(0.8f);
}

std::vector<float> BladeSwish() {
    Track t(kBladeSwishSeconds, false);
    Rng rng{31u};
    Envelope hump{0.08f, 0.12f, 0.0f, 0.05f};
    t.Noise(0.0f, 0.2f, 0.9f, hump, 1800.0f, 5200.0f, rng, true);
    t.Noise(0.0f, 0.2f, 0.5f, hump, 900.0f, 2400.0f, rng);
    return t.Finish(0.6f);
}

std::vector<float> ZombieHit() {
    Track t(kZombieHitSeconds, false);
    Rng rng{41u};
    Envelope thud{0.002f, 0.0f, 0.0f, 0.03f, 22.0f};
    t.Tone(0.0f, 0.12f, 150.0f, 0.8f, thud, kWarm, 0.5f);
    t.Noise(0.0f, 0.06f, 0.4f, thud, 1500.0f, 500.0f, rng);
    return t.Finish(0.75f);
}

std::vector<float> ZombieDeath() {
    Track t(kZombieDeathSeconds, false);
    Rng rng{51u};
    Envelope groan{0.04f, 0.2f, 0.7f, 0.2f};
    t.Tone(0.0f, 0.5f, 150.0f, 0.45f, groan, kWarm, 0.55f, 0.03f);
    t.Tone(0.0f, 0.5f, 226.0f, 0.15f, groan, kSoft, 0.55f, 0.03f);
    Envelope poof{0.01f, 0.0f, 0.0f, 0.1f, 9.0f};
    t.Noise(0.35f, 0.3f, 0.5f, poof, 1200.0f, 300.0f, rng);
    return t.Finish(0.8f);
}

// A song is a chord loop played for `bars` bars of 4/4, with a bass on the roots, a pad, a bell
// melody picked from the chord and the scale, and a light kick/hat/snare beat.
struct Song {
    float bpm;
    int bars;
    std::array<std::array<float, 3>, 4> chords;  // MIDI notes, one chord per bar
    std::array<float, 5> scale;                  // pentatonic, for passing melody notes
    uint32_t seed;
    float melodyOctave;   // added to melody notes
    bool halfTimeBeat;    // kick on 1 only, for the calmer tracks
    float melodyDensity;  // chance of a note per eighth
};

float SongSeconds(const Song& s) {
    const float beat = 60.0f / s.bpm;
    const float bar = beat * 4.0f;
    return bar * static_cast<float>(s.bars);
}

std::vector<float> Music(const Song& s) {
    const float beat = 60.0f / s.bpm;
    const float bar = beat * 4.0f;
    Rng rng{s.seed};
    Envelope pad{0.35f, 0.6f, 0.7f, 0.6f};
    Envelope bass{0.01f, 0.25f, 0.45f, 0.12f};
    Envelope bell{0.004f, 0.0f, 0.0f, 0.25f, 4.0f};
    Envelope hat{0.001f, 0.0f, 0.0f, 0.02f, 60.0f};
    Envelope snare{0.001f, 0.0f, 0.0f, 0.05f, 18.0f};

    // Chords, bass and beat repeat with the four-bar progression: made once, then laid end to
    // end (the block wraps its own tails, so the joins are seamless).
    Track block(bar * 4.0f, true);
    for (int b = 0; b < 4; ++b) {
        const auto& chord = s.chords[static_cast<size_t>(b)];
        const float t0 = bar * static_cast<float>(b);
        for (const float n : chord) {
            block.Tone(t0, bar - 0.1f, Midi(n), 0.1f, pad, kSoft);
            block.Tone(t0, bar - 0.1f, Midi(n) * 1.004f, 0.06f, pad, kSoft);  // chorus
        }
        const float root = chord[0] - 12.0f;
        for (int q = 0; q < 4; ++q) {
            const float tq = t0 + beat * static_cast<float>(q);
            block.Tone(tq, beat * 0.7f, Midi(q == 2 ? root + 7.0f : root), 0.22f, bass, kBass);
            if (q == 0 || (!s.halfTimeBeat && q == 2)) block.Kick(tq, 0.5f);
            if (q == 1 || q == 3) block.Noise(tq, 0.12f, 0.12f, snare, 2500.0f, 1200.0f, rng);
            block.Noise(tq + beat * 0.5f, 0.03f, 0.06f, hat, 6000.0f, 6000.0f, rng, true);
        }
    }

    Track t(SongSeconds(s), true);
    {
        const std::vector<float>& tile = block.samples();
        std::vector<float>& out = t.samples();
        for (size_t i = 0; i < out.size(); ++i) out[i] = tile[i % tile.size()];
    }
    // The melody walks the scale by small steps and lands on chord tones on strong beats; it
    // changes every bar, so it is played out in full.
    int lastMelody = 2;
    for (int b = 0; b < s.bars; ++b) {
        const auto& chord = s.chords[static_cast<size_t>(b % 4)];
        const float t0 = bar * static_cast<float>(b);
        const bool answer = b % 2 == 1;
        for (int e = 0; e < 8; ++e) {
            const bool strong = e % 4 == 0;
            const float chance = static_cast<float>(rng.Range(1000)) / 1000.0f;
            if (!strong && chance > s.melodyDensity) continue;
            if (answer && e >= 6) continue;  // breathe at the end of every second bar
            float note;
            if (strong) {
                note = chord[static_cast<size_t>(rng.Range(3))];
            } else {
                lastMelody = std::clamp(lastMelody + rng.Range(3) - 1, 0, 4);
                note = s.scale[static_cast<size_t>(lastMelody)];
            }
            t.Tone(t0 + beat * 0.5f * static_cast<float>(e), beat * 0.45f,
                   Midi(note + s.melodyOctave), strong ? 0.2f : 0.15f, bell, kBell);
        }
    }
    return t.Finish();
}

std::vector<float> Ambience(int kind) {
    const float seconds = kAmbienceSeconds;
    const float fold = 1.5f;
    Track t(seconds + fold, false);
    Rng rng{kind == 1 ? 61u : 62u};
    // Wind: low-passed noise swelling slowly; the swell period divides the loop length.
    std::vector<float>& out = t.samples();
    float low = 0.0f, lower = 0.0f;
    const SineTable& sine = Sine();
    float swell = 0.0f, a = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float time = static_cast<float>(i) / kRate;
        if (i % 16 == 0) {
            swell = 0.6f + 0.4f * sine(time / (seconds / 2.0f));
            const float cutoff = (kind == 1 ? 500.0f : 300.0f) + 250.0f * swell;
            a = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
        }
        low += a * (rng.Noise() - low);
        lower += a * (low - lower);
        out[i] = lower * swell * 0.8f;
    }
    if (kind == 2) {
        // A distant drone and slow heartbeat thumps under the wind.
        Envelope drone{2.0f, 0.0f, 0.0f, 2.0f, 0.0f};
        drone.sustain = 1.0f;
        drone.decay = 0.01f;
        t.Tone(0.0f, seconds - 2.0f, Midi(33), 0.12f, drone, kWarm);
        t.Tone(0.0f, seconds - 2.0f, Midi(40), 0.06f, drone, kSoft);
        for (int beat = 0;; ++beat) {
            const float beatAt = 0.5f + 2.0f * static_cast<float>(beat);
            if (beatAt >= seconds) break;
            t.Kick(beatAt, 0.18f);
            t.Kick(beatAt + 0.28f, 0.12f);
        }
    } else {
        Envelope chime{0.01f, 0.0f, 0.0f, 1.0f, 1.2f};
        const float chimes[] = {84, 88, 91, 86};
        for (int i = 0; i < 4; ++i) {
            t.Tone(1.3f + 2.9f * static_cast<float>(i), 1.5f, Midi(chimes[i]), 0.03f, chime, kBell);
        }
    }
    FoldTail(out, static_cast<size_t>(seconds * kRate));
    Track looped(0.0f, true);
    looped.samples() = std::move(out);
    return looped.Finish(0.7f);
}

const Song kTheme{120.0f,
                  8,
                  {{{60, 64, 67}, {67, 71, 74}, {69, 72, 76}, {65, 69, 72}}},
                  {60, 62, 64, 67, 69},
                  101u,
                  12.0f,
                  false,
                  0.55f};
const Song kBgm1{96.0f,
                 12,
                 {{{57, 60, 64}, {65, 69, 72}, {60, 64, 67}, {67, 71, 74}}},
                 {57, 60, 62, 64, 67},
                 202u,
                 12.0f,
                 true,
                 0.35f};
const Song kBgm2{120.0f,
                 12,
                 {{{62, 66, 69}, {59, 62, 66}, {67, 71, 74}, {69, 73, 76}}},
                 {62, 64, 66, 69, 71},
                 303u,
                 12.0f,
                 false,
                 0.5f};
const Song kBgm3{112.0f,
                 12,
                 {{{65, 69, 72}, {62, 65, 69}, {70, 74, 77}, {60, 64, 67}}},
                 {65, 67, 69, 72, 74},
                 404u,
                 12.0f,
                 true,
                 0.45f};

}  // namespace

std::span<const std::string_view> ClipSynth::Names() { return kNames; }

bool ClipSynth::IsLoop(std::string_view name) {
    return name == "menu_theme" || name.starts_with("bgm_") || name.starts_with("ambience_");
}

namespace {

// The synthesis for a known name; false for an unknown one.
bool Synthesize(std::string_view name, std::vector<float>& pcm) {
    if (name == "click")
        pcm = Click();
    else if (name == "panel_open")
        pcm = Whoosh(true);
    else if (name == "panel_close")
        pcm = Whoosh(false);
    else if (name == "success")
        pcm = Success();
    else if (name == "fail")
        pcm = Fail();
    else if (name == "coin")
        pcm = Coin();
    else if (name == "gun_shot")
        pcm = GunShot();
    else if (name == "gun_shot_light")
        pcm = GunShot(0.7f);
    else if (name == "gun_shot_heavy")
        pcm = GunShot(1.5f);
    else if (name == "purchase")
        pcm = Purchase();
    else if (name == "merge")
        pcm = Merge();
    else if (name == "refused")
        pcm = Refused();
    else if (name == "slot_unlock")
        pcm = SlotUnlock();
    else if (name == "level_up")
        pcm = LevelUp();
    else if (name == "blade_swish")
        pcm = BladeSwish();
    else if (name == "zombie_hit")
        pcm = ZombieHit();
    else if (name == "zombie_death")
        pcm = ZombieDeath();
    else if (name == "menu_theme")
        pcm = Music(kTheme);
    else if (name == "bgm_1")
        pcm = Music(kBgm1);
    else if (name == "bgm_2")
        pcm = Music(kBgm2);
    else if (name == "bgm_3")
        pcm = Music(kBgm3);
    else if (name == "ambience_1")
        pcm = Ambience(1);
    else if (name == "ambience_2")
        pcm = Ambience(2);
    else
        return false;
    return true;
}

}  // namespace

std::optional<AudioClip> ClipSynth::Make(std::string_view name) {
    std::vector<float> pcm;
    if (!Synthesize(name, pcm)) return std::nullopt;
    return AudioClip(std::string(name), 1, pcm);
}

size_t ClipSynth::FrameCount(std::string_view name) {
    if (name == "click") return TrackFrames(kClickSeconds);
    if (name == "panel_open") return TrackFrames(kPanelOpenSeconds);
    if (name == "panel_close") return TrackFrames(kPanelCloseSeconds);
    if (name == "success") return TrackFrames(kSuccessSeconds);
    if (name == "fail") return TrackFrames(kFailSeconds);
    if (name == "coin") return TrackFrames(kCoinSeconds);
    if (name == "gun_shot" || name == "gun_shot_light" || name == "gun_shot_heavy")
        return TrackFrames(kGunShotSeconds);
    if (name == "purchase") return TrackFrames(kPurchaseSeconds);
    if (name == "merge") return TrackFrames(kMergeSeconds);
    if (name == "refused") return TrackFrames(kRefusedSeconds);
    if (name == "slot_unlock") return TrackFrames(kSlotUnlockSeconds);
    if (name == "level_up") return TrackFrames(kLevelUpSeconds);
    if (name == "blade_swish") return TrackFrames(kBladeSwishSeconds);
    if (name == "zombie_hit") return TrackFrames(kZombieHitSeconds);
    if (name == "zombie_death") return TrackFrames(kZombieDeathSeconds);
    if (name == "menu_theme") return TrackFrames(SongSeconds(kTheme));
    if (name == "bgm_1") return TrackFrames(SongSeconds(kBgm1));
    if (name == "bgm_2") return TrackFrames(SongSeconds(kBgm2));
    if (name == "bgm_3") return TrackFrames(SongSeconds(kBgm3));
    // The ambience is folded back to a whole count of its seconds.
    if (name.starts_with("ambience_") && IsKnown(name)) {
        return static_cast<size_t>(kAmbienceSeconds * kRate);
    }
    return 0;
}

bool ClipSynth::IsKnown(std::string_view name) {
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

std::optional<AudioClip> ClipSynth::MakeLazy(std::string_view name) {
    const auto* const known = std::find(kNames.begin(), kNames.end(), name);
    if (known == kNames.end()) return std::nullopt;
    // The table's own view: it outlives every clip.
    const std::string_view stored = *known;
    return AudioClip::Lazy(std::string(stored), 1, FrameCount(stored), [stored] {
        std::vector<float> pcm;
        Synthesize(stored, pcm);
        return pcm;
    });
}

void ClipSynth::MakeAll(AudioClipBank& bank) {
    for (const std::string_view name : kNames) bank.Add(std::move(*Make(name)));
}

void ClipSynth::AddAllLazy(AudioClipBank& bank) {
    for (const std::string_view name : kNames) bank.Add(std::move(*MakeLazy(name)));
}

}  // namespace engine
