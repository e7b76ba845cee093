#pragma once
// PoolMember: added by a pool to every copy it makes. It remembers the owning pool, whether the
// copy sits idle in it, and which life the copy is in, so that a late return scheduled for an
// earlier life cannot put the copy back a second time.
#include <cstdint>

#include "engine/core/component.h"

class PoolBase;

class PoolMember final : public engine::Component {
public:
    bool inPool() const { return _inPool; }
    // Counts the takes; a delayed return compares it with the life it was scheduled in.
    uint32_t life() const { return _life; }
    // Times the copy came back; equals life() while it is idle, life() − 1 while it is out.
    uint32_t returns() const { return _returns; }
    PoolBase* owner() const;
    // The copy's number in its pool, in the order made; the typed pool keeps the copies by it.
    uint32_t index() const { return _index; }

private:
    friend class PoolBase;
    engine::Ref<PoolBase> _owner;
    uint32_t _index = 0;
    bool _inPool = false;
    uint32_t _life = 0;
    uint32_t _returns = 0;
};
