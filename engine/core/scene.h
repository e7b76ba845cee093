#pragma once
// Scene: a named set of game objects that is loaded and unloaded as a whole. The world keeps
// several loaded at once (the main scene and one level scene).
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class World;

class Scene {
public:
    Scene(std::string name, World& world);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    World& world() const { return *_world; }
    bool isLoaded() const { return !_unloading; }

    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    std::vector<GameObject*> GetRootGameObjects() const;
    // First object of this scene with the name, active or not.
    GameObject* Find(std::string_view name) const;
    size_t objectCount() const { return _objects.size(); }

private:
    friend class World;
    friend class GameObject;
    void Remove(GameObject& object);  // deletes it
    std::unique_ptr<GameObject> Take(GameObject& object);
    void Adopt(std::unique_ptr<GameObject> object);

    std::string _name;
    World* _world;
    bool _unloading = false;
    std::vector<std::unique_ptr<GameObject>> _objects;
};

}  // namespace engine
