/*
 * Runs coroutines that belong to components. Start runs a routine to its first wait and lists it
 * if it hasn't finished; awaiting stores the wait in the coroutine's promise, where Tick or
 * RunEndOfFrame reads it to decide when to resume. Stopped, finished and orphaned routines are
 * first marked dead, and Sweep later destroys their frames. The list owns those frames, so nothing
 * else may destroy them once Start has taken a routine.
 */
#include "engine/routine/routine.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {
// The scheduler that StartRoutine and the stop functions use: the newest made, unless MakeCurrent
// chose another. Null when none is alive.
RoutineScheduler* gCurrent = nullptr;
// The schedulers alive, oldest first: when the one in force goes, the newest left takes over.
std::vector<RoutineScheduler*>& Alive() {
    static std::vector<RoutineScheduler*> alive;
    return alive;
}
// Frame times summed in floats fall a hair short of the wait (3 × 0.1 < 0.3).
constexpr float kTimeEpsilon = 1e-5f;

void SetWait(Routine::Handle h, WaitKind kind, float seconds) {
    auto& p = h.promise();
    p.wait = kind;
    p.remaining = seconds;
    // Tick skips a wait begun in its own frame, so a delay isn't charged for time that passed
    // before it started. RunEndOfFrame ignores this stamp, so an end-of-frame wait can finish in
    // the frame it began.
    p.waitFrame = Time::frameCount();
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    // A throwing routine ends; the game goes on.
    try {
        // Rethrowing is how the exception's type is recovered for the handlers below.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("routine stopped by an exception: ", e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The frame held until now would leak otherwise, and clearing the source below keeps two
        // Routines from destroying the same frame.
        if (_handle) _handle.destroy();
        _handle = o._handle;
        o._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, WaitKind::GameSeconds, seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, WaitKind::RealSeconds, seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, WaitKind::NextFrame, 0.0f);
}
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, WaitKind::EndOfFrame, 0.0f);
}
void WaitUntil::await_suspend(Routine::Handle h) {
    SetWait(h, WaitKind::Until, 0.0f);
    // The promise takes over the condition, which must outlive this call because Tick evaluates it
    // on later frames.
    h.promise().until = std::move(condition);
}

RoutineScheduler::RoutineScheduler() {
    Alive().push_back(this);
    gCurrent = this;
    _running.reserve(64);
}

RoutineScheduler::~RoutineScheduler() {
    // Routines still waiting never finish; destroying a suspended frame runs the destructors of
    // its locals.
    for (auto& r : _running) r.handle.destroy();
    std::erase(Alive(), this);
    if (gCurrent == this) gCurrent = Alive().empty() ? nullptr : Alive().back();
}

void RoutineScheduler::MakeCurrent() { gCurrent = this; }

RoutineScheduler& RoutineScheduler::Current() {
    GAME_ASSERT(gCurrent,
                "a routine was started with no routine scheduler in force (an "
                "engine::Engine makes one; a test makes its own)");
    return *gCurrent;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    // From here this function owns the frame, so each early return has to destroy it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    // Starting on an inactive object does nothing, as a routine there would stop at once.
    if (!owner.gameObject().activeInHierarchy()) {
        h.destroy();
        return {};
    }
    // The deactivation count is taken before the first resume, so if that first stretch switches
    // the object off, OwnerGone sees the change.
    Running r{++_nextId, h, Ref<Component>(&owner), Ref<GameObject>(&owner.gameObject()),
              owner.gameObject().deactivationCount()};
    h.resume();  // runs up to its first wait
    // A routine that never waits is never listed, and its caller gets an empty handle.
    if (h.done()) {
        h.destroy();
        return {};
    }
    _running.push_back(r);
    return {r.id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& r : _running) {
        if (r.id == handle.id && !r.dead) r.dead = true;
    }
    // During a tick, the routine being stopped may be the one running this call, and erasing would
    // shift the indexes the loop uses. The tick sweeps when it ends.
    if (!_ticking) Sweep();
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& r : _running) {
        if (r.owner.Get() == &owner) r.dead = true;
    }
    if (!_ticking) Sweep();
}

