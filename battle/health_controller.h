#pragma once
// HealthController: hit points of a zombie (or anything that can be shot). Bullets and blades call
// GetDamage; the owner listens to OnGetDamage (hit, still alive) and OnDeath.
#include "engine/core/component.h"
#include "engine/events/event.h"

class HealthController : public engine::Component {
public:
    engine::Event<> OnHealthChanged;
    engine::Event<> OnGetDamage;
    engine::Event<> OnDeath;

    void Awake() override { _startHealth = _health; }

    // True when the owner is dead after the hit (or already was).
    bool GetDamage(float damage);
    void Death();
    void ResetHealth();
    void SetHealth(float amount);
    bool IsDead() const { return _health <= 0.0f || !_canGetDamage; }

    float health() const { return _health; }
    float startHealth() const { return _startHealth; }
    bool canGetDamage() const { return _canGetDamage; }

private:
    float _health = 0.0f;
    float _startHealth = 0.0f;
    bool _canGetDamage = true;
};
