#pragma once
// BattleContext: the battle's shared objects that zombies, turrets and bullets reach without
// holding each other: the zombie and bullet pool holders, the particle holder, the floating-text
// pool and the camera brain. The battle controller fills it when it is created (the battlefield
// builder wires the battle controller); tests fill it directly.
#include "core/game_settings.h"
#include "engine/core/object.h"
#include "engine/render/camera_brain.h"

class ZombiePoolsController;
class BulletPoolsController;
class ParticlePoolsController;
class HitTextPool;
class GameEconomyManager;

struct BattleContext {
    engine::Ref<ZombiePoolsController> zombiePoolsController;
    engine::Ref<BulletPoolsController> bulletPoolsController;
    engine::Ref<ParticlePoolsController> particlePoolsController;
    engine::Ref<HitTextPool> hitTextPool;
    engine::Ref<engine::CameraBrain> brain;
    engine::Ref<GameEconomyManager> economy;

    static BattleContext& Current();
    // The tuning in force: GameManager's, or a new asset's defaults when there is no manager.
    static const Game::GameSettings& Settings();
};
