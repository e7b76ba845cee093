/*
 * Builds a mini game from a template, wires its events to this controller, announces it and
 * remembers it for DestroyMiniGame.
 */
#include "retention/mini_game_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Retention {

void MiniGameController::CreateMiniGame(int index) {
    // Also refuses an empty std::function, which would throw when called.
    if (index < 0 || static_cast<size_t>(index) >= miniGames.size() || !miniGames[index]) {
        engine::Log::Error("mini game ", index, " does not exist (", miniGames.size(),
                           " templates); none is made");
        return;
    }
    MiniGame& copy = miniGames[static_cast<size_t>(index)](transform());
    copy.OnMiniGameStarted.Subscribe(this, &MiniGameController::MiniGameStarted);
    copy.OnMiniGameCompleted.Subscribe(this, &MiniGameController::MiniGameCompleted);
    copy.OnMiniGameFailed.Subscribe(this, &MiniGameController::MiniGameFailed);
    // Raised before the copy is remembered, so listeners must use the argument: ActiveMiniGame()
    // does not return this copy yet.
    OnMiniGameCreated.Raise(copy);
    // Replaces the reference without destroying an earlier copy.
    _activeMiniGame = &copy;
}

void MiniGameController::DestroyMiniGame() {
    if (MiniGame* active = _activeMiniGame.Get()) engine::Destroy(active);
}

void MiniGameController::MiniGameStarted(MiniGame&) {}
void MiniGameController::MiniGameCompleted(MiniGame&) {}
void MiniGameController::MiniGameFailed(MiniGame&) {}

}  // namespace Retention
