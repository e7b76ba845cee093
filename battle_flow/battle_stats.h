#pragma once
// BattleStats: what the headless state dump, the balance tools and the battle's statistics panel
// report: kills and the gold they paid (counted from the world-position currency events a dying
// zombie raises) since the game started, and for the battle in progress its kills, the gold per
// minute over the last minute and over the whole battle, and the damage each turret has done.
#include <cstdint>
#include <deque>
#include <map>

#include "battle/battle_context.h"
#include "core/event_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class BattleStats : public engine::Component {
public:
    static constexpr double kRecentWindow = 60.0;

    // Where the turrets' hits are announced; without it no damage is counted.
    engine::Ref<BattleContext> battleContext;

    void Awake() override;
    void OnDestroy() override;
    void OnGameCurrencyEarned(Game::CurrencyType type, glm::vec3 position, int count, float amount);
    void OnDamageDealt(engine::ObjectId turret, float damage);
    // A new battle: its counts start from zero at this game time.
    void OnGameplayStarted();

    long kills() const { return _kills; }
    double goldEarned() const { return _goldEarned; }
    void Reset() {
        _kills = 0;
        _goldEarned = 0.0;
    }

    long battleKills() const { return _battleKills; }
    double battleGold() const { return _battleGold; }
    // Gold per minute over the last minute of game time (over the battle while it is younger).
    double GoldPerMinuteRecent() const;
    double GoldPerMinuteBattle() const;
    double DamageBy(engine::ObjectId turret) const;

private:
    static uint64_t Key(engine::ObjectId id) {
        return (static_cast<uint64_t>(id.index) << 32U) | id.generation;
    }
    void Forget(double now);

    long _kills = 0;
    double _goldEarned = 0.0;
    bool _subscribed = false;
    long _battleKills = 0;
    double _battleGold = 0.0;
    double _battleStart = 0.0;
    // Game time and amount of every kill of the last minute, oldest first.
    std::deque<std::pair<double, double>> _recent;
    std::map<uint64_t, double> _damage;
};
