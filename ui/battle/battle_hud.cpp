/*
 * Connects the pause and speed buttons to the battle clock and, on each Update, redraws the speed
 * label and the gold progress from the current state. A press only calls the clock; the label
 * follows by asking ChosenSpeed.
 */
#include "ui/battle/battle_hud.h"

#include <algorithm>
#include <cmath>

#include "persistence/currency_save_controller.h"
#include "services/extension_method.h"

void BattleHud::Awake() {
    if (engine::Button* b = pauseButton.Get()) {
        b->onClick.Subscribe(this, &BattleHud::OnPause);
        ExtensionMethod::PlayButtonClickSound(*b);
    }
    if (engine::Button* b = speedButton.Get()) {
        b->onClick.Subscribe(this, &BattleHud::OnSpeed);
        ExtensionMethod::PlayButtonClickSound(*b);
    }
}

void BattleHud::Update() {
    if (engine::Text* t = speedText.Get()) {
        const bool fast = battleClock && battleClock->ChosenSpeed() == BattleClock::kFastSpeed;
        t->SetText(fast ? "x2" : "x1");
    }
    const float progress = Progress();
    if (engine::RectTransform* fill = progressFill.Get()) {
        fill->transform().SetLocalScale(glm::vec3(progress, 1.0f, 1.0f));
    }
    if (engine::Text* t = progressText.Get()) {
        // Rounded down, so 99.9% shows as 99% rather than as a goal already reached.
        t->SetText(std::to_string(static_cast<int>(std::floor(progress * 100.0f))) + "%");
    }
}

float BattleHud::Progress() const {
    const float goal =
        static_cast<float>(BattleContext::Settings(battleContext.Get()).moneyRequiredForLevel2);
    // A goal of zero or less counts as reached, which also keeps the division below from dividing
    // by zero.
    if (goal <= 0.0f) return 1.0f;
    const float gold = CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold);
    return std::clamp(gold / goal, 0.0f, 1.0f);
}

void BattleHud::OnPause() const {
    if (BattleClock* clock = battleClock.Get()) clock->Pause();
}

void BattleHud::OnSpeed() const {
    if (BattleClock* clock = battleClock.Get()) clock->ToggleSpeed();
}
