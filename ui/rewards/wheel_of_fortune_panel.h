#pragma once
// WheelOfFortunePanel: the wheel pop-up over the menu and its button on the main menu. The wheel
// face (the pin) turns several rounds from where it last stopped with an ease-in-out over the
// tuned duration, in real time so a pause never freezes it mid-prize, and the gift under the
// pointer is paid through the wallet with coins from the screen centre. A free spin comes back
// a tuned wait after the last spin; until then the button and the panel count down and a spin
// costs gems (its price on the spin button; refused when the wallet is short), and it restarts
// the wait like a free one. Each spin asks for the "free spin ready" reminder.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "persistence/wallet.h"
#include "retention/wheel_of_fortune_data.h"
#include "ui/menu/main_menu.h"

namespace UI {

class WheelOfFortunePanel : public engine::Component {
public:
    engine::Ref<MainMenu> mainMenu;
    engine::Ref<engine::Button> spinButton;
    engine::Ref<engine::Text> spinButtonText;
    engine::Ref<engine::Text> wheelButtonText;
    // On the spin button while no free spin is ready: the gem price.
    engine::Ref<engine::GameObject> rwIcon;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::GameObject> freeText;
    engine::Ref<engine::Button> quitButton;
    engine::Ref<engine::Button> wheelButton;
    // Shown on the main-menu button while the free spin is ready.
    engine::Ref<engine::GameObject> wheelButtonBadge;
    // The face that turns; the gifts are built on it at start.
    engine::Ref<engine::Transform> pin;
    engine::Ref<engine::Text> nextSpinTime;
    engine::Ref<engine::GameObject> nextSpinTimeParent;
    // Says why a paid spin was refused; hidden otherwise.
    engine::Ref<engine::Text> refusedText;
    // Wired by the main scene: the tuning and where gifts are paid and gems spent.
    const Retention::WheelOfFortuneData* data = nullptr;
    engine::Ref<Wallet> wallet;

    void Awake() override;
    void OnDestroy() override;

    void Open();
    void Close();
    // The spin button's handler: free when ready, otherwise for the gem price.
    void StartWheel();
    bool CheckFreeSpinReady() const;
    void UpdateRemainingTime();

    bool IsFreeSpinReady() const { return _isFreeSpinReady; }
    bool IsSpinning() const { return _spin.IsActive(); }
    float ResultAngle() const { return _resultAngle; }
    // The sector and gift of the last spin that stopped; none before the first.
    std::optional<int> LastSector() const { return _lastSector; }
    std::string CountdownText() const;

private:
    void SetGifts();
    void BuildSector(size_t index, float from, float to, engine::Transform& gifts);
    void DisableFreeSpin();
    void GiveReward();
    void UpdateTime();
    float PinAngle() const;

    float _resultAngle = 0.0f;
    bool _isFreeSpinReady = false;
    bool _subscribed = false;
    std::optional<int> _lastSector;
    engine::Tween _spin;
};

// The wheel's round button on the main menu (right edge, below the settings button) and its
// pop-up on the menu's overlay, hidden until the button is tapped. Names for scripts:
// wheelButton, spinButton, wheelClose. The caller wires data, wallet and mainMenu.
WheelOfFortunePanel& BuildWheelOfFortune(engine::Transform& mainMenu, engine::Transform& overlay);

// The state dump's "wheel": free ready, the countdown text, the last sector and its gift.
nlohmann::json WheelState(const WheelOfFortunePanel* panel);

}  // namespace UI