// Turns false as soon as a routine is marked dead or loses its owner, even if its frame hasn't
// been swept yet.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(_running.begin(), _running.end(), [&](const Running& r) {
        return r.id == handle.id && !r.dead && !OwnerGone(r);
    });
}

bool RoutineScheduler::OwnerGone(const Running& r) const {
    const GameObject* go = r.object.Get();
    // Comparing counts catches an object switched off and back on between ticks, which a check of
    // its current active state would miss.
    return !r.owner || !go || go->IsDestroyRequested() ||
           go->deactivationCount() != r.deactivations;
}

void RoutineScheduler::Resume(size_t index) {
    // Copy the handle: the resumed routine may start others and move the list.
    Routine::Handle h = _running[index].handle;
    // Cleared before resuming because the routine's next await writes the new wait during
    // `resume()`.
    h.promise().wait = WaitKind::None;
    h.resume();
    // The index still holds: while ticking, nothing is erased and new routines go to the back.
    if (h.done()) _running[index].dead = true;
}

void RoutineScheduler::Tick(float gameDelta, float realDelta) {
    _ticking = true;
    const long frame = Time::frameCount();
    // Indexes: a resumed routine may start others, which land at the back and wait their turn.
    for (size_t i = 0; i < _running.size(); ++i) {
        Running& r = _running[i];
        if (r.dead) continue;
        if (OwnerGone(r)) {
            r.dead = true;
            continue;
        }
        auto& p = r.handle.promise();
        // Also passes over routines started earlier in this same tick, which the loop reaches
        // because it rereads the size.
        if (p.waitFrame == frame) continue;
        bool ready = false;
        switch (p.wait) {
            case WaitKind::GameSeconds:
                // Subtracts the whole frame: a 0.5 s wait with 0.25 s frames is ready on the
                // second tick after the one it began in.
                p.remaining -= gameDelta;
                ready = p.remaining <= kTimeEpsilon;
                break;
            case WaitKind::RealSeconds:
                p.remaining -= realDelta;
                ready = p.remaining <= kTimeEpsilon;
                break;
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Until:
                // Checked once per tick; an empty condition is never ready. The condition may
                // itself start routines and move the list, so `r` must not be used after this.
                ready = p.until && p.until();
                break;
            // End-of-frame waits are left to RunEndOfFrame, and a routine with no wait recorded
            // isn't resumed.
            case WaitKind::EndOfFrame:
            case WaitKind::None:
                break;
        }
        if (ready) Resume(i);
    }
    _ticking = false;
    Sweep();
}

void RoutineScheduler::RunEndOfFrame() {
    _ticking = true;
    for (size_t i = 0; i < _running.size(); ++i) {
        Running& r = _running[i];
        // A routine that waits for the end of frame again is already behind the index and runs on
        // the next call, but one started during this pass lands ahead and can still run in it.
        if (r.dead || r.handle.promise().wait != WaitKind::EndOfFrame) continue;
        if (OwnerGone(r)) {
            r.dead = true;
            continue;
        }
        Resume(i);
    }
    _ticking = false;
    Sweep();
}

void RoutineScheduler::Sweep() {
    std::erase_if(_running, [](Running& r) {
        if (!r.dead) return false;
        // Frames have to be destroyed here, since erasing the entry drops only the handle.
        r.handle.destroy();
        return true;
    });
}

RoutineHandle StartRoutine(Component& owner, Routine routine) {
    // Starting needs a scheduler in force and asserts without one, unlike the stop functions
    // below.
    return RoutineScheduler::Current().Start(owner, std::move(routine));
}
// With no scheduler nothing can be running: an object's clean-up in a world without routines
// asks these.
void StopRoutine(RoutineHandle handle) {
    if (gCurrent) gCurrent->Stop(handle);
}
void StopAllRoutines(const Component& owner) {
    if (gCurrent) gCurrent->StopAll(owner);
}

}  // namespace engine
