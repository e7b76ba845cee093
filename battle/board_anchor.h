#pragma once
// BoardAnchor: a place on the battlefield where a turret can stand: a board slot (layer
// "TurretSlot") or a bench slot (layer "InventorySlot"). The inventory's slot components are added
// to these objects later; until then scripts and tests put turrets on the anchors directly
// (PlaceTurret in app/scenes/battlefield.h).
#include "battle/turret_controller.h"
#include "battle/turret_seat.h"

class BoardAnchor : public TurretSeat {
public:
    int id = 0;
    bool isBoard = true;
    // Open from the first start; the others wait to be bought.
    bool startUnlocked = false;

    TurretController* turret() const { return _turret.Get(); }
    void Hold(TurretController* turret) { _turret = turret; }
    void RemoveTurret(TurretController& turret) override {
        if (_turret.Get() == &turret) _turret = nullptr;
    }

private:
    engine::Ref<TurretController> _turret;
};
