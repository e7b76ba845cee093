#pragma once
// ClipSynth: makes a game's sounds from code, so no audio files ship. The game registers a recipe
// per clip name (built from the blocks in engine/audio/synth.h) at start-up; a bank holds the
// clips lazily, made when first played. Every clip is mono at the engine's sample rate.
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_bank.h"

namespace engine {

struct ClipRecipe {
    std::string name;
    // Music and ambience: clips meant to loop.
    bool loop = false;
    // What `make` gives, known without making it, so a lazy clip has its length at once.
    size_t frames = 0;
    std::function<std::vector<float>()> make;
};

class ClipSynth {
public:
    // Adds a recipe, or replaces the one of the same name where it stood.
    static void Register(ClipRecipe recipe);
    // In the order the recipes were first registered.
    static std::span<const std::string_view> Names();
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
