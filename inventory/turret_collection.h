#pragma once
// TurretCollection: remembers, per turret type, the highest level the player has made (bought,
// merged or restored onto a slot), in the preference store. It listens to the battle context's
// OnTurretMade and writes only a new highest level; the menu's collection screen reads it.
#include "battle/battle_context.h"
#include "core/turrets_data.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class TurretCollection : public engine::Component {
public:
    engine::Ref<BattleContext> battleContext;

    void Awake() override;
    void OnDestroy() override;

    // -1 before the first turret of the type; never above the top row of the table in force.
    int Reached(TurretType type) const;
    bool IsReached(TurretType type, int level) const { return level <= Reached(type); }

    // Listener of OnTurretMade.
    void OnTurretMade(TurretType type, int level);

private:
    int TopLevel(TurretType type) const;

    bool _subscribed = false;
};
