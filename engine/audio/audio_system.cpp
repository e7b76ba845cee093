/*
 * Keeps the list of sources that have voices and advances each of them on every Step. A source
 * joins when it starts a voice and leaves through Stop or when its last voice ends; it stores its
 * own position, so removal needs no search.
 */
#include "engine/audio/audio_system.h"

#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"

namespace engine {

namespace {
std::vector<AudioSource*>& Playing() {
    static std::vector<AudioSource*> sources;
    return sources;
}
}  // namespace

void AudioSystem::Step() { Step(Time::unscaledDeltaTime(), Time::deltaTime()); }

void AudioSystem::Step(float realDelta, float gameDelta) {
    // Advance also sends volume changes, so a volume field set during the pause reaches the device
    // on the first step after it.
    if (AudioListener::pause()) return;
    const bool frozen = Time::timeScale() <= 0.0f;
    auto& sources = Playing();
    // Backwards, so a source that finishes and leaves the list moves only visited entries.
    for (size_t i = sources.size(); i-- > 0;) {
        if (i >= sources.size()) continue;
        AudioSource* s = sources[i];
        s->Advance(realDelta, gameDelta, frozen && s->clock == AudioClock::Game);
    }
}

int AudioSystem::playingSourceCount() { return static_cast<int>(Playing().size()); }

void AudioSystem::Add(AudioSource& source) {
    auto& sources = Playing();
    source._systemIndex = static_cast<int>(sources.size());
    sources.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
    auto& sources = Playing();
    const size_t i = static_cast<size_t>(source._systemIndex);
    sources[i] = sources.back();
    sources[i]->_systemIndex = static_cast<int>(i);
    sources.pop_back();
    // Must come last: when the source is itself the last entry, the line above has just written
    // its index again.
    source._systemIndex = -1;
}

}  // namespace engine
