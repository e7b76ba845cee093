#include "battle/pool_warmer.h"

#include "battle/pool_base.h"

void PoolWarmer::Enlist(PoolBase& pool) { _pools.emplace_back(&pool); }

bool PoolWarmer::IsDone() const {
    for (size_t i = _next; i < _pools.size(); ++i) {
        const PoolBase* pool = _pools[i].Get();
        if (pool && pool->WarmLeft() > 0) return false;
    }
    return true;
}

void PoolWarmer::Update() {
    // At least one copy a frame, so that a budget set to nothing still ends.
    int budget = copiesPerFrame > 0 ? copiesPerFrame : 1;
    _lastSlice = 0;
    while (budget > 0 && _next < _pools.size()) {
        PoolBase* pool = _pools[_next].Get();
        const int made = pool ? pool->Warm(budget) : 0;
        _lastSlice += made;
        budget -= made;
        // A pool that made nothing cannot make more (its template failed): it is done too.
        if (!pool || made == 0 || pool->WarmLeft() == 0) ++_next;
    }
}
