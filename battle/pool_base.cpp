/*
 * Counts a pool's copies as they are enlisted, taken and parked, and uses the life number that
 * each take raises to tell whether a delayed return still applies.
 */
#include "battle/pool_base.h"

#include "engine/core/game_object.h"

PoolBase* PoolMember::owner() const { return _owner.Get(); }

engine::Tween PoolBase::ReturnLater(PoolMember& member, float seconds, bool realTime, bool reset) {
    const uint32_t life = member.life();
    engine::Ref<PoolMember> ref(&member);
    // Small captures keep the callback inside std::function's own buffer.
    auto back = [ref, life, reset] {
        PoolMember* m = ref.Get();
        // A return set in life 3 that fires after a retake finds life 4 and leaves the copy out.
        if (!m || m->inPool() || m->life() != life) return;
        if (PoolBase* pool = m->owner()) pool->ReturnMember(*m, reset);
    };
    return engine::tween::DelayedCall(seconds, back, realTime).SetTarget(member.Id());
}

PoolMember& PoolBase::Enlist(engine::Component& pooled) {
    PoolMember* member = pooled.gameObject().GetComponent<PoolMember>();
    if (!member) member = &pooled.gameObject().AddComponent<PoolMember>();
    member->_owner = this;
    // Matches the copy's place in GenericPool's _copies, where ReturnMember looks it up.
    member->_index = static_cast<uint32_t>(_made);
    member->_inPool = false;
    ++_made;
    return *member;
}

void PoolBase::MarkTaken(PoolMember& member) {
    // A fresh copy was never counted idle.
    if (member._inPool) --_idle;
    member._inPool = false;
    ++member._life;
    if (OutCount() > _peakOut) _peakOut = OutCount();
}

void PoolBase::MarkIdle(PoolMember& member) {
    if (member._inPool) return;
    member._inPool = true;
    // Parking again without a take in between adds no return.
    if (member._life > member._returns) ++member._returns;
    ++_idle;
}
