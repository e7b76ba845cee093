#pragma once
// TapToStart: a UI area that starts a battle when touched. It acts only where the state machine's
// start acts (the menu and the no-connection screen); elsewhere a touch changes nothing.
#include "core/game_manager.h"
#include "engine/core/component.h"
#include "engine/ui/event_interfaces.h"

namespace UI {

class TapToStart : public engine::Component, public engine::IPointerDownHandler {
public:
    // The state machine a touch asks to start; wired by the screens' builder.
    engine::Ref<Game::GameManager> gameManager;

    void OnPointerDown(engine::PointerEventData& eventData) override;
};

}  // namespace UI
