#pragma once
// HandController: a hand drawn over the whole UI that follows the player's finger, pressing while
// the finger is down, so recorded runs show where the touches go. It works only when the state
// machine's handActive is set (--show-hand); otherwise it stays invisible and still for the run.
#include "core/game_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace UI {

class HandController : public engine::Component {
public:
    engine::Ref<engine::Image> normalHand;
    engine::Ref<engine::Image> handDown;
    // The canvas in whose rectangle the hand moves.
    engine::Ref<engine::Canvas> parentCanvas;
    // Maps screen points into the canvas; none for an overlay canvas.
    engine::Ref<engine::Camera> _camera;
    // Whose handActive switches the hand on; wired by the builder.
    engine::Ref<Game::GameManager> gameManager;

    void Start() override;
    void Update() override;

    bool IsActive() const { return _isActive; }

private:
    bool _isActive = true;
};

// The hand on top of everything on `canvas` (its last child); the caller keeps it last.
HandController& BuildHand(engine::Canvas& canvas, Game::GameManager& gameManager);

}  // namespace UI
