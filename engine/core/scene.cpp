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
    _objects.push_back(std::move(object));
    go.AddComponent<Transform>();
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

void Scene::Remove(GameObject& object) {
    auto it = std::find_if(_objects.begin(), _objects.end(),
                           [&](const auto& o) { return o.get() == &object; });
    if (it == _objects.end()) return;
    std::unique_ptr<GameObject> doomed = std::move(*it);
    *it = std::move(_objects.back());
    _objects.pop_back();
}

}  // namespace engine
