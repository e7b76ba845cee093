/*
 * Keeps each clip in its own heap object under its name, so references handed out stay good while
 * other names are added.
 */
#include "engine/audio/audio_clip_bank.h"

namespace engine {

const AudioClip& AudioClipBank::Add(AudioClip clip) {
    std::string name = clip.name();
    auto& slot = _clips[std::move(name)];
    // Adding a name again destroys the old clip, and pointers to it dangle.
    slot = std::make_unique<AudioClip>(std::move(clip));
    return *slot;
}

const AudioClip* AudioClipBank::Get(std::string_view name) const {
    const auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : it->second.get();
}

std::vector<std::string> AudioClipBank::Names() const {
    std::vector<std::string> names;
    names.reserve(_clips.size());
    for (const auto& [name, clip] : _clips) names.push_back(name);
    return names;
}

}  // namespace engine
