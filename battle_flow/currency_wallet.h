#pragma once
// CurrencyWallet: the gold wallet display as the battle controller uses it: change the wallet's
// own copy of the balance without coins, store it through the currency store (which announces
// the new gold balance) and refresh the label. The wallet display derives from this.
class CurrencyWallet {
public:
    virtual ~CurrencyWallet() = default;
    virtual void AddCurrencyNoAnim(float amount) = 0;
};
