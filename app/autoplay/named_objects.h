#pragma once
// NamedObjects: the automatic player's objects by name. One walk over the loaded scenes indexes
// every name, and the index stands until the world's names change (World::namesStamp), so a
// think makes no name compares. It answers as World::Find does, and says whether the name is the
// object's alone (a shared name needs the walk that picks the best of them).
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace engine {
class GameObject;
class World;
}  // namespace engine

class NamedObjects {
public:
    struct Entry {
        engine::GameObject* object = nullptr;  // the one World::Find gives
        bool unique = false;                   // no other object of the loaded scenes has the name
    };

    // Nothing is found in no world.
    Entry Find(const engine::World* world, std::string_view name);
    // How often the index was built: once per change of the world's names.
    int rebuilds() const { return _rebuilds; }

private:
    void Rebuild(const engine::World& world);

    const engine::World* _world = nullptr;
    uint64_t _stamp = 0;
    int _rebuilds = 0;
    // The keys view the objects' own names: a rename or a freed object changes the stamp first.
    std::unordered_map<std::string_view, Entry> _entries;
};
