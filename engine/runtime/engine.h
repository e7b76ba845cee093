#pragma once
// Engine: owns the world and the per-frame systems, and runs one frame in the fixed frame order.
// The headless runner and the window loop both call Tick; nothing in the game knows which one
// drives it.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween_engine.h"
#include "engine/ui/event_system.h"

namespace engine {

struct EngineOptions {
    uint64_t seed = 1;
};

class Engine {
public:
    explicit Engine(const EngineOptions& options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() { return _current; }
    // Puts this engine's world, routines, tweens, physics and event system in force (Tick does it
    // first), for a process that holds two engines and builds or reads one of them.
    void MakeCurrent();

    World& world() { return *_world; }
    RoutineScheduler& routines() { return *_routines; }
    TweenEngine& tweens() { return *_tweens; }
    PhysicsWorld& physics() { return *_physics; }
    EventSystem& eventSystem() { return *_eventSystem; }

    // One frame of `realDelta` seconds of real time (game time is scaled by Time::timeScale):
    //   1. input: the pointer samples fed by the backend become this frame's touches
    //   2. physics step, trigger callbacks
    //   3. Start of newly enabled components, then Update
    //   4. tweens and delayed calls, in game time and in real time
    //   5. routines (game-time, real-time, next-frame and condition waits)
    //   6. LateUpdate, then audio sources advance and the mixer follows them
    //   7. end-of-frame: routines waiting for it, then queued end-of-frame callbacks
    //   8. pending destroys
    //   9. render (the backend's hook, if any)
    // With Time::stepsPerFrame() above 1 the steps 0-8 run that many times on an equal share of
    // `realDelta`, and the render once at the end.
    void Tick(float realDelta);

    // Called at step 9 of every frame.
    void SetRenderHook(std::function<void()> hook) { _render = std::move(hook); }

private:
    void Step(float realDelta);

    static inline Engine* _current = nullptr;
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<TweenEngine> _tweens;
    TweenEngine* _previousTweens = nullptr;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<EventSystem> _eventSystem;
    EventSystem* _previousEventSystem = nullptr;
    std::unique_ptr<World> _world;
    std::function<void()> _render;
};

}  // namespace engine
