#pragma once
// ClipSynth: makes the game's sounds from code, so no audio files ship; the game's bank holds
// them lazily, made when first played. Effects are
// short enveloped tones and filtered noise; music is chords, a bass line, a bell melody and a
// soft beat. Looping clips wrap their tails round to the start so the loop point is seamless.
// Every clip is normalised below full scale. Same result on every run.
//
// Effects: click, panel_open, panel_close, success, fail, coin, gun_shot, blade_swish,
// zombie_hit, zombie_death, gun_shot_light, gun_shot_heavy, purchase, merge, refused,
// slot_unlock, level_up. Music (looping): menu_theme, bgm_1, bgm_2, bgm_3.
// Battle ambience (looping): ambience_1, ambience_2.
#include <optional>
#include <span>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_bank.h"

namespace engine {

class ClipSynth {
public:
    static std::span<const std::string_view> Names();
    // Whether the clip is meant to loop (music and ambience).
    static bool IsLoop(std::string_view name);
    static bool IsKnown(std::string_view name);
    // Empty for an unknown name.
    static std::optional<AudioClip> Make(std::string_view name);
    // Frames of the clip Make gives, found without making it; 0 for an unknown name.
    static size_t FrameCount(std::string_view name);
    // The clip with its length, made the first time it plays (see AudioClip::Lazy).
    static std::optional<AudioClip> MakeLazy(std::string_view name);
    static void MakeAll(AudioClipBank& bank);
    static void AddAllLazy(AudioClipBank& bank);
};

}  // namespace engine
