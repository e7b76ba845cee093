/*
 * Makes the game's sounds from code instead of audio files. RegisterSoundRecipes gives the clip
 * synthesiser a name, a frame count, a loop flag and a function for each clip. When such a
 * function runs, it lays tones, noise and kicks on a Track and returns the finished samples. The
 * announced frame count and the track a recipe builds must agree, so both are taken from the same
 * length constant or the same Song. Random parts start from fixed seeds set inside each call, so a
 * clip comes out the same each time it is made.
 */
#include "content/sound_recipes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/clip_synth.h"
#include "engine/audio/synth.h"

namespace Content {

namespace {

using namespace engine::synth;  // NOLINT(google-build-using-namespace): the recipes' vocabulary

// Clip lengths, read by FrameCount before anything is made.
constexpr float kClickSeconds = 0.08f;
constexpr float kPanelOpenSeconds = 0.35f;
constexpr float kPanelCloseSeconds = 0.3f;
constexpr float kSuccessSeconds = 1.5f;
constexpr float kFailSeconds = 1.2f;
constexpr float kCoinSeconds = 0.35f;
// Shared by the middle, light and heavy guns: weight changes their tone but not the clip length.
constexpr float kGunShotSeconds = 0.22f;
constexpr float kBladeSwishSeconds = 0.3f;
constexpr float kZombieHitSeconds = 0.2f;
constexpr float kZombieDeathSeconds = 0.8f;
// Ambience relies on this being a multiple of its two-second heartbeat, so the pulse carries on
// evenly across the loop point.
constexpr float kAmbienceSeconds = 12.0f;
constexpr float kPurchaseSeconds = 0.3f;
constexpr float kMergeSeconds = 0.55f;
constexpr float kRefusedSeconds = 0.3f;
constexpr float kSlotUnlockSeconds = 0.5f;
constexpr float kLevelUpSeconds = 0.9f;

std::vector<float> Click() {
    Track t(kClickSeconds, false);
    Envelope e{0.001f, 0.0f, 0.0f, 0.01f, 90.0f};
    t.Tone(0.0f, 0.05f, 1760.0f, 0.6f, e, kBell, 0.8f);
    t.Tone(0.0f, 0.03f, 880.0f, 0.3f, e, kPure);
    return t.Finish(0.7f);
}

// Opening and closing are mirror images: the noise sweeps 400 to 2600 or back again.
std::vector<float> Whoosh(bool open) {
    Track t(open ? kPanelOpenSeconds : kPanelCloseSeconds, false);
    Rng rng{open ? 11u : 12u};
    Envelope hump{0.12f, 0.15f, 0.0f, 0.06f};
    const float from = open ? 400.0f : 2600.0f, to = open ? 2600.0f : 400.0f;
    t.Noise(0.0f, 0.27f, 0.8f, hump, from, to, rng);
    Envelope tone{0.02f, 0.0f, 0.0f, 0.05f, 12.0f};
    // Start pitch and glide factor swap together, 392 with 2.0 and 784 with 0.5, so both
    // directions cover the same octave.
    t.Tone(0.02f, 0.22f, open ? 392.0f : 784.0f, 0.25f, tone, kSoft, open ? 2.0f : 0.5f);
    return t.Finish(0.75f);
}

std::vector<float> Success() {
    Track t(kSuccessSeconds, false);
    const float notes[] = {72, 76, 79, 84};
    Envelope bell{0.004f, 0.0f, 0.0f, 0.2f, 5.0f};
    for (int i = 0; i < 4; ++i) {
        // The four notes start at 0, 0.11, 0.22 and 0.33 s and climb a C major chord.
        t.Tone(0.11f * static_cast<float>(i), 0.45f, Midi(notes[i]), 0.45f, bell, kBell);
    }
    Envelope pad{0.05f, 0.3f, 0.5f, 0.4f};
    // The held chord enters at 0.44 s, which is where a fifth note of the run would fall, so the
    // run leads into it in time.
    for (const float n : {72.0f, 76.0f, 79.0f}) t.Tone(0.44f, 0.6f, Midi(n), 0.18f, pad, kSoft);
    t.Tone(0.44f, 0.7f, Midi(96), 0.05f, bell, kPure);  // sparkle on top
    return t.Finish();
}

// A falling C minor chord, the darker counterpart of Success.
std::vector<float> Fail() {
    Track t(kFailSeconds, false);
    const float notes[] = {67, 63, 60};
    Envelope soft{0.02f, 0.2f, 0.6f, 0.25f};
    for (int i = 0; i < 3; ++i) {
        // Only the last note is held (0.55 s against 0.2 s) and given the extra pitch movement,
        // which makes the phrase sag at its end.
        const bool last = i == 2;
        t.Tone(0.22f * static_cast<float>(i), last ? 0.55f : 0.2f, Midi(notes[i]), 0.4f, soft,
               kWarm, last ? 0.94f : 1.0f, last ? 0.012f : 0.0f);
    }
    return t.Finish(0.8f);
}

// Two bells five semitones apart, the second starting just as the first one's 0.06 s is up.
// Purchase uses the same rise at a lower pitch.
std::vector<float> Coin() {
    Track t(kCoinSeconds, false);
    Envelope bell{0.002f, 0.0f, 0.0f, 0.08f, 14.0f};
    t.Tone(0.0f, 0.06f, Midi(83), 0.4f, bell, kBell);
    t.Tone(0.06f, 0.22f, Midi(88), 0.5f, bell, kBell);
    return t.Finish(0.7f);
}

// `weight` 1 is the middle gun; lighter guns crack higher and shorter, heavier ones boom lower.
std::vector<float> GunShot(float weight = 1.0f) {
    // weight must be above zero, because the envelope and both noise frequencies divide by it. At
    // 0.7 the noise runs from about 4571 down to 1000, at 1.5 from about 2133 down to 467.
    Track t(kGunShotSeconds, false);
    Rng rng{21u};
    Envelope crack{0.001f, 0.0f, 0.0f, 0.04f * weight, 28.0f / weight};
    t.Noise(0.0f, 0.12f, 1.0f, crack, 3200.0f / weight, 700.0f / weight, rng);
    // The cap keeps the heavy gun's kick in check: weight 1.5 counts as 1.3 and gives 0.91, where
    // the plain product would be 1.05.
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
    // The bells start at 0.18 s, before the rising noise ends at 0.22 s, so the sweep runs into
    // them without a gap. They are seven semitones apart, a fifth.
    t.Tone(0.18f, 0.3f, Midi(79), 0.4f, bell, kBell);
    t.Tone(0.18f, 0.3f, Midi(86), 0.25f, bell, kBell);
    return t.Finish(0.75f);
}

std::vector<float> Refused() {
    Track t(kRefusedSeconds, false);
    Envelope buzz{0.005f, 0.05f, 0.6f, 0.05f};
    t.Tone(0.0f, 0.1f, 110.0f, 0.5f, buzz, kWarm);
    // The second buzz is lower than the first and follows a 0.03 s gap, so the two are heard as
    // separate falling knocks.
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

// Climbs the same four notes as Success and one more, with tighter 0.08 s steps, so the fifth note
// starts at 0.32 s.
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
    // Sits close to a fifth above the groan at 150 and takes the same glide and wobble values, so
    // the two voices move as one.
    t.Tone(0.0f, 0.5f, 226.0f, 0.15f, groan, kSoft, 0.55f, 0.03f);
    Envelope poof{0.01f, 0.0f, 0.0f, 0.1f, 9.0f};
    // Starts at 0.35 s, while the groan is still sounding until 0.5 s, so the voice dissolves into
    // the puff.
    t.Noise(0.35f, 0.3f, 0.5f, poof, 1200.0f, 300.0f, rng);
    return t.Finish(0.8f);
}

// A song is a chord loop played for `bars` bars of 4/4, with a bass on the roots, a pad, a bell
// melody picked from the chord and the scale, and a light kick/hat/snare beat.
struct Song {
    // Quarter notes per minute, and must be above zero because beat lengths divide by it. 120
    // gives a 0.5 s beat and a 2 s bar.
    float bpm;
    // Keep this a multiple of four, as the songs below do. Otherwise the loop jumps back to the
    // first chord in the middle of the progression.
    int bars;
    // The root must come first in each chord, because the bass line is built from entry 0.
    std::array<std::array<float, 3>, 4> chords;  // MIDI notes, one chord per bar
    // Ordered low to high, so that a step of one index is a small melodic step. The melody's clamp
    // to 0..4 depends on the five entries.
    std::array<float, 5> scale;                  // pentatonic, for passing melody notes
    uint32_t seed;
    // In semitones, so 12 is one octave.
    float melodyOctave;   // added to melody notes
    bool halfTimeBeat;    // kick on 1 only, for the calmer tracks
    // Applies to the weak eighths only; the first and third beats of a bar get a note whatever the
    // value.
    float melodyDensity;  // chance of a note per eighth
};

// Also sizes the track in Music, so the registered length matches the samples. At 120 bpm, 8 bars
// last 16 s; at 96 bpm, 12 bars last 30 s.
float SongSeconds(const Song& s) {
    const float beat = 60.0f / s.bpm;
    const float bar = beat * 4.0f;
    return bar * static_cast<float>(s.bars);
}

// Works in three passes: render four bars of backing, copy them along the whole song, then play
// the melody over the top. Finish runs only on the full track, so backing and melody are levelled
// together.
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
            // A second, quieter copy about 7 cents sharp; the slight mismatch makes the pad
            // shimmer.
            block.Tone(t0, bar - 0.1f, Midi(n) * 1.004f, 0.06f, pad, kSoft);  // chorus
        }
        // The bass sits an octave under the chord's root: 60 gives 48.
        const float root = chord[0] - 12.0f;
        for (int q = 0; q < 4; ++q) {
            const float tq = t0 + beat * static_cast<float>(q);
            // The third beat moves up a fifth, so a root of 48 plays 48, 48, 55, 48 across the
            // bar.
            block.Tone(tq, beat * 0.7f, Midi(q == 2 ? root + 7.0f : root), 0.22f, bass, kBass);
            if (q == 0 || (!s.halfTimeBeat && q == 2)) block.Kick(tq, 0.5f);
            // Snare on beats two and four; the hat below falls halfway between beats.
            if (q == 1 || q == 3) block.Noise(tq, 0.12f, 0.12f, snare, 2500.0f, 1200.0f, rng);
            block.Noise(tq + beat * 0.5f, 0.03f, 0.06f, hat, 6000.0f, 6000.0f, rng, true);
        }
    }

    Track t(SongSeconds(s), true);
    {
        const std::vector<float>& tile = block.samples();
        std::vector<float>& out = t.samples();
        // Wraps round the tile, so an 8-bar song holds the backing twice and a 12-bar one three
        // times. This overwrites the track, so it must come before the melody is added.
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
            // Eighths 0 and 4 are the first and third beats.
            const bool strong = e % 4 == 0;
            const float chance = static_cast<float>(rng.Range(1000)) / 1000.0f;
            // With a density of 0.55, a weak eighth sounds when the draw is 0.55 or lower, a
            // little over half the time.
            if (!strong && chance > s.melodyDensity) continue;
            if (answer && e >= 6) continue;  // breathe at the end of every second bar
            float note;
            if (strong) {
                note = chord[static_cast<size_t>(rng.Range(3))];
            } else {
                // Moves down one, stays or goes up one. At the ends the clamp holds it, so 4 + 1
                // stays at 4. Chord tones on strong beats leave this position alone.
                lastMelody = std::clamp(lastMelody + rng.Range(3) - 1, 0, 4);
                note = s.scale[static_cast<size_t>(lastMelody)];
            }
            t.Tone(t0 + beat * 0.5f * static_cast<float>(e), beat * 0.45f,
                   Midi(note + s.melodyOctave), strong ? 0.2f : 0.15f, bell, kBell);
        }
    }
    return t.Finish();
}

