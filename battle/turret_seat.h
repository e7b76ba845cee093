#pragma once
// TurretSeat: where a turret stands while it fights: a board slot the player drags turrets to
// and from, or a battlefield anchor that scripts place turrets on directly. The turret keeps the
// seat it stands on and the one it stood on last; the placement moves it between seats through
// this interface. An anchor is placed on by scripts only, so the defaults say what it answers to
// the player's placement: it is never a drop target and gives no turret back.
#include "battle/turret_holder.h"

class TurretSeat : public TurretHolder {
public:
    // A seat that takes drops when unlocked; the player's placement sees it as locked otherwise.
    virtual bool IsSlotUnlocked() const { return false; }
    // The turret the player's placement sees on the seat.
    virtual TurretController* GetPlacedTurret() const { return nullptr; }
    // False, with no change, when the seat does not give this turret up.
    virtual bool RemovePlacedTurret(TurretController* turret) {
        (void)turret;
        return false;
    }
    // The turret leaves for the player's hand but stays stored on the seat until its drop is
    // done. False, with no change, when the seat cannot keep it so.
    virtual bool HoldPlacedTurret(TurretController* turret) {
        (void)turret;
        return false;
    }
    // The drop is done: the seat stores what it now holds.
    virtual void ReleaseHold(const TurretController* turret) { (void)turret; }
    // The turret goes back onto the seat it stood on (merging with an equal occupant); false when
    // the seat does not take it.
    virtual bool TakeTurretBack(TurretController& turret) {
        (void)turret;
        return false;
    }
};
