/*
 * Counts down while active and launches a burst at each expiry. SpawnZombies settles how many
 * zombies come, and SpawnZombie gives each its own random delay, leaving the choice of tier and
 * the take from the pool until that delay has passed.
 */
#include "battle/zombie_spawner.h"

#include <cmath>

#include "battle/battle_context.h"
#include "battle/zombie_pools_controller.h"
#include "core/event_manager.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "persistence/game_economy_manager.h"

void ZombieSpawner::Start() {
    // Read once here, unlike the spawn rates, which are looked up again for each burst or zombie.
    _spawnInterval = BattleContext::Settings(battleContext.Get()).zombieSpawnInterval;
    Game::EventManager::GameplayStarted.Subscribe(this, &ZombieSpawner::OnGameplayStarted);
    Game::EventManager::GameplayFinished.Subscribe(this, &ZombieSpawner::OnGameplayFinished);
    _subscribed = true;
}

void ZombieSpawner::OnDestroy() {
    if (!_subscribed) return;
    _subscribed = false;
    Game::EventManager::GameplayStarted.Unsubscribe(this, &ZombieSpawner::OnGameplayStarted);
    Game::EventManager::GameplayFinished.Unsubscribe(this, &ZombieSpawner::OnGameplayFinished);
}

void ZombieSpawner::Update() {
    if (!_isActive) return;
    _spawnTimer -= engine::Time::deltaTime();
    if (_spawnTimer <= 0.0f) {
        // Set anew rather than added to, so a long frame releases one burst and the overshoot is
        // dropped. The timer begins at 0, which puts the first burst in the first active Update.
        _spawnTimer = _spawnInterval;
        SpawnZombies();
    }
}

int ZombieSpawner::BurstSize(float rate, float r, float baseRate) {
    // The chance comes from the base rate, not the current one. With both at 2.3, r = 0.2 gives a
    // total of 3.3 and so 4 zombies, while r = 0.5 gives 2.3 and so 3.
    const float fraction = baseRate - std::floor(baseRate);
    const float total = rate + (r <= fraction ? 1.0f : 0.0f);
    int count = 0;
    while (count < kMaxBurst && static_cast<float>(count) < total) ++count;
    return count;
}

// With t1 = 0.6 and t2 = 0.3, r = 0.6 is tier 0, 0.7 is tier 1 and 0.95 is tier 2.
int ZombieSpawner::TierFor(float r, float t1, float t2) {
    if (r <= t1) return 0;
    if (r <= t1 + t2) return 1;
    return 2;
}

void ZombieSpawner::SpawnZombies() {
    const GameEconomyManager* economy = Reach(battleContext, &BattleContext::economy);
    const float rate =
        economy ? economy->GetRawValue(GameEconomyManager::ValueType::SpawnRate) : 0.0f;
    const float r = engine::Random::Value();
    const int count =
        BurstSize(rate, r, BattleContext::Settings(battleContext.Get()).zombieSpawnRateBase);
    ++_bursts;
    for (int i = 0; i < count; ++i) SpawnZombie();
}

void ZombieSpawner::SpawnZombie() {
    engine::Ref<ZombieSpawner> self(this);
    engine::tween::DelayedCall(engine::Random::Range(0.0f, kMaxSpawnDelay), [self] {
        ZombieSpawner* spawner = self.Get();
        if (!spawner) return;
        const Game::GameSettings& settings = BattleContext::Settings(spawner->battleContext.Get());
        const int level = TierFor(engine::Random::Value(), settings.T1ZombieSpawnRate,
                                  settings.T2ZombieSpawnRate);
        ZombiePoolsController* holder =
            Reach(spawner->battleContext, &BattleContext::zombiePoolsController);
        ZombiePool* pool = holder ? holder->GetPool(level) : nullptr;
        if (!pool) return;
        const glm::vec3 at =
            spawner->spawnPoint ? spawner->spawnPoint->position() : spawner->transform().position();
        // A pool that yields no zombie is not counted.
        if (pool->GetObjectFromPool(at)) ++spawner->_spawned;
    });
}
