#include "engine/audio/audio_system.h"

#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// One world's playing sources (World::State).
struct PlayingSources {
    std::vector<AudioSource*> list;
};
std::vector<AudioSource*>& PlayingIn(World& world) { return world.State<PlayingSources>().list; }
}  // namespace

void AudioSystem::Step() { Step(Time::unscaledDeltaTime(), Time::deltaTime()); }

void AudioSystem::Step(float realDelta, float gameDelta) {
    if (AudioListener::pause()) return;
    World* world = World::Current();
    if (!world) return;
    const bool frozen = Time::timeScale() <= 0.0f;
    auto& sources = PlayingIn(*world);
    // Backwards, so a source that finishes and leaves the list moves only visited entries.
    for (size_t i = sources.size(); i-- > 0;) {
        if (i >= sources.size()) continue;
        AudioSource* s = sources[i];
        s->Advance(realDelta, gameDelta, frozen && s->clock == AudioClock::Game);
    }
}

int AudioSystem::playingSourceCount() {
    World* world = World::Current();
    return world ? static_cast<int>(PlayingIn(*world).size()) : 0;
}

void AudioSystem::Add(AudioSource& source) {
    auto& sources = PlayingIn(source.gameObject().scene().world());
    source._playingIn = &sources;
    source._systemIndex = static_cast<int>(sources.size());
    sources.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
    auto& sources = *source._playingIn;
    const size_t i = static_cast<size_t>(source._systemIndex);
    sources[i] = sources.back();
    sources[i]->_systemIndex = static_cast<int>(i);
    sources.pop_back();
    source._systemIndex = -1;
    source._playingIn = nullptr;
}

}  // namespace engine
