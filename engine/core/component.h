#pragma once
// Component: a piece of behaviour on a GameObject. The world calls its lifecycle steps in this
// order: Awake (when created), OnEnable, Start (before its first frame), Update, LateUpdate,
// OnDisable, OnDestroy. Physics and UI deliver their calls (trigger contacts, pointer events) as
// calls on components too; see their headers.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/trigger_listener.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    ~Component() override;

    // Components of one size share slabs (see component_allocator.h); the destructor is virtual,
    // so delete hands back the size of the most derived type.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The object, or one above it, got a new parent or a new place among its siblings.
    virtual void OnParentChanged() {}

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and past Awake.
    bool isActiveAndEnabled() const { return _live; }
    bool HasStarted() const { return _started; }
    // This component as a hearer of trigger contacts, or null: known when it is added, so the
    // physics step need not ask every component of every object in a contact.
    TriggerListener* triggerListener() const { return _triggerListener; }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;

private:
    friend class GameObject;
    friend class World;

    // Where the component first joined the queue of Starts (0: never): a component disabled
    // before its Start leaves the queue and, enabled again, starts in its old place. First, so
    // that it sits in the object's tail padding.
    uint32_t _startSequence = 0;
    GameObject* _gameObject = nullptr;
    TriggerListener* _triggerListener = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;
    bool _startPending = false;
    // Set when the type overrides the step: runs every component of that type in one loop.
    void (*_updateRunner)(std::vector<Component*>&) = nullptr;
    void (*_lateUpdateRunner)(std::vector<Component*>&) = nullptr;
    int _updateBucket = -1;
    int _updateIndex = -1;
    int _lateUpdateBucket = -1;
    int _lateUpdateIndex = -1;
};

// Whether T overrides a step, found at compile time so that components without an Update cost
// nothing per frame.
template <typename T>
constexpr bool kOverridesUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <typename T>
constexpr bool kOverridesLateUpdate =
    !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;

// Components of one type update together, in the order they were enabled, with a direct call
// instead of a virtual one. Types update in the order they first appeared.
template <typename T>
void RunUpdatesOf(std::vector<Component*>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (Component* c = items[i]) static_cast<T*>(c)->T::Update();
    }
}
template <typename T>
void RunLateUpdatesOf(std::vector<Component*>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (Component* c = items[i]) static_cast<T*>(c)->T::LateUpdate();
    }
}

}  // namespace engine
