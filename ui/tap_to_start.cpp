/*
 * Hands a pointer press to the game manager, or ignores it when there is none.
 */
#include "ui/tap_to_start.h"

#include "core/game_manager.h"

namespace UI {

void TapToStart::OnPointerDown(engine::PointerEventData&) {
    if (Game::GameManager* gm = Game::GameManager::Instance())
        gm->CheckConnectionAndStartGameplay();
}

}  // namespace UI
