#pragma once
// PoolBase: what every pool of the battle shares, whatever it holds: the designer's settings, the
// bookkeeping of copies made, idle and out, and returns scheduled for later. GenericPool<T> and its
// family build on it; the state dump and the tests read the counts through it.
#include <cstdint>

#include "battle/pool_member.h"
#include "battle/pool_type.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

class PoolWarmer;

class PoolBase : public engine::Component {
public:
    PoolType poolType = PoolType::Dynamic;
    int poolSize = 0;
    engine::Ref<engine::Transform> poolParent;
    // Makes the pre-fill a slice a frame when set; without one the pool pre-fills all at once
    // when it is set up.
    engine::Ref<PoolWarmer> warmer;

    // Every copy this pool ever made (idle or out).
    int Population() const { return _made; }
    int IdleCount() const { return _idle; }
    int OutCount() const { return _made - _idle - _lost; }
    // The largest number of copies out at the same time.
    int PeakOut() const { return _peakOut; }
    bool IsSetUp() const { return _setUp; }
    // Copies of the pre-fill not made yet (copies made on demand count as made).
    int WarmLeft() const {
        return _setUp && !_warmEnded && poolSize > _made ? poolSize - _made : 0;
    }
    // Makes up to `count` copies of the pre-fill; returns how many it made.
    virtual int Warm(int count) = 0;

    // Returns the copy with SendToPool(copy, reset) after `seconds`, unless that life of the copy
    // has ended before (returned by someone else, or taken again since).
    engine::Tween ReturnLater(PoolMember& member, float seconds, bool realTime, bool reset);

protected:
    friend class PoolMember;
    // The typed pool's SendToPool for one of its copies.
    virtual void ReturnMember(PoolMember& member, bool reset) = 0;

    // A copy just made; its member record numbers it with the count made before it.
    PoolMember& Enlist(engine::Component& pooled);
    void MarkTaken(PoolMember& member);
    void MarkIdle(PoolMember& member);
    void MarkLost() {
        ++_lost;
        --_idle;
    }  // an idle copy destroyed by someone else

    bool _setUp = false;
    bool _warmEnded = false;  // the template made nothing: the pre-fill stops short

private:
    int _made = 0;
    int _idle = 0;
    int _lost = 0;
    int _peakOut = 0;
};
