#pragma once
// The clips of a run, by name. Owns them; sources keep plain pointers, so the bank outlives
// every source that plays from it (the app keeps it for the whole run).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioClipBank {
public:
    // Returns the stored clip. Replacing a clip that a source still plays is a mistake.
    const AudioClip& Add(AudioClip clip);
    // Null for an unknown name.
    const AudioClip* Get(std::string_view name) const;
    size_t size() const { return _clips.size(); }
    std::vector<std::string> Names() const;

private:
    struct NameLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a < b; }
    };
    std::map<std::string, std::unique_ptr<AudioClip>, NameLess> _clips;
};

}  // namespace engine
