#include "engine/runtime/engine.h"

#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace engine {

Engine::Engine(const EngineOptions& options) {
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
}

Engine::~Engine() {
    // The world goes first: components unsubscribe and stop their routines while the systems
    // they talk to still exist.
    _world.reset();
    // What was in force before comes back only where this engine's system is still in force:
    // with two engines, the other one's stay.
    if (EventSystem::Current() == _eventSystem.get()) EventSystem::SetCurrent(_previousEventSystem);
    _eventSystem.reset();
    if (PhysicsInForce() == _physics.get()) SetPhysics(nullptr);
    _physics.reset();
    if (TweensInForce() == _tweens.get()) SetTweens(_previousTweens);
    _tweens.reset();
    _routines.reset();
    if (_current == this) _current = nullptr;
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

    _world->ProcessDestroys();
}

}  // namespace engine
