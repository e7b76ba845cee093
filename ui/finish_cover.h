#pragma once
// FinishCover: the end screens' dark cover, laid over the battle's controls the moment a battle
// ends. The battle empties the bench and the wallet at once but announces its end a moment later;
// without the cover the player would see the next battle's gold and prices in that moment.
#include "battle_flow/gameplay_controller.h"
#include "core/game_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace UI {

class FinishCover : public engine::Component {
public:
    engine::Ref<Game::GameManager> gameManager;
    engine::Ref<GameplayController> battle;
    engine::Ref<engine::GameObject> cover;

    void Awake() override;
    void LateUpdate() override;

    bool IsCovering() const { return _covering; }

private:
    void Cover(bool shown);

    bool _battleRan = false;
    bool _covering = false;
};

// The cover over `parent` (the last layer drawn under the end screens).
FinishCover& BuildFinishCover(engine::Transform& parent, Game::GameManager* gameManager,
                              GameplayController* battle);

}  // namespace UI
