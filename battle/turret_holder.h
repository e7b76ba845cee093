#pragma once
// TurretHolder: what holds a turret from outside the battle: a board slot, a bench card, or a
// battlefield anchor that scripts place turrets on directly. A component that holds a turret also
// derives from this; the turret tells it when it leaves for good, so the holder's saved state
// says empty.
class TurretController;

class TurretHolder {
public:
    virtual ~TurretHolder() = default;
    // The turret is being destroyed (merge, bench reset, battle end): forget it.
    virtual void RemoveTurret(TurretController& turret) = 0;
    // A card made for the turret learns which turret it shows.
    virtual void AttachTurret(TurretController& turret) { (void)turret; }
};
