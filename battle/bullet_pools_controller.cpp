/*
 * Matches pools to gun rows by index, wraps each row's bullet template so that its copies receive
 * the battle context, then lets the pool fill.
 */
#include "battle/bullet_pools_controller.h"

#include "battle/battle_assets.h"
#include "battle/battle_context.h"
#include "engine/core/log.h"

void BulletPoolsController::Start() {
    const Game::GameSettings& settings = BattleContext::Settings(battleContext.Get());
    const size_t rows = settings.turretsData ? settings.turretsData->gunTurrets.size() : 0;
    if (pools.size() > rows) {
        engine::Log::Warning("BulletPoolsController: ", pools.size(), " bullet pools for ", rows,
                             " gun levels; the extra pools stay empty");
    }
    // With five pools and three rows only indices 0 to 2 are visited; without turret data rows is
    // 0 and the loop does nothing.
    for (size_t i = 0; i < pools.size() && i < rows; ++i) {
        BulletPool* pool = pools[i].Get();
        if (!pool) continue;
        if (auto prefab = BattleAssets::Bullet(settings.turretsData->gunTurrets[i].bulletPrefab)) {
            // Every bullet of the pool knows the battle it flies in.
            engine::Ref<BattleContext> context = battleContext;
            pool->poolObject = [prefab = std::move(prefab), context](engine::Transform* parent) {
                BulletController* bullet = prefab(parent);
                if (bullet) bullet->battleContext = context;
                return bullet;
            };
        }
        // Has to follow the assignment above: SetUp returns at once while poolObject is empty.
        pool->SetUp();
    }
}
