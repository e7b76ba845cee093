#pragma once
// FinishCover: the end screens' dark cover, laid over the battle the moment it ends, with the
// battle's controls and wallet hidden under it. The battle empties the bench and the wallet at
// once but announces its end a moment later; without the cover the player would see the next
// battle's gold and prices in that moment.
#include <vector>

#include "battle_flow/gameplay_controller.h"
#include "core/game_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"

namespace UI {

class FinishCover : public engine::Component {
public:
    engine::Ref<Game::GameManager> gameManager;
    engine::Ref<GameplayController> battle;
    engine::Ref<engine::GameObject> cover;
    // Drawn out (alpha 0) while the cover is up: the battle's controls and wallet.
    std::vector<engine::Ref<engine::CanvasGroup>> hiddenWhileCovering;

    void Awake() override;
    void LateUpdate() override;
    // The battle screen is hidden: whatever it hid comes back for the next battle.
    void OnDisable() override;

    bool IsCovering() const { return _covering; }

private:
    void Cover(bool shown);

    bool _battleRan = false;
    bool _covering = false;
};

// The cover as the last layer of the battle screen `battleScreen`, hiding `controls` (each given
// a canvas group of its own) while it is up.
FinishCover& BuildFinishCover(engine::Transform& battleScreen,
                              const std::vector<engine::Transform*>& controls,
                              Game::GameManager* gameManager, GameplayController* battle);

}  // namespace UI
