#pragma once
// Wallet: the one owner of the player's balances (gold, gems, energy). Every change of a balance
// goes through it: a credit of either sign (a reset credits minus the balance, and nothing clamps
// a balance at zero), written to the currency store once per change and announced on
// OnBalanceChanged (for gold the store also raises GoldCurrencyUpdated). It is the bus's listener
// for earned and spent currency: earnings land on the tweening library's next update, spending
// lowers the balance at once. A scene without a wallet never loses gold on a purchase. Coin
// flights and labels are views that follow OnBalanceChanged; the main scene builds one wallet.
#include <array>

#include <glm/glm.hpp>

#include "core/event_manager.h"
#include "engine/core/component.h"
#include "engine/events/event.h"

class Wallet : public engine::Component {
public:
    using CurrencyType = Game::CurrencyType;

    // The new balance of a currency after a change.
    engine::Event<CurrencyType, float> OnBalanceChanged;

    void Awake() override;
    void OnDestroy() override;

    // The balance as the wallet keeps it: read from the store once, then only changed here.
    float Balance(CurrencyType type);
    // Credits at once; a negative amount lowers the balance. An unknown currency changes nothing.
    void Credit(CurrencyType type, float amount);
    // Credits on the tweening library's next update (where an earned reward lands).
    void CreditNextUpdate(CurrencyType type, float amount);

    // Bus listeners.
    void OnCurrencyEarned(CurrencyType type, glm::vec2 viewportPosition, int count, float amount);
    void OnCurrencyEarnedWorld(CurrencyType type, glm::vec3 position, int count, float amount);
    void OnCurrencySpent(CurrencyType type, float amount);

private:
    void LoadOnce();

    static constexpr size_t kCurrencyCount = 3;
    std::array<float, kCurrencyCount> _balances{};
    std::array<bool, kCurrencyCount> _overflowWarned{};
    bool _loaded = false;
    bool _subscribed = false;
};
