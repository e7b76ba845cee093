#pragma once
// CurrencySaveController: the stored balances of the three currencies (floats; gold defaults to
// 2, gem and energy to 0). SetCurrencyAmount is the one write that announces a new gold balance
// (GoldCurrencyUpdated); the wallet display and the battle controller write through it.
#include <string>

#include "core/event_manager.h"

class CurrencySaveController {
public:
    using CurrencyType = Game::CurrencyType;

    static constexpr const char* Gold = "GoldCurrency";
    static constexpr const char* Diamond = "DiamondCurrency";
    static constexpr const char* Energy = "EnergyCurrency";

    // Empty for a value outside the enumeration.
    static std::string GetKey(CurrencyType currencyType);
    // What a missing key reads as: 2 for gold, 0 for the others.
    static float DefaultAmount(CurrencyType currencyType);
    // 0 for a value outside the enumeration.
    static float GetCurrentAmount(CurrencyType currencyType);
    static void SetCurrencyAmount(CurrencyType currencyType, float amount);
    static bool HasCurrencyAmount(CurrencyType currencyType, int amount);
    // These two announce nothing. Nothing clamps a balance at 0.
    static void SpendCurrencyAmount(CurrencyType currencyType, int amount);
    static void AddCurrencyAmount(CurrencyType currencyType, int amount);
};
