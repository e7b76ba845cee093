#pragma once
// TurretHolder: what holds a turret from outside the battle: a board slot, a bench card, or a
// battlefield anchor that scripts place turrets on directly. The turret tells it when it leaves
// for good, so the holder's saved state says empty. The battle declares it and holds its holders
// through it; the inventory implements it.
#include "engine/core/component.h"

class TurretController;

class TurretHolder : public engine::Component {
public:
    // The turret is being destroyed (merge, bench reset, battle end): forget it.
    virtual void RemoveTurret(TurretController& turret) = 0;
};
