#pragma once
// UpgradeResultPanel: the full-screen card that names the upgrade a roulette landed on and shows
// its value before and after. Showing it raises that upgrade's level (through OnItemUpgraded, to
// which the levels listen); it closes on a touch once it has been up for half a second of real
// time, so a tap left over from the roll does not dismiss it.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/events/event.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "persistence/upgrade_data.h"
#include "persistence/upgrade_save_data.h"

namespace Casual::Scripts {

class UpgradeItem;

class UpgradeResultPanel : public engine::Component, public engine::IPointerDownHandler {
public:
    static constexpr float kExitDelay = 0.5f;  // real time
    static constexpr size_t kDescriptionLineLength = 30;

    // True when the card opens, false when it closes.
    engine::Event<bool> OnPanelStateChanged;
    engine::Event<UpgradeType> OnItemUpgraded;
    engine::Ref<Save::UpgradeSaveData> upgradeSaveData;
    engine::Ref<engine::Image> upgradeImage;
    engine::Ref<engine::Text> upgradeText;
    // The card the "Open" pop plays on.
    engine::Ref<engine::Transform> card;
    engine::Ref<engine::Text> upgradeDescription;
    engine::Ref<engine::Text> oldValueText;
    engine::Ref<engine::Text> newValueText;
    // "Tap to continue", shown once a touch closes the card.
    engine::Ref<engine::GameObject> continueHint;

    void OnDestroy() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;

    void Show(const UpgradeItem& lastItem);
    // Deactivates the card at once.
    void HideStatic();
    void PlayOpen();

    bool canExit() const { return _canExit; }
    bool IsShown() const { return gameObject().activeSelf(); }

private:
    bool _canExit = false;
    engine::Tween _exitTimer;
    engine::Tween _pop;
};

}  // namespace Casual::Scripts
