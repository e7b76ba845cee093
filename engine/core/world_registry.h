#pragma once
// The live components of one kind in one world (its cameras, lights, renderers, ...), kept in the
// world's state so that two worlds never see each other's. A component joins the registry of the
// world it is made in and leaves that same registry, whichever world is current then.
#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

template <typename T>
class WorldRegistry {
public:
    using List = std::vector<T*>;

    // The current world's list; empty with no world.
    static const List& Current() { return World::CurrentStateOrDefault<Items>().list; }
    // The list of the given world, to join or leave.
    static List& Of(World& world) { return world.State<Items>().list; }
    static List* OfCurrent() {
        Items* items = World::CurrentState<Items>();
        return items ? &items->list : nullptr;
    }

private:
    struct Items {
        List list;
    };
};

// A member that keeps its owner in the registry of the world current when it was made.
template <typename T>
class RegistryEntry {
public:
    explicit RegistryEntry(T* owner) : _owner(owner), _list(WorldRegistry<T>::OfCurrent()) {
        if (_list) _list->push_back(owner);
    }
    ~RegistryEntry() {
        if (_list) std::erase(*_list, _owner);
    }
    RegistryEntry(const RegistryEntry&) = delete;
    RegistryEntry& operator=(const RegistryEntry&) = delete;

private:
    T* _owner;
    typename WorldRegistry<T>::List* _list;
};

// The one component of a kind in each world, for the design's singletons (the state machine, the
// audio controller, the save manager): set by the component in its world, read from the current
// world, null in a world without one or once it is gone.
template <typename T>
class WorldInstance {
public:
    static T* Get() { return World::CurrentStateOrDefault<Slot>().instance.Get(); }
    static void Set(T& component) { SlotOf(component).instance = &component; }
    // Only the instance itself clears its place: a newer one stays.
    static void Clear(T& component) {
        Ref<T>& instance = SlotOf(component).instance;
        if (instance.Get() == &component) instance.Reset();
    }

private:
    struct Slot {
        Ref<T> instance;
    };
    static Slot& SlotOf(T& component) {
        return component.gameObject().scene().world().template State<Slot>();
    }
};

}  // namespace engine
