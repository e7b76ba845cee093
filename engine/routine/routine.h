#pragma once
// Routines: game logic that runs over several frames, written as C++20 coroutines.
//
//   engine::Routine Blink(Light& light) {
//       for (int i = 0; i < 3; ++i) {
//           light.SetOn(!light.on());
//           co_await engine::WaitForSeconds(0.5f);
//       }
//   }
//   engine::StartRoutine(*this, Blink(light));
//
// A routine belongs to a component: it stops for good when that component's object is
// deactivated or destroyed, or on request. It runs synchronously up to its first wait when
// started; after that the frame loop resumes it in the routine step (end-of-frame waits in the
// end-of-frame step). A wait that begins in a frame never ends in that same frame.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float remaining = 0.0f;
        long waitFrame = -1;
        std::function<bool()> until;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

private:
    Handle _handle;
};

// Awaitables. Each records what the routine waits for in its promise.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Keeps the running routines and resumes them. The frame loop owns one.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // The scheduler in force: the last one made, or the one made current since. Starting a
    // routine with none is a wiring mistake and stops with a message.
    static RoutineScheduler& Current();
    void MakeCurrent();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const { return _running.size(); }

    // Frame steps.
    void Tick(float gameDelta, float realDelta);
    void RunEndOfFrame();

private:
    struct Running {
        uint64_t id;
        Routine::Handle handle;
        Ref<Component> owner;
        Ref<GameObject> object;
        uint32_t deactivations;
        bool dead = false;
    };
    bool OwnerGone(const Running& r) const;
    void Resume(size_t index);
    void Sweep();

    std::vector<Running> _running;
    uint64_t _nextId = 0;
    bool _ticking = false;
};

// Starts a routine on the component, in the scheduler in force.
RoutineHandle StartRoutine(Component& owner, Routine routine);
void StopRoutine(RoutineHandle handle);
void StopAllRoutines(const Component& owner);

}  // namespace engine
