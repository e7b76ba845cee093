/*
 * Keeps a hit-point count and raises its events: an accepted hit reports the change first, then
 * either death or a survived hit.
 */
#include "battle/health_controller.h"

bool HealthController::GetDamage(float damage) {
    if (!_canGetDamage) return true;
    _health -= damage;
    OnHealthChanged.Raise();
    if (_health <= 0.0f) {
        Death();
        return true;
    }
    OnGetDamage.Raise();
    return false;
}

void HealthController::Death() {
    OnDeath.Raise();
    _canGetDamage = false;
}

void HealthController::ResetHealth() {
    _health = _startHealth;
    OnHealthChanged.Raise();
    _canGetDamage = true;
}

// Also sets the amount ResetHealth restores; raises no event.
void HealthController::SetHealth(float amount) {
    _health = amount;
    _startHealth = amount;
    _canGetDamage = true;
}
