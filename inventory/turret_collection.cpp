/*
 * Filters the turret-made events down to new records, between Awake's subscription and OnDestroy.
 */
#include "inventory/turret_collection.h"

#include "persistence/player_pref_keys.h"

void TurretCollection::Awake() {
    if (BattleContext* context = battleContext.Get()) {
        context->OnTurretMade.Subscribe(this, &TurretCollection::OnTurretMade);
        _subscribed = true;
    }
}

void TurretCollection::OnDestroy() {
    if (!_subscribed) return;
    _subscribed = false;
    if (BattleContext* context = battleContext.Get())
        context->OnTurretMade.Unsubscribe(this, &TurretCollection::OnTurretMade);
}

int TurretCollection::TopLevel(TurretType type) const {
    const TurretsData* table = BattleContext::Settings(battleContext.Get()).turretsData;
    // Without a table the top level is -1, so OnTurretMade drops every level.
    return table ? table->GetMaxLevelOfType(type) : -1;
}

int TurretCollection::Reached(TurretType type) const {
    return PlayerPrefKeys::GetTurretReached(type, TopLevel(type));
}

void TurretCollection::OnTurretMade(TurretType type, int level) {
    // Levels outside the table are dropped first. With a top of 9 and a record of 3, level 2
    // changes nothing and level 5 is stored.
    if (level < 0 || level > TopLevel(type)) return;
    if (level > Reached(type)) PlayerPrefKeys::SetTurretReached(type, level);
}
