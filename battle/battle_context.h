#pragma once
// BattleContext: the battle's shared objects that zombies, turrets and bullets reach without
// holding each other: the zombie and bullet pool holders, the particle holder, the floating-text
// pool, the camera brain, the economy and the state machine whose settings are in force. The
// battlefield builder puts one on the battle and hands it to every piece (pooled copies get it
// from their templates).
#include "battle/turret_upgrades.h"
#include "core/game_manager.h"
#include "core/game_settings.h"
#include "core/turrets_data.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/events/event.h"
#include "engine/render/camera_brain.h"

class ZombiePoolsController;
class BulletPoolsController;
class ParticlePoolsController;
class HitTextPool;
class GameEconomyManager;
class TurretController;

class BattleContext : public engine::Component {
public:
    engine::Ref<ZombiePoolsController> zombiePoolsController;
    engine::Ref<BulletPoolsController> bulletPoolsController;
    engine::Ref<ParticlePoolsController> particlePoolsController;
    engine::Ref<HitTextPool> hitTextPool;
    engine::Ref<engine::CameraBrain> brain;
    engine::Ref<GameEconomyManager> economy;
    engine::Ref<Game::GameManager> gameManager;
    // What bought, restored and merged turrets are made from (with their bench card once the
    // inventory is built).
    engine::Prefab<TurretController> turretPrefab;
    // A turret was made (bought, merged or restored) at this type and level of the table.
    engine::Event<TurretType, int> OnTurretMade;
    // Two turrets were merged into one of this type and level, shown at this screen point.
    engine::Event<TurretType, int, glm::vec2> OnTurretsMerged;
    // A bullet of the turret (its game object) hit an enemy, or its blade cut one, for this much
    // health.
    engine::Event<engine::ObjectId, float> OnDamageDealt;
    // A gun of this level fired, or a blade of this level cut an enemy (for the battle's sounds).
    engine::Event<TurretType, int> OnTurretAttack;
    // What the upgrade levels do to the turrets; refreshed at the start of every battle.
    TurretUpgrades upgrades;

    // The tuning in force: the state machine's, or a new asset's defaults without one (or without
    // a context at all).
    static const Game::GameSettings& Settings(const BattleContext* context);
    // The context's turret upgrades; none without a context.
    static TurretUpgrades Upgrades(const BattleContext* context) {
        return context ? context->upgrades : TurretUpgrades{};
    }
};

// A part of the context, or null when the component has no context.
template <typename T>
T* Reach(const engine::Ref<BattleContext>& context, engine::Ref<T> BattleContext::*part) {
    const BattleContext* c = context.Get();
    return c ? (c->*part).Get() : nullptr;
}
