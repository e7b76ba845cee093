#pragma once
// ZombiePoolsController: the zombie pools by level (pool i holds level-i zombies). The spawner
// draws from pools 0, 1 and 2; a zombie goes back to the pool of its own level.
#include <vector>

#include "battle/zombie_pool.h"
#include "engine/core/component.h"

class ZombiePoolsController : public engine::Component {
public:
    std::vector<engine::Ref<ZombiePool>> pools;

    // Null for a level without a pool.
    ZombiePool* GetPool(int level) const {
        if (level < 0 || level >= static_cast<int>(pools.size())) return nullptr;
        return pools[static_cast<size_t>(level)].Get();
    }
};