// Renders 1.5 s more than the loop needs, then folds the surplus back so that sounds ringing past
// the end carry into the start. Kind 2 gets the drone and heartbeat; any other value gets the
// chimes.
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
        // The swell and filter coefficient change slowly, so they are worked out once per 16
        // samples to avoid an exp for each one. Index 0 passes the test, so both are set before
        // their first use.
        if (i % 16 == 0) {
            swell = 0.6f + 0.4f * sine(time / (seconds / 2.0f));
            // swell runs from 0.2 to 1.0, so the cutoff moves between 550 and 750 for kind 1, and
            // between 350 and 550 for the darker kind 2.
            const float cutoff = (kind == 1 ? 500.0f : 300.0f) + 250.0f * swell;
            a = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
        }
        // Two one-pole filters in a row: the second smooths the output of the first, which cuts
        // the hiss more steeply than one would.
        low += a * (rng.Noise() - low);
        lower += a * (low - lower);
        // Assigns instead of adding, so the wind has to be written before the drone, kicks and
        // chimes go on the same samples.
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
            // Beats fall at 0.5, 2.5 and so on up to 10.5 s. The next would be at 12.5 s, which is
            // 0.5 s into the following pass, so the two-second pulse is unbroken.
            const float beatAt = 0.5f + 2.0f * static_cast<float>(beat);
            if (beatAt >= seconds) break;
            t.Kick(beatAt, 0.18f);
            t.Kick(beatAt + 0.28f, 0.12f);
        }
    } else {
        Envelope chime{0.01f, 0.0f, 0.0f, 1.0f, 1.2f};
        const float chimes[] = {84, 88, 91, 86};
        for (int i = 0; i < 4; ++i) {
            // Chimes start at 1.3, 4.2, 7.1 and 10.0 s; what rings on from the last one is what
            // the fold is there to catch.
            t.Tone(1.3f + 2.9f * static_cast<float>(i), 1.5f, Midi(chimes[i]), 0.03f, chime, kBell);
        }
    }
    // The length kept here uses the same product as ambienceFrames in RegisterSoundRecipes, and
    // the two must stay equal.
    FoldTail(out, static_cast<size_t>(seconds * kRate));
    // t was built as a non-looping track, so the folded samples move into an empty looping one to
    // be finished as a loop. out must not be read after the move.
    Track looped(0.0f, true);
    looped.samples() = std::move(out);
    return looped.Finish(0.7f);
}

