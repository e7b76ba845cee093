/*
 * Looks up battle prefabs and materials by name in four maps held as state of the current world.
 * Registering goes through ToFill, which asserts that there is a world; lookups go through ToRead,
 * which makes do without one. The same name can thus give different assets, depending on which
 * world is current at the call.
 */
#include "battle/battle_assets.h"

#include "engine/core/assert.h"

namespace {

struct Registry {
    // The transparent std::less<> lets find take a string_view directly, with no temporary
    // std::string for each lookup.
    std::map<std::string, engine::Prefab<Turret>, std::less<>> models;
    std::map<std::string, engine::Prefab<BulletController>, std::less<>> bullets;
    std::map<std::string, engine::Prefab<engine::ParticleSystem>, std::less<>> particles;
    std::map<std::string, engine::MaterialPtr, std::less<>> materials;
};

// Each world's battlefield registers its own: two worlds may run on different tuning.
Registry& ToFill() {
    engine::World* w = engine::World::Current();
    GAME_ASSERT(w, "battle assets registered with no world to hold them");
    return w->State<Registry>();
}

// With no world nothing was registered.
const Registry& ToRead() {
    // Static because a reference to it is returned and has to outlive the call.
    static const Registry kNothing;
    engine::World* w = engine::World::Current();
    return w ? w->State<Registry>() : kNothing;
}

template <typename Map>
typename Map::mapped_type Find(const Map& map, std::string_view name) {
    auto it = map.find(name);
    // An unknown name is no error here: the caller gets a default-constructed value and has to
    // check for it.
    return it != map.end() ? it->second : typename Map::mapped_type{};
}

}  // namespace

void BattleAssets::RegisterModel(const std::string& name, engine::Prefab<Turret> prefab) {
    // Registering a name again replaces the earlier prefab.
    ToFill().models[name] = std::move(prefab);
}
void BattleAssets::RegisterBullet(const std::string& name,
                                  engine::Prefab<BulletController> prefab) {
    ToFill().bullets[name] = std::move(prefab);
}
void BattleAssets::RegisterParticle(const std::string& name,
                                    engine::Prefab<engine::ParticleSystem> prefab) {
    ToFill().particles[name] = std::move(prefab);
}
void BattleAssets::RegisterMaterial(const std::string& name, engine::MaterialPtr material) {
    ToFill().materials[name] = std::move(material);
}

engine::Prefab<Turret> BattleAssets::Model(std::string_view name) {
    return Find(ToRead().models, name);
}
engine::Prefab<BulletController> BattleAssets::Bullet(std::string_view name) {
    return Find(ToRead().bullets, name);
}
engine::Prefab<engine::ParticleSystem> BattleAssets::Particle(std::string_view name) {
    return Find(ToRead().particles, name);
}
engine::MaterialPtr BattleAssets::Material(std::string_view name) {
    return Find(ToRead().materials, name);
}

void BattleAssets::Clear() {
    // Assigning a fresh Registry empties all four maps together; other worlds keep theirs.
    if (engine::World* w = engine::World::Current()) w->State<Registry>() = Registry{};
}
