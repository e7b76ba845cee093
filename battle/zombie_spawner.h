#pragma once
// ZombieSpawner: while a battle runs, releases a burst of zombies at the spawn point every
// zombieSpawnInterval seconds. The burst size follows the economy's spawn rate (plus a chance of
// one more), each zombie comes out after its own short random delay, and its tier is drawn from
// T1ZombieSpawnRate and T2ZombieSpawnRate.
#include "battle/battle_context.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

class ZombieSpawner : public engine::Component {
public:
    // The battle's shared objects; set by the battlefield builder or the template that made it.
    engine::Ref<BattleContext> battleContext;
    // A designer's table could ask for absurd bursts; no burst makes more than this.
    static constexpr int kMaxBurst = 1000;
    static constexpr float kMaxSpawnDelay = 0.5f;

    engine::Ref<engine::Transform> spawnPoint;

    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void SpawnZombies();
    void SpawnZombie();

    void OnGameplayStarted() { _isActive = true; }
    void OnGameplayFinished(bool /*success*/) { _isActive = false; }

    // Zombies in a burst: the smallest whole number not below rate + bonus (none when that is not
    // above 0), where the bonus is 1 when r ≤ the fractional part of the base rate.
    static int BurstSize(float rate, float r, float baseRate);
    // Tier of a zombie for the random number r: 0 up to t1, 1 up to t1 + t2, else 2.
    static int TierFor(float r, float t1, float t2);

    bool isActive() const { return _isActive; }
    float spawnTimer() const { return _spawnTimer; }
    float spawnInterval() const { return _spawnInterval; }
    // Bursts released and zombies taken so far (the state dump reports them).
    long bursts() const { return _bursts; }
    long spawned() const { return _spawned; }

private:
    bool _isActive = false;
    bool _subscribed = false;
    float _spawnTimer = 0.0f;
    float _spawnInterval = 1.0f;
    long _bursts = 0;
    long _spawned = 0;
};
