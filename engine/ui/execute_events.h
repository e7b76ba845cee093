#pragma once
// Sends a pointer event to the handlers on an object. Used by the EventSystem; game code may use
// it to forward an event (a list item passing a drag to its scroll area).
#include "engine/core/game_object.h"
#include "engine/ui/pointer_event_data.h"

namespace engine::ExecuteEvents {

template <typename Handler>
bool HasHandler(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
    }
    return false;
}

// The object itself or its nearest parent with a live handler; null when none.
template <typename Handler>
GameObject* GetEventHandler(GameObject* object) {
    for (GameObject* go = object; go;) {
        if (go->activeInHierarchy() && HasHandler<Handler>(*go)) return go;
        Transform* parent = go->transform().parent();
        go = parent ? &parent->gameObject() : nullptr;
    }
    return nullptr;
}

// Calls every live handler on the object; true when there was one.
template <typename Handler, typename Call>
bool Execute(GameObject* object, Call&& call) {
    if (!object || !object->activeInHierarchy()) return false;
    bool any = false;
    // Indexes: a handler may add components.
    for (size_t i = 0; i < object->components().size(); ++i) {
        Component* c = object->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(c)) {
            call(*h);
            any = true;
        }
    }
    return any;
}

// Sends to the nearest handler from the object up; returns the object that handled it.
template <typename Handler, typename Call>
GameObject* ExecuteHierarchy(GameObject* object, Call&& call) {
    GameObject* target = GetEventHandler<Handler>(object);
    if (target) Execute<Handler>(target, call);
    return target;
}

}  // namespace engine::ExecuteEvents
