/*
 * Owns a scene's game objects in an array and keeps each object's _sceneIndex equal to its
 * position there, so that Take can remove one without a search. Changes to the set also bump the
 * world's _namesStamp.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Scene::Scene(std::string name, World& world) : _name(std::move(name)), _world(&world) {}

Scene::~Scene() = default;

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), *this));
    GameObject& go = *object;
    go._sceneIndex = _objects.size();
    _objects.push_back(std::move(object));
    ++_world->_namesStamp;
    go.AddComponent<Transform>();
    // With keepWorld false the new object keeps its default local values and so sits at the
    // parent's origin; SetParent also asks it to move to the parent's scene.
    if (parent) go.transform().SetParent(parent, false);
    return go;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : _objects) {
        if (!o->transform().parent()) roots.push_back(o.get());
    }
    return roots;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& o : _objects) {
        if (o->name() == name) return o.get();
    }
    return nullptr;
}

// Fills the gap with the last object: taking B from [A, B, C, D] leaves [A, D, C], so order is not
// kept. Returns null if the object is not in this scene.
std::unique_ptr<GameObject> Scene::Take(GameObject& object) {
    const size_t i = object._sceneIndex;
    if (i >= _objects.size() || _objects[i].get() != &object) return nullptr;
    std::unique_ptr<GameObject> taken = std::move(_objects[i]);
    ++_world->_namesStamp;
    if (i + 1 != _objects.size()) {
        _objects[i] = std::move(_objects.back());
        _objects[i]->_sceneIndex = i;
    }
    _objects.pop_back();
    return taken;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->_scene = this;
    object->_sceneIndex = _objects.size();
    _objects.push_back(std::move(object));
    ++_world->_namesStamp;
}

// Dropping the returned pointer deletes the object, after the array is consistent again.
void Scene::Remove(GameObject& object) { Take(object); }

}  // namespace engine
