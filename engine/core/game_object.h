#pragma once
// GameObject: a named thing in a scene. It owns its components (the first is its Transform) and
// is active when it and every parent are active. Created through Scene or GameObject::Create;
// removed by Destroy, which takes effect at the end of the frame.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    // In the parent's scene, or in the world's active scene when there is no parent.
    static GameObject& Create(std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name);
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    Transform& transform() { return *_transform; }
    const Transform& transform() const { return *_transform; }
    Scene& scene() const { return *_scene; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    // Bumped every time the object stops being active in the hierarchy (or is destroyed);
    // routines started on its components use it to know they must stop.
    uint32_t deactivationCount() const { return _deactivationCount; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

private:
    friend class Scene;
    friend class World;
    friend class Transform;
    GameObject(std::string name, Scene& scene);

    using Runner = void (*)(std::vector<Component*>&);
    void AttachComponent(std::unique_ptr<Component> component, Runner update, Runner lateUpdate);
    // Recomputes activeInHierarchy below this object and runs the enable/disable steps.
    void RefreshActive();
    // Moves this object and its children to another scene (when parented across scenes).
    void MoveToScene(Scene& scene);

    std::string _name;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    uint32_t _deactivationCount = 0;
    Scene* _scene;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    size_t _sceneIndex = 0;
};

// Destroys an object (and its children) or a component at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
inline void Destroy(GameObject& object) { Destroy(&object); }

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Runner update = nullptr;
    Runner lateUpdate = nullptr;
    if constexpr (kOverridesUpdate<T>) update = &RunUpdatesOf<T>;
    if constexpr (kOverridesLateUpdate<T>) lateUpdate = &RunLateUpdatesOf<T>;
    if constexpr (std::is_base_of_v<TriggerListener, T>) ref._triggerListener = &ref;
    AttachComponent(std::move(component), update, lateUpdate);
    return ref;
}

// The component as a T, or null. A final type has no subclasses, so its own type record is the
// only match and is compared by address: a failed dynamic_cast compares the mangled names, a
// string compare per component, and the game is one executable in which every type has one
// type record.
template <typename T>
T* AsComponent(Component* c) {
    if constexpr (std::is_final_v<T>) {
        return &typeid(*c) == &typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        if (auto* t = AsComponent<T>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
        if (auto* t = AsComponent<T>(c.get())) out.push_back(t);
    }
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = _transform; t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (!includeInactive && !go.activeInHierarchy()) continue;
        if (T* found = go.GetComponent<T>()) return found;
    }
    return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& c : _components) {
        if (auto* t = AsComponent<T>(c.get())) out.push_back(t);
    }
    for (Transform* child : _transform->children()) {
        child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (Transform* child : _transform->children()) {
        if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
