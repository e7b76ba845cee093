/*
 * Keeps the current game state and announces its changes, with or without a fade.
 * ChangeCurrentGameState stores the state first, then raises GameStateChanged at once or hands the
 * fade a callback that raises it later. Awake must run before Start, because it resets the state
 * to None and Start then moves on to Intro. A battle is started or retried on the gameplay
 * controller before the state changes, while the next level is prepared by a completion callback
 * after the change is announced.
 */
#include "core/game_manager.h"

#include <algorithm>
#include <memory>

#include "core/level_save_data.h"
#include "core/preference_flag.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/assert.h"
#include "engine/core/time.h"
#include "engine/platform/analytics.h"
#include "engine/platform/reachability.h"

namespace Game {

const GameSettings& GameManager::gameSettings() const {
    // Only level 1 picks the first asset; level 0, which the save may also hold, gets the second.
    const GameSettings* settings =
        Save::LevelSaveData::GetLevel() == 1 ? gameSettingslv1 : gameSettingslv2;
    GAME_ASSERT(settings != nullptr, "GameManager has no tuning asset for the saved level");
    return *settings;
}

bool GameManager::IsVibrationEnabled() { return ReadFlag(CoreKeys::IsVibrationEnabled, true); }

void GameManager::SetIsVibrationEnabled(bool enabled) {
    // A missing key already reads as true, so enabling vibration on a fresh store writes nothing.
    if (enabled == IsVibrationEnabled()) {
        return;
    }
    WriteFlag(CoreKeys::IsVibrationEnabled, enabled);
}

bool GameManager::IsAudioEnabled() { return ReadFlag(CoreKeys::IsAudioEnabled, true); }

void GameManager::SetIsAudioEnabled(bool enabled) {
    if (enabled == IsAudioEnabled()) {
        return;
    }
    WriteFlag(CoreKeys::IsAudioEnabled, enabled);
    engine::AudioListener::SetPause(!IsAudioEnabled());
}

void GameManager::Awake() {
    engine::WorldInstance<GameManager>::Set(*this);
    engine::Time::SetTargetFrameRate(60);
    CurrentGameState = GameState::None;
    engine::AudioListener::SetPause(!IsAudioEnabled());
}

void GameManager::Start() {
    EventManager::GameplayFinished.Subscribe(this, &GameManager::OnGameplayFinished);
    ChangeCurrentGameState(GameState::Intro);
    engine::AnalyticsService().Initialize();
}

void GameManager::OnDestroy() {
    // The bus outlives the scene; a destroyed manager must not be called again.
    EventManager::GameplayFinished.Unsubscribe(this, &GameManager::OnGameplayFinished);
    _connectionTween.Kill();
    engine::WorldInstance<GameManager>::Clear(*this);
}

void GameManager::ChangeCurrentGameState(GameState newGameState, Callback onCompleteCallBack) {
    const GameState old = CurrentGameState;
    if (newGameState == old) {
        return;
    }
    // Stored before any listener runs, so a listener that asks for this same state again returns
    // early instead of looping.
    CurrentGameState = newGameState;

    if (CheckIsFade(old, newGameState)) {
        // The panel manager calls this once the screen is covered. It announces the state in
        // force at that moment, and only the first call counts.
        engine::Ref<GameManager> self(this);
        // Copies of a std::function copy its captures, so the flag is shared; a plain bool would
        // let each copy fire once.
        auto called = std::make_shared<bool>(false);
        auto onCovered = [self, old, called, onComplete = std::move(onCompleteCallBack)]() {
            if (*called) {
                return;
            }
            *called = true;
            // If Menu to Gameplay is fading and the state moves to NoConnection before the screen
            // is covered, this announces Menu to NoConnection.
            GameState current = self ? self->CurrentGameState : old;
            EventManager::OnGameStateChanged(old, current);
            if (onComplete) {
                onComplete();
            }
        };
        EventManager::OnGameStateFaded(newGameState, std::move(onCovered));
        return;
    }

    EventManager::OnGameStateChanged(old, CurrentGameState);
    if (onCompleteCallBack) {
        onCompleteCallBack();
    }
}

// The order of a pair counts: Menu to Gameplay in the list says nothing about Gameplay to Menu.
bool GameManager::CheckIsFade(GameState oldGameState, GameState newGameState) const {
    return std::ranges::any_of(fadeTransitionList, [&](const PanelTransition& t) {
        return t.oldState == oldGameState && t.newState == newGameState;
    });
}

void GameManager::CheckConnectionAndStartGameplay() {
    _connectionTween.Kill();

    if (engine::ReachabilityService().Current() != engine::NetworkReachability::NotReachable) {
        // A restored network leads back to Menu and not into battle; a further call from Menu
        // starts it.
        if (CurrentGameState == GameState::NoConnection) {
            ChangeCurrentGameState(GameState::Menu);
        } else if (CurrentGameState == GameState::Menu) {
            if (gameplayController) {
                gameplayController->StartGameplay();
            }
            ChangeCurrentGameState(GameState::Gameplay);
        }
        return;
    }

    _connectionTween = engine::tween::DelayedCall(
        kConnectionRetrySeconds, [this] { CheckConnectionAndStartGameplay(); }, true);
    // Dropped with this component, so the call never reaches a destroyed manager.
    _connectionTween.SetTarget(Id());
    // After a further failed try the state is already NoConnection, so nothing is announced and
    // only the timer is new.
    ChangeCurrentGameState(GameState::NoConnection);
}

void GameManager::StartGameplay() {
    if (gameplayController) {
        gameplayController->StartGameplay();
    }
    ChangeCurrentGameState(GameState::Gameplay);
}

void GameManager::OnGameplayFinished(bool success) {
    ChangeCurrentGameState(success ? GameState::FinishSuccess : GameState::FinishFail);
}

// When the state is already Menu the callback is dropped, so NextLevel does not run.
void GameManager::RetryGameplay() {
    if (gameplayController) {
        gameplayController->RetryGameplay();
    }
    ChangeCurrentGameState(GameState::Menu, NextLevelCallback());
}

void GameManager::ReturnMenu() { ChangeCurrentGameState(GameState::Menu, NextLevelCallback()); }

void GameManager::OpenMenu() { ReturnMenu(); }

void GameManager::ShowLoading() { ChangeCurrentGameState(GameState::Loading); }

GameManager::Callback GameManager::NextLevelCallback() {
    // A fade may outlive the manager; the callback then does nothing.
    return [self = engine::Ref<GameManager>(this)] {
        if (self && self->gameplayController) {
            self->gameplayController->NextLevel();
        }
    };
}

}  // namespace Game
