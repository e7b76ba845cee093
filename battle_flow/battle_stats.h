#pragma once
// BattleStats: what the headless state dump and the balance tools report about the battle so
// far: kills and the gold they paid (counted from the world-position currency events a dying
// zombie raises).
#include "core/event_manager.h"
#include "engine/core/component.h"

class BattleStats : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void OnGameCurrencyEarned(Game::CurrencyType type, glm::vec3 position, int count, float amount);

    long kills() const { return _kills; }
    double goldEarned() const { return _goldEarned; }
    void Reset() {
        _kills = 0;
        _goldEarned = 0.0;
    }

private:
    long _kills = 0;
    double _goldEarned = 0.0;
    bool _subscribed = false;
};
