#pragma once
// ZombiePool: the pool of one zombie level. A take brings the zombie to life (Initialize); a
// return ends its life first (Deinitialize).
#include "battle/generic_pool.h"
#include "battle/zombie_controller.h"

class ZombiePool : public GenericPool<ZombieController> {
public:
    using GenericPool<ZombieController>::GetObjectFromPool;

    ZombieController* GetObjectFromPool() override {
        ZombieController* zombie = GenericPool<ZombieController>::GetObjectFromPool();
        if (zombie) zombie->Initialize();
        return zombie;
    }
    ZombieController* GetObjectFromPool(const glm::vec3& position) override {
        ZombieController* zombie = GenericPool<ZombieController>::GetObjectFromPool(position);
        if (zombie) zombie->Initialize();
        return zombie;
    }
    void SendToPool(ZombieController* zombie, bool resetTransform) override {
        // A zombie already back (or not ours) is left alone: one return per life.
        if (!Member(zombie)) return;
        zombie->Deinitialize();
        GenericPool<ZombieController>::SendToPool(zombie, resetTransform);
    }
};
