/*
 * Keeps four name tables in one process-wide registry, which the static methods fill and search.
 * Whatever is looked up must have been registered before, and after the last Clear; otherwise the
 * caller gets an empty value.
 */
#include "battle/battle_assets.h"

namespace {

// std::less<> lets the maps be searched with a string_view without building a std::string.
struct Registry {
    std::map<std::string, engine::Prefab<Turret>, std::less<>> models;
    std::map<std::string, engine::Prefab<BulletController>, std::less<>> bullets;
    std::map<std::string, engine::Prefab<engine::ParticleSystem>, std::less<>> particles;
    std::map<std::string, engine::MaterialPtr, std::less<>> materials;
};

// Built on the first call, so registering works whatever the start-up order of other static
// objects.
Registry& Get() {
    static Registry registry;
    return registry;
}

template <typename Map>
typename Map::mapped_type Find(const Map& map, std::string_view name) {
    // Uses find rather than operator[], which would add an empty entry for each unknown name.
    auto it = map.find(name);
    return it != map.end() ? it->second : typename Map::mapped_type{};
}

}  // namespace

void BattleAssets::RegisterModel(const std::string& name, engine::Prefab<Turret> prefab) {
    // Registering a name again replaces the earlier prefab.
    Get().models[name] = std::move(prefab);
}
void BattleAssets::RegisterBullet(const std::string& name,
                                  engine::Prefab<BulletController> prefab) {
    Get().bullets[name] = std::move(prefab);
}
void BattleAssets::RegisterParticle(const std::string& name,
                                    engine::Prefab<engine::ParticleSystem> prefab) {
    Get().particles[name] = std::move(prefab);
}
void BattleAssets::RegisterMaterial(const std::string& name, engine::MaterialPtr material) {
    Get().materials[name] = std::move(material);
}

engine::Prefab<Turret> BattleAssets::Model(std::string_view name) {
    return Find(Get().models, name);
}
engine::Prefab<BulletController> BattleAssets::Bullet(std::string_view name) {
    return Find(Get().bullets, name);
}
engine::Prefab<engine::ParticleSystem> BattleAssets::Particle(std::string_view name) {
    return Find(Get().particles, name);
}
engine::MaterialPtr BattleAssets::Material(std::string_view name) {
    return Find(Get().materials, name);
}

void BattleAssets::Clear() { Get() = Registry{}; }
