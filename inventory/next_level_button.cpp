/*
 * Keeps the button in step with the gold balance by recomputing its whole look in SetButton, once
 * at start and again on each gold event. Affordability comes from one test,
 * HasEnoughMoneyForNextLevel, which both the look and the click handler use. A click that passes
 * it hands over to the battle controller, which ends the battle.
 */
#include "inventory/next_level_button.h"

#include <string>

#include "battle/battle_context.h"
#include "battle_flow/gameplay_controller.h"
#include "core/event_manager.h"
#include "core/game_manager.h"
#include "core/level_save_data.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "inventory/inventory_controller.h"
#include "persistence/currency_save_controller.h"

void NextLevelButton::Start() {
    SetButton();
    if (button) button->onClick.Subscribe(this, &NextLevelButton::OnClickedButton);
    Game::EventManager::GoldCurrencyUpdated.Subscribe(this,
                                                      &NextLevelButton::OnGoldCurrencyUpdated);
    _subscribed = true;
}

// The flag covers a component destroyed before Start ran, which has nothing to unsubscribe.
void NextLevelButton::OnDestroy() {
    if (!_subscribed) return;
    _subscribed = false;
    if (button) button->onClick.Unsubscribe(this, &NextLevelButton::OnClickedButton);
    Game::EventManager::GoldCurrencyUpdated.Unsubscribe(this,
                                                        &NextLevelButton::OnGoldCurrencyUpdated);
}

// The amount sent is ignored; the balance is read afresh from the save controller.
void NextLevelButton::OnGoldCurrencyUpdated(float /*amount*/) const { SetButton(); }

// A balance equal to the price is enough.
bool NextLevelButton::HasEnoughMoneyForNextLevel() const {
    const float gold = CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold);
    return gold >=
           static_cast<float>(BattleContext::Settings(battleContext.Get()).moneyRequiredForLevel2);
}

// Safe to repeat, as it derives everything from the current level, gold and settings. Each widget
// is optional and is skipped when not wired.
void NextLevelButton::SetButton() const {
    const bool enough = HasEnoughMoneyForNextLevel();
    if (button) {
        button->gameObject().SetActive(Save::LevelSaveData::GetLevel() == 1);
        button->interactable = enough;
    }
    if (lockImage) lockImage->SetActive(!enough);
    if (costText) {
        costText->SetText(
            "$" +
            std::to_string(BattleContext::Settings(battleContext.Get()).moneyRequiredForLevel2));
        costText->color = enough ? InventoryController::kAffordableColor
                                 : InventoryController::kUnaffordableColor;
    }
}

void NextLevelButton::OnClickedButton() const {
    // Tested again at the click, so the outcome does not depend on the interactable flag being up
    // to date.
    if (!HasEnoughMoneyForNextLevel()) return;
    GameplayController* battle = gameplayController.Get();
    if (!battle) {
        engine::Log::Warning("next-level button has no battle to finish");
        return;
    }
    battle->FinishGameplay(true, kFinishDelay);
}