// C, G, A minor and F, played twice in 16 s. The songs are namespace constants, so the registered
// lambdas can use them later without capturing anything.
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

void Add(std::string name, size_t frames, std::function<std::vector<float>()> make,
         bool loop = false) {
    // The braces follow the field order of the synthesiser's entry, name, loop, frames, make,
    // which differs from the parameter order above.
    engine::ClipSynth::Register({std::move(name), loop, frames, std::move(make)});
}

}  // namespace

void RegisterSoundRecipes() {
    Add("click", TrackFrames(kClickSeconds), Click);
    Add("panel_open", TrackFrames(kPanelOpenSeconds), [] { return Whoosh(true); });
    Add("panel_close", TrackFrames(kPanelCloseSeconds), [] { return Whoosh(false); });
    Add("success", TrackFrames(kSuccessSeconds), Success);
    Add("fail", TrackFrames(kFailSeconds), Fail);
    Add("coin", TrackFrames(kCoinSeconds), Coin);
    // Wrapped in a lambda because a default argument is not part of a function's type: GunShot
    // itself still takes a float and would not fit a callable without parameters.
    Add("gun_shot", TrackFrames(kGunShotSeconds), [] { return GunShot(); });
    Add("blade_swish", TrackFrames(kBladeSwishSeconds), BladeSwish);
    Add("zombie_hit", TrackFrames(kZombieHitSeconds), ZombieHit);
    Add("zombie_death", TrackFrames(kZombieDeathSeconds), ZombieDeath);
    Add(
        "menu_theme", TrackFrames(SongSeconds(kTheme)), [] { return Music(kTheme); }, true);
    Add(
        "bgm_1", TrackFrames(SongSeconds(kBgm1)), [] { return Music(kBgm1); }, true);
    Add(
        "bgm_2", TrackFrames(SongSeconds(kBgm2)), [] { return Music(kBgm2); }, true);
    Add(
        "bgm_3", TrackFrames(SongSeconds(kBgm3)), [] { return Music(kBgm3); }, true);
    // The ambience is folded back to a whole count of its seconds.
    const auto ambienceFrames = static_cast<size_t>(kAmbienceSeconds * kRate);
    Add(
        "ambience_1", ambienceFrames, [] { return Ambience(1); }, true);
    Add(
        "ambience_2", ambienceFrames, [] { return Ambience(2); }, true);
    Add("gun_shot_light", TrackFrames(kGunShotSeconds), [] { return GunShot(0.7f); });
    Add("gun_shot_heavy", TrackFrames(kGunShotSeconds), [] { return GunShot(1.5f); });
    Add("purchase", TrackFrames(kPurchaseSeconds), Purchase);
    Add("merge", TrackFrames(kMergeSeconds), Merge);
    Add("refused", TrackFrames(kRefusedSeconds), Refused);
    Add("slot_unlock", TrackFrames(kSlotUnlockSeconds), SlotUnlock);
    Add("level_up", TrackFrames(kLevelUpSeconds), LevelUp);
}

}  // namespace Content
