/*
 * Forwards a touch to the game manager, if one is still set.
 */
#include "ui/menu/tap_to_start.h"

#include "core/game_manager.h"

namespace UI {

void TapToStart::OnPointerDown(engine::PointerEventData&) {
    if (Game::GameManager* gm = gameManager.Get()) gm->CheckConnectionAndStartGameplay();
}

}  // namespace UI
