#include "battle_flow/battle_stats.h"

void BattleStats::Awake() {
    Game::EventManager::GameCurrencyEarnedWorld.Subscribe(this, &BattleStats::OnGameCurrencyEarned);
    _subscribed = true;
}

void BattleStats::OnDestroy() {
    if (!_subscribed) return;
    _subscribed = false;
    Game::EventManager::GameCurrencyEarnedWorld.Unsubscribe(this,
                                                            &BattleStats::OnGameCurrencyEarned);
}

void BattleStats::OnGameCurrencyEarned(Game::CurrencyType type, glm::vec3 /*position*/,
                                       int /*count*/, float amount) {
    if (type != Game::CurrencyType::Gold) return;
    ++_kills;
    _goldEarned += amount;
}
