/*
 * Adds up kills, gold and damage from events, in totals that last until Reset and in battle totals
 * that OnGameplayStarted clears. Recent payments sit in a deque ordered by time, trimmed as new
 * ones arrive and filtered again on reading, because trimming pauses while no kill comes.
 */
#include "battle_flow/battle_stats.h"

#include <algorithm>

#include "engine/core/time.h"

void BattleStats::Awake() {
    Game::EventManager::GameCurrencyEarnedWorld.Subscribe(this, &BattleStats::OnGameCurrencyEarned);
    Game::EventManager::GameplayStarted.Subscribe(this, &BattleStats::OnGameplayStarted);
    // battleContext must be set before Awake runs; setting it later does not subscribe.
    if (battleContext) battleContext->OnDamageDealt.Subscribe(this, &BattleStats::OnDamageDealt);
    _subscribed = true;
}

void BattleStats::OnDestroy() {
    if (!_subscribed) return;
    _subscribed = false;
    Game::EventManager::GameCurrencyEarnedWorld.Unsubscribe(this,
                                                            &BattleStats::OnGameCurrencyEarned);
    Game::EventManager::GameplayStarted.Unsubscribe(this, &BattleStats::OnGameplayStarted);
    if (battleContext) battleContext->OnDamageDealt.Unsubscribe(this, &BattleStats::OnDamageDealt);
}

void BattleStats::OnGameCurrencyEarned(Game::CurrencyType type, glm::vec3 /*position*/,
                                       int /*count*/, float amount) {
    // Each gold event counts as one kill, even when its amount is 0.
    if (type != Game::CurrencyType::Gold) return;
    ++_kills;
    _goldEarned += amount;
    ++_battleKills;
    _battleGold += amount;
    const double now = engine::Time::time();
    _recent.emplace_back(now, amount);
    Forget(now);
}

void BattleStats::OnDamageDealt(engine::ObjectId turret, float damage) {
    if (damage > 0.0f) _damage[Key(turret)] += damage;
}

void BattleStats::OnGameplayStarted() {
    _battleKills = 0;
    _battleGold = 0.0;
    _battleStart = engine::Time::time();
    _recent.clear();
    _damage.clear();
}

double BattleStats::GoldPerMinuteRecent() const {
    const double now = engine::Time::time();
    // Early in a battle the span is its age: 50 gold after 30 s is 50 * 60 / 30 = 100 per minute.
    // From 60 s on the span stays 60.
    const double span = std::min(kRecentWindow, now - _battleStart);
    if (span <= 0.0) return 0.0;
    double gold = 0.0;
    for (const auto& [when, amount] : _recent) {
        // Same limit as in Forget: a payment exactly 60 s old no longer counts.
        if (when > now - kRecentWindow) gold += amount;
    }
    return gold * 60.0 / span;
}

double BattleStats::GoldPerMinuteBattle() const {
    const double span = engine::Time::time() - _battleStart;
    return span > 0.0 ? _battleGold * 60.0 / span : 0.0;
}

double BattleStats::DamageBy(engine::ObjectId turret) const {
    // Looks up without inserting, so asking about a turret that has done no damage adds no entry.
    const auto found = _damage.find(Key(turret));
    return found == _damage.end() ? 0.0 : found->second;
}

void BattleStats::Forget(double now) {
    while (!_recent.empty() && _recent.front().first <= now - kRecentWindow) _recent.pop_front();
}
