#pragma once
// GemPanel: the menu's gem balance, a view of the Wallet: its label follows OnBalanceChanged for
// gems and shows the model's balance; it owns none.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "persistence/wallet.h"

namespace UI {

class GemPanel : public engine::Component {
public:
    engine::Ref<Wallet> wallet;
    engine::Ref<engine::Text> gemText;

    void Awake() override;
    void OnDestroy() override;

    void UpdateGemText() const;
    // The balance shown: the model's, 0 without one.
    float gems() const;

private:
    void OnBalanceChanged(Game::CurrencyType type, float balance) const;

    bool _subscribed = false;
};

// The gem balance of the panel's wallet, for the state dump; 0 without a panel or wallet.
float GemBalance(const GemPanel* panel);

}  // namespace UI
