#pragma once
// ObjectPool: a pool of plain scene objects (the wallet's flying coins). Pre-fills when created;
// its resend variant returns the object without resetting it.
#include "battle/generic_pool.h"

class ObjectPool : public GenericPool<engine::Transform> {
public:
    void Awake() override { SetUp(); }
    void Start() override { SetUp(); }

    engine::GameObject* GetObject() {
        engine::Transform* t = GetObjectFromPool();
        return t ? &t->gameObject() : nullptr;
    }
    void SendToPool(engine::GameObject& object) {
        GenericPool::SendToPool(&object.transform(), false);
    }
    using GenericPool<engine::Transform>::SendToPool;

protected:
    bool ResendResets() const override { return false; }
};
