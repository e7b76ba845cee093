/*
 * Ties an object's components and active state to the world. Attaching fills in a component's
 * links before the world hears of it, and an active change walks down the Transform tree, calling
 * Refresh on the components of each object whose effective state flips. Destroy only queues the
 * request with the world.
 */
#include "engine/core/game_object.h"

#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string name, Scene& scene) : _name(std::move(name)), _scene(&scene) {}

GameObject::~GameObject() {
    // Components go in reverse order so that the Transform, the first, is the last to go.
    while (!_components.empty()) _components.pop_back();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : World::Current()->ActiveScene();
    return scene.CreateGameObject(std::move(name), parent);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, Runner update,
                                 Runner lateUpdate) {
    Component& c = *component;
    c._gameObject = this;
    c._updateRunner = update;
    c._lateUpdateRunner = lateUpdate;
    _components.push_back(std::move(component));
    // Only the first Transform attached is kept; the cast is skipped once one is set.
    if (!_transform) _transform = dynamic_cast<Transform*>(&c);
    _scene->world().OnComponentAdded(c);
}

void GameObject::SetName(std::string name) {
    if (name == _name) return;
    _name = std::move(name);
    ++_scene->world()._namesStamp;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    const Transform* parent = _transform->parent();
    const bool now = _activeSelf && (!parent || parent->gameObject()._activeInHierarchy);
    // Stops the walk here: children depend only on their own flag and this result. With a parent
    // switched on, a child whose _activeSelf is false stays false, and its subtree is left alone.
    if (now == _activeInHierarchy) return;
    // Stored before the recursion below, because each child reads its parent's _activeInHierarchy.
    _activeInHierarchy = now;
    if (!now) ++_deactivationCount;
    World& world = _scene->world();
    // Indexes, not iterators: a step may add components or children.
    for (size_t i = 0; i < _components.size(); ++i) world.Refresh(*_components[i]);
    for (size_t i = 0; i < _transform->children().size(); ++i) {
        _transform->children()[i]->gameObject().RefreshActive();
    }
}

void GameObject::MoveToScene(Scene& scene) {
    if (&scene == _scene) return;
    if (std::unique_ptr<GameObject> self = _scene->Take(*this)) scene.Adopt(std::move(self));
    // Children are visited even when Take gave back nothing for this object.
    for (Transform* child : _transform->children()) child->gameObject().MoveToScene(scene);
}

void Destroy(GameObject* object) {
    if (object) object->scene().world().QueueDestroy(*object);
}

void Destroy(Component* component) {
    if (component) component->gameObject().scene().world().QueueDestroy(*component);
}

}  // namespace engine
