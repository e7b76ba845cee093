#pragma once
// BattleAssets: the templates and materials that the tuning tables name (a turret row names its
// model, bullet, muzzle flash and impact; a zombie row names its material). The battlefield
// registers its own; turrets, pools and zombies look them up by name when they make things. The
// names are the current world's.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"

class Turret;
class BulletController;

class BattleAssets {
public:
    static void RegisterModel(const std::string& name, engine::Prefab<Turret> prefab);
    static void RegisterBullet(const std::string& name, engine::Prefab<BulletController> prefab);
    static void RegisterParticle(const std::string& name,
                                 engine::Prefab<engine::ParticleSystem> prefab);
    static void RegisterMaterial(const std::string& name, engine::MaterialPtr material);

    // Empty (or null) for a name nobody registered.
    static engine::Prefab<Turret> Model(std::string_view name);
    static engine::Prefab<BulletController> Bullet(std::string_view name);
    static engine::Prefab<engine::ParticleSystem> Particle(std::string_view name);
    static engine::MaterialPtr Material(std::string_view name);

    static void Clear();
};
