#pragma once
// BattleClock: the battle's pause and its double speed. Paused, game time stands still (time
// scale 0) and the engine's audio pause is on; resumed, the audio pause follows the player's
// sound setting again. The double speed runs two whole engine steps per frame, each one frame
// long in game time, so spawn and fire timers see the same deltas as at normal speed; it is in
// force only while the state is Gameplay and is kept in the preferences. Real-time timers
// (countdowns, fades) never change. P and losing the window's focus pause a running battle.
// One on the main scene; the battle screen's buttons and the pause panel call it.
#include "core/game_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/events/event.h"

namespace BattleClockKeys {
inline constexpr const char* BattleSpeed = "BattleSpeed";
}  // namespace BattleClockKeys

class BattleClock : public engine::Component {
public:
    static constexpr int kNormalSpeed = 1;
    static constexpr int kFastSpeed = 2;

    engine::Ref<Game::GameManager> gameManager;
    // After every change of the pause or of the chosen speed.
    engine::Event<> OnChanged;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Both only while the state is Gameplay; elsewhere nothing changes.
    void Pause();
    void Resume();
    // Between 1 and 2, stored at once; takes effect while the state is Gameplay.
    void ToggleSpeed();

    bool IsPaused() const { return _paused; }
    int ChosenSpeed() const { return _speed; }
    // The time scale the clock asks for now: 0 paused, the chosen speed in a battle, else 1.
    float TimeScaleInForce() const;

private:
    bool InGameplay() const;
    void Apply();

    bool _paused = false;
    int _speed = kNormalSpeed;
    // What the clock last wrote to the engine's time; it writes only on a change, so a time
    // scale set by someone else outside a battle stays.
    float _appliedScale = 1.0f;
};
