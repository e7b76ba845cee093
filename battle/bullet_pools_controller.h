#pragma once
// BulletPoolsController: the bullet pools by gun level. Before the first frame it hands each pool
// the bullet template of its gun row and then lets the pool pre-fill, so pre-filled copies are
// always of the right template whatever order the components start in.
#include <vector>
#include "battle/battle_context.h"

#include "battle/bullet_pool.h"
#include "engine/core/component.h"

class BulletPoolsController : public engine::Component {
public:
    // The battle's shared objects; set by the battlefield builder or the template that made it.
    engine::Ref<BattleContext> battleContext;
    std::vector<engine::Ref<BulletPool>> pools;

    void Start() override;

    // Null for a level without a pool.
    BulletPool* GetPool(int level) const {
        if (level < 0 || level >= static_cast<int>(pools.size())) return nullptr;
        return pools[static_cast<size_t>(level)].Get();
    }
};
