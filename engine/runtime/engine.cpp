#include "engine/runtime/engine.h"

#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace engine {

namespace {
// The engines alive, oldest first: when one goes, the newest left is put back in force.
std::vector<Engine*>& Alive() {
    static std::vector<Engine*> alive;
    return alive;
}
}  // namespace

Engine::Engine(const EngineOptions& options) {
    // What a test wired before the first engine comes back when the last one goes; an earlier
    // engine's systems are not kept, as that engine may go first.
    const bool first = Alive().empty();
    Alive().push_back(this);
    _current = this;
    // Time, input, the settings and the random sequence start fresh with this engine's world.
    _world = std::make_unique<World>();
    Random::InitState(options.seed);
    _routines = std::make_unique<RoutineScheduler>();
    _tweens = std::make_unique<TweenEngine>();
    _previousTweens = SetTweens(_tweens.get());
    _physics = std::make_unique<PhysicsWorld>();
    SetPhysics(_physics.get());
    _previousEventSystem = EventSystem::Current();
    _eventSystem = std::make_unique<EventSystem>();
    EventSystem::SetCurrent(_eventSystem.get());
    if (!first) {
        _previousTweens = nullptr;
        _previousEventSystem = nullptr;
    }
}

Engine::~Engine() {
    // The world goes first, with this engine in force: components unsubscribe and stop their
    // routines and tweens on the systems they were made with, while those still exist.
    MakeCurrent();
    _world.reset();
    std::erase(Alive(), this);
    if (!Alive().empty()) {
        Alive().back()->MakeCurrent();
    } else {
        _current = nullptr;
        EventSystem::SetCurrent(_previousEventSystem);
        SetPhysics(nullptr);
        SetTweens(_previousTweens);
    }
    _eventSystem.reset();
    _physics.reset();
    _tweens.reset();
    _routines.reset();
}

void Engine::MakeCurrent() {
    _current = this;
    _world->MakeCurrent();
    _routines->MakeCurrent();
    SetTweens(_tweens.get());
    SetPhysics(_physics.get());
    EventSystem::SetCurrent(_eventSystem.get());
}

void Engine::Tick(float realDelta) {
    // A frame runs on this engine's world and systems, whichever engine was made last.
    MakeCurrent();
    const int steps = Time::stepsPerFrame();
    for (int i = 0; i < steps; ++i) Step(realDelta / static_cast<float>(steps));
    if (_render) _render();
}

void Engine::Step(float realDelta) {
    Time::BeginFrame(realDelta);
    const float gameDelta = Time::deltaTime();
    const float realDt = Time::unscaledDeltaTime();

    Input::BeginFrame();
    _eventSystem->Process();

    _physics->Step(gameDelta);

    _world->RunStarts();
    _world->RunUpdates();

    _tweens->Update(gameDelta, realDt);

    _routines->Tick(gameDelta, realDt);

    _world->RunLateUpdates();
    AudioSystem::Step(realDt, gameDelta);

    _routines->RunEndOfFrame();
    _world->RunEndOfFrame();

    // Last, so that destroys requested during the step wait until its other stages are done.
    _world->ProcessDestroys();
}

}  // namespace engine
