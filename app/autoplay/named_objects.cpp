/*
 * Answers name lookups from a map that Find rebuilds first when the world or its names stamp
 * differs from the last build.
 */
#include "app/autoplay/named_objects.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

NamedObjects::Entry NamedObjects::Find(const engine::World* world, std::string_view name) {
    if (!world) return {};
    if (world != _world || world->namesStamp() != _stamp) Rebuild(*world);
    const auto it = _entries.find(name);
    return it == _entries.end() ? Entry{} : it->second;
}

void NamedObjects::Rebuild(const engine::World& world) {
    _entries.clear();
    world.ForEachObject([this](engine::GameObject& object) {
        const auto [it, added] = _entries.try_emplace(object.name(), Entry{&object, true});
        // The first object met keeps the entry; later ones only mark the name as shared.
        if (!added) it->second.unique = false;
    });
    _world = &world;
    _stamp = world.namesStamp();
    ++_rebuilds;
}
