#pragma once
// PoolWarmer: makes the pools' pre-fills a slice at a time, at most copiesPerFrame copies a frame
// over all its pools, in the order the pools were set up. The battlefield builds one beside its
// pools, so the pre-fills are made over the first frames of the scene (the intro, the loading
// screen and the menu come long before a battle) instead of all in one frame. A pool asked for a
// copy it has not made yet makes one at once, as an empty pool always did, and that copy counts
// towards its pre-fill.
#include <vector>

#include "engine/core/component.h"

class PoolBase;

class PoolWarmer : public engine::Component {
public:
    // The budget of one frame: copies made over all pools.
    int copiesPerFrame = 256;

    // Called by a pool being set up; its pre-fill is made after the ones enlisted before.
    void Enlist(PoolBase& pool);
    // Every enlisted pool has its pre-fill.
    bool IsDone() const;
    // Copies made by the last frame's slice.
    int LastSlice() const { return _lastSlice; }

    void Update() override;

private:
    std::vector<engine::Ref<PoolBase>> _pools;
    size_t _next = 0;  // pools before it are done
    int _lastSlice = 0;
};
