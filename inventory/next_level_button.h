#pragma once
// NextLevelButton: on the first level only, the button that finishes the battle as won once the
// gold reaches the settings' moneyRequiredForLevel2. It shows that price in plain digits, white
// and pressable when affordable, red with a lock picture otherwise; it spends no gold itself.
#include "battle/battle_context.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

class GameplayController;

namespace engine {
class Button;
class Text;
}  // namespace engine

class NextLevelButton : public engine::Component {
public:
    // The battle's shared objects; set by the battlefield builder or the template that made it.
    engine::Ref<BattleContext> battleContext;
    static constexpr float kFinishDelay = 0.4f;

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> costText;
    engine::Ref<engine::GameObject> lockImage;
    // The battle to finish; the game manager's battle controller when not wired.
    engine::Ref<GameplayController> gameplayController;

    void Start() override;
    void OnDestroy() override;

    void OnGoldCurrencyUpdated(float amount) const;
    bool HasEnoughMoneyForNextLevel() const;
    void SetButton() const;
    void OnClickedButton() const;

private:
    bool _subscribed = false;
};
