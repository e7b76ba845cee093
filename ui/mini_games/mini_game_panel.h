#pragma once
// MiniGamePanel: the timing shot's round button on the main menu and its pop-up over the menu.
// The button counts down to the next play (real time, from the clock service, across restarts)
// and reads "Ready" with a badge when the shot may be played; a tap then opens the pop-up and
// has the mini-game controller make a fresh shot. The shot's start begins the wait; its grade
// pays gems through the wallet (the shot does that); the close button takes the shot down again
// (a shot closed mid-swing is a miss) so nothing of it stays behind.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "retention/mini_game.h"
#include "retention/mini_game_controller.h"
#include "retention/mini_game_data.h"
#include "ui/menu/main_menu.h"
#include "ui/mini_games/timing_shot.h"

namespace UI {

class MiniGamePanel : public engine::Component {
public:
    // Wired by the main scene: the tuning. Without it the button stays closed.
    const Retention::MiniGameData* data = nullptr;
    engine::Ref<MainMenu> mainMenu;

    engine::Ref<engine::Button> miniGameButton;
    engine::Ref<engine::Text> miniGameButtonText;
    engine::Ref<engine::GameObject> badge;
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<Retention::MiniGameController> controller;

    void Awake() override;
    void OnDestroy() override;

    // The button's handler: opens the pop-up with a fresh shot when one may be played.
    void Open();
    void Close();
    bool IsOpen() const;
    // The main-menu tick: the countdown, the badge and whether the button takes a tap.
    void Refresh() const;

    bool IsAvailable() const;
    // The shot on the pop-up now, if any.
    TimingShot* Shot() const { return _shot.Get(); }
    // The grade of the last shot that ended: 1 to 3, 0 for a miss; none before the first.
    std::optional<int> LastGrade() const { return _lastGrade; }
    std::string CountdownText() const;

    // Called by the shot's template: the copy the controller is making.
    void Attach(TimingShot& shot);

private:
    void ShotStarted(Retention::MiniGame& miniGame) const;
    void ShotEnded(Retention::MiniGame& miniGame);
    void Release();

    engine::Ref<TimingShot> _shot;
    std::optional<int> _lastGrade;
    bool _subscribed = false;
};

// The round button in the main menu's right column, under the wheel's, and the pop-up on the
// menu's overlay, closed until the button is tapped. Names for scripts: miniGameButton,
// miniGameTouch (on the shot), miniGameClose. The caller wires data.
MiniGamePanel& BuildMiniGame(engine::Transform& mainMenu, engine::Transform& overlay);

// The state dump's "miniGame": open and swinging, the last grade, when it is next available.
nlohmann::json MiniGameState(const MiniGamePanel* panel);

}  // namespace UI
