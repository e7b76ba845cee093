#include "persistence/wallet.h"

#include <cmath>

#include "core/game_settings.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "persistence/currency_save_controller.h"

namespace {

using Game::CurrencyType;

constexpr std::array<CurrencyType, 3> kCurrencies{CurrencyType::Gold, CurrencyType::Gem,
                                                  CurrencyType::Energy};

// -1 for a value outside the enumeration.
int IndexOf(CurrencyType type) {
    const int index = static_cast<int>(type);
    return index >= 0 && index < static_cast<int>(kCurrencies.size()) ? index : -1;
}

}  // namespace

void Wallet::Awake() {
    LoadOnce();
    Game::EventManager::GameCurrencyEarned.Subscribe(this, &Wallet::OnCurrencyEarned);
    Game::EventManager::GameCurrencyEarnedWorld.Subscribe(this, &Wallet::OnCurrencyEarnedWorld);
    Game::EventManager::GameCurrencySpent.Subscribe(this, &Wallet::OnCurrencySpent);
    _subscribed = true;
}

// A scene can be rebuilt in the same process (tests, a restart): a listener left on the bus
// would point at a freed wallet.
void Wallet::OnDestroy() {
    if (!_subscribed) return;
    Game::EventManager::GameCurrencyEarned.Unsubscribe(this, &Wallet::OnCurrencyEarned);
    Game::EventManager::GameCurrencyEarnedWorld.Unsubscribe(this, &Wallet::OnCurrencyEarnedWorld);
    Game::EventManager::GameCurrencySpent.Unsubscribe(this, &Wallet::OnCurrencySpent);
    _subscribed = false;
}

// Views built beside the wallet may ask for a balance in their own Awake, before the wallet's.
// The currency store's checked read turns a damaged balance into the currency's default.
void Wallet::LoadOnce() {
    if (_loaded) return;
    for (CurrencyType type : kCurrencies) {
        _balances[static_cast<size_t>(IndexOf(type))] =
            CurrencySaveController::GetCurrentAmount(type);
    }
    _loaded = true;
}

float Wallet::Balance(CurrencyType type) {
    LoadOnce();
    const int index = IndexOf(type);
    return index < 0 ? 0.0f : _balances[static_cast<size_t>(index)];
}

void Wallet::Credit(CurrencyType type, float amount) {
    LoadOnce();
    const int index = IndexOf(type);
    if (index < 0) return;
    float& balance = _balances[static_cast<size_t>(index)];
    // A balance stays finite and below the money ceiling (what the number format shows and the
    // stored balance may hold): a credit past it (a broken tuning value, an edited save) is
    // dropped, said once per currency and run, as it would come again at every kill.
    const float result = balance + amount;
    if (!std::isfinite(result) || !(std::fabs(result) < Game::kMoneyCeiling)) {
        if (!_overflowWarned[static_cast<size_t>(index)]) {
            _overflowWarned[static_cast<size_t>(index)] = true;
            engine::Log::Warning("wallet: a credit of ", amount, " to ", balance, " ",
                                 CurrencySaveController::GetKey(type),
                                 " would pass the largest balance; dropped, and so is every "
                                 "such credit of this run");
        }
        return;
    }
    balance += amount;
    CurrencySaveController::SetCurrencyAmount(type, balance);
    OnBalanceChanged.Raise(type, balance);
}

void Wallet::CreditNextUpdate(CurrencyType type, float amount) {
    engine::Ref<Wallet> self = this;
    engine::tween::DelayedCall(0.0f, [self, type, amount] {
        if (self) self->Credit(type, amount);
    });
}

void Wallet::OnCurrencyEarned(CurrencyType type, glm::vec2 /*viewportPosition*/, int /*count*/,
                              float amount) {
    CreditNextUpdate(type, amount);
}

void Wallet::OnCurrencyEarnedWorld(CurrencyType type, glm::vec3 /*position*/, int /*count*/,
                                   float amount) {
    CreditNextUpdate(type, amount);
}

void Wallet::OnCurrencySpent(CurrencyType type, float amount) { Credit(type, -amount); }
