#pragma once
// GameManager: the one owner of the game state. Screens and the battle ask it for state changes;
// it stores the new state at once and announces it on the bus, directly or, for the pairs in
// fadeTransitionList, through a fade that the panel manager plays first. It also checks the
// network before a battle (retrying every 5 s of real time while there is none), picks the tuning
// asset in force and exposes the vibration and sound settings.
#include <functional>
#include <vector>

#include "core/event_manager.h"
#include "core/game_settings.h"
#include "core/gameplay_flow.h"
#include "core/panel_transition.h"
#include "engine/core/component.h"
#include "engine/core/world_registry.h"
#include "engine/tween/tween.h"

namespace Game {

class GameManager : public engine::Component {
public:
    using Callback = std::function<void()>;

    // The design's one global entry point, set while a GameManager lives. The game's own objects
    // get their state machine wired when the scene is built and do not read it.
    static GameManager* Instance() { return engine::WorldInstance<GameManager>::Get(); }

    engine::Ref<GameplayFlow> gameplayController;
    // The panel manager; ui/ reads its gameplay panel through it.
    engine::Ref<engine::Component> UIManager;
    std::vector<PanelTransition> fadeTransitionList;
    const GameSettings* gameSettingslv1 = nullptr;
    const GameSettings* gameSettingslv2 = nullptr;
    bool handActive = false;
    // Writing it directly announces nothing; the game changes it through ChangeCurrentGameState.
    GameState CurrentGameState = GameState::None;

    // The level-1 asset while the saved level is 1, the other one at every other level; chosen
    // at every read (which writes the level key with 1 if it is missing).
    const GameSettings& gameSettings() const;

    static bool IsVibrationEnabled();
    static void SetIsVibrationEnabled(bool enabled);
    static bool IsAudioEnabled();
    // Also sets the global audio pause (paused while sound is off).
    static void SetIsAudioEnabled(bool enabled);

    // Asking for the current state again does nothing and drops the callback.
    void ChangeCurrentGameState(GameState newGameState, Callback onCompleteCallBack = {});
    bool CheckIsFade(GameState oldGameState, GameState newGameState) const;
    void CheckConnectionAndStartGameplay();
    bool HasPendingConnectionRetry() const { return _connectionTween.IsActive(); }
    void StartGameplay();
    void OnGameplayFinished(bool success);
    void RetryGameplay();
    void ReturnMenu();
    void OpenMenu();
    void ShowLoading();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static constexpr float kConnectionRetrySeconds = 5.0f;

private:
    Callback NextLevelCallback();

    engine::Tween _connectionTween;
};

}  // namespace Game
