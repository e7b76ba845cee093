/*
 * Draws the wallet's gem balance into a label, once in Awake and again whenever the balance event
 * reports gems, until OnDestroy drops the subscription.
 */
#include "ui/menu/gem_panel.h"

#include "inventory/big_number_converter.h"

namespace UI {

void GemPanel::Awake() {
    UpdateGemText();
    if (Wallet* model = wallet.Get()) {
        model->OnBalanceChanged.Subscribe(this, &GemPanel::OnBalanceChanged);
        _subscribed = true;
    }
}

void GemPanel::OnDestroy() {
    if (!_subscribed) return;
    _subscribed = false;
    // Resolved afresh, since the wallet may be gone by now.
    if (Wallet* model = wallet.Get())
        model->OnBalanceChanged.Unsubscribe(this, &GemPanel::OnBalanceChanged);
}

// The balance passed in is ignored: the text is reread through gems(), so events and the first
// draw share one source.
void GemPanel::OnBalanceChanged(Game::CurrencyType type, float /*balance*/) const {
    if (type == Game::CurrencyType::Gem) UpdateGemText();
}

float GemPanel::gems() const {
    Wallet* model = wallet.Get();
    return model ? model->Balance(Game::CurrencyType::Gem) : 0.0f;
}

void GemPanel::UpdateGemText() const {
    if (engine::Text* label = gemText.Get())
        label->SetText(BigNumberConverter::ConvertBigNumber(gems(), 2, ""));
}

float GemBalance(const GemPanel* panel) { return panel ? panel->gems() : 0.0f; }

}  // namespace UI
