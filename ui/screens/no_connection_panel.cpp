/*
 * Ties the retry button to the game manager's connection check. Awake subscribes and OnDestroy
 * unsubscribes with the same object and method, so the button keeps no callback to a destroyed
 * panel.
 */
#include "ui/screens/no_connection_panel.h"

#include "core/game_manager.h"

namespace UI::Panels {

void NoConnectionPanel::Awake() {
    if (engine::Button* b = retryConnectionButton.Get()) {
        b->onClick.Subscribe(this, &NoConnectionPanel::RetryConnection);
    }
}

void NoConnectionPanel::OnDestroy() {
    if (engine::Button* b = retryConnectionButton.Get()) {
        b->onClick.Unsubscribe(this, &NoConnectionPanel::RetryConnection);
    }
}

void NoConnectionPanel::RetryConnection() {
    if (Game::GameManager* gm = gameManager.Get()) gm->CheckConnectionAndStartGameplay();
}

}  // namespace UI::Panels
