#pragma once
// TurretCard: the picture of a turret on the player's bench, as the battle and the placement see
// it. The turret makes its card from the template's card prefab, hands itself over, and destroys
// the card with itself; the inventory's card implements the rest of what a drag needs.
#include "battle/turret_holder.h"

class TurretSeat;

class TurretCard : public TurretHolder {
public:
    // The card made for the turret learns which turret it shows.
    virtual void AttachTurret(TurretController& turret) = 0;
    // Shows the turret's picture while it is off the board, hides it while it fights.
    virtual void SetItem() const = 0;
    // Leaves the bench slot it sits on, remembering it as the previous one.
    virtual void RemoveFromSlotIfPlaced() = 0;
    virtual bool IsBeingDragged() const = 0;
    virtual void StartDragging() = 0;
    // The player picked the turret up from a board seat that keeps it stored until the drop.
    virtual void HoldFromBoard(TurretSeat& seat) = 0;
};
