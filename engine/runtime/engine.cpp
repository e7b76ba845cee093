/*
 * Builds the engine's systems, drives them through a frame and takes them down. The constructor
 * installs its tweens, physics and event system as the current ones before it creates the world,
 * so components can reach them from the start. Tick splits the real time into equal steps, each a
 * whole frame without rendering, then renders once.
 */
#include "engine/runtime/engine.h"

#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace engine {

Engine::Engine(const EngineOptions& options) {
    _current = this;
    Time::Reset();
    Input::Reset();
    Random::InitState(options.seed);
    _routines = std::make_unique<RoutineScheduler>();
    _tweens = std::make_unique<TweenEngine>();
    _previousTweens = SetTweens(_tweens.get());
    _physics = std::make_unique<PhysicsWorld>();
    SetPhysics(_physics.get());
    _previousEventSystem = EventSystem::Current();
    _eventSystem = std::make_unique<EventSystem>();
    EventSystem::SetCurrent(_eventSystem.get());
    _world = std::make_unique<World>();
}

Engine::~Engine() {
    // The world goes first: components unsubscribe and stop their routines while the systems
    // they talk to still exist.
    _world.reset();
    // The earlier system is put back before this one is freed, so the current pointer does not
    // dangle.
    EventSystem::SetCurrent(_previousEventSystem);
    _eventSystem.reset();
    SetPhysics(nullptr);
    _physics.reset();
    SetTweens(_previousTweens);
    _tweens.reset();
    _routines.reset();
    if (_current == this) _current = nullptr;
}

void Engine::Tick(float realDelta) {
    const int steps = Time::stepsPerFrame();
    // With 3 steps, 0.03 s becomes three frames of 0.01 s.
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
