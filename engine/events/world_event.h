#pragma once
// WorldEvent<Tag, Args...>: an event with one listener list per world, for a bus whose names are
// static (Game::EventManager). Subscribing, unsubscribing and raising act on the current world's
// list, so two worlds in one process never hear each other. With no world nothing listens: a
// raise reaches no one and an unsubscribe finds nothing; subscribing then is a wiring mistake and
// stops with a message, as the listener would never be heard. The tag tells apart two events of
// the same arguments.
#include <cstddef>
#include <utility>

#include "engine/core/assert.h"
#include "engine/core/world.h"
#include "engine/events/event.h"

namespace engine {

template <typename Tag, typename... Args>
class WorldEvent {
public:
    // Every overload of Event::Subscribe: (target, member), a free function, a function object.
    template <typename... Listener>
    decltype(auto) Subscribe(Listener&&... listener) {
        Slot* s = World::CurrentState<Slot>();
        GAME_ASSERT(s, "a bus listener subscribed with no world: no world's events would reach it");
        return s->event.Subscribe(std::forward<Listener>(listener)...);
    }
    template <typename... Listener>
    void Unsubscribe(Listener&&... listener) {
        if (Slot* s = World::CurrentState<Slot>()) {
            s->event.Unsubscribe(std::forward<Listener>(listener)...);
        }
    }
    void Raise(Args... args) const {
        if (Slot* s = World::CurrentState<Slot>()) s->event.Raise(args...);
    }
    void operator()(Args... args) const { Raise(args...); }
    size_t ListenerCount() const {
        return World::CurrentStateOrDefault<Slot>().event.ListenerCount();
    }
    bool IsEmpty() const { return ListenerCount() == 0; }

private:
    struct Slot {
        Event<Args...> event;
    };
};

}  // namespace engine
