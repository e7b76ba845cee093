#pragma once
// Tutorial: the first battle's two hints, shown by a pointing hand of the tutorial's own: first at
// the turret button until a turret is bought, then a drag from a bench card to a free board slot
// until a turret lands on the board. Each step goes once it is done; the step reached is stored,
// so a finished tutorial never shows again, also after a restart. Nothing of it takes pointer
// events: it never blocks a tap, the automatic player's included.
#include <vector>

#include "core/game_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "inventory/inventory_slot.h"
#include "inventory/turret_slot.h"
#include "persistence/game_economy_manager.h"

namespace TutorialKeys {
inline constexpr const char* TutorialStep = "TutorialStep";
}  // namespace TutorialKeys

class Tutorial : public engine::Component {
public:
    enum class Step { BuyTurret = 0, DragToBoard = 1, Finished = 2 };

    static constexpr float kDragSeconds = 1.4f;

    engine::Ref<Game::GameManager> gameManager;
    engine::Ref<GameEconomyManager> economy;
    engine::Ref<engine::RectTransform> buyButton;
    std::vector<engine::Ref<InventorySlot>> benchSlots;
    std::vector<engine::Ref<TurretSlot>> boardSlots;
    // The stretched layer the hand moves on, the hand and the hint under it.
    engine::Ref<engine::RectTransform> layer;
    engine::Ref<engine::RectTransform> hand;
    engine::Ref<engine::Text> hint;

    void Awake() override;
    void Update() override;

    Step step() const { return _step; }
    // The hand is up now (a battle of level 1 with the tutorial not finished).
    bool IsShowing() const { return _showing; }

private:
    bool Applies() const;
    int BoardTurrets() const;
    void Advance(Step next);
    void Show(bool shown);
    // The hand's fingertip at a screen point; false when the layer cannot take it.
    bool PointAt(glm::vec2 screen);

    Step _step = Step::BuyTurret;
    bool _showing = false;
    int _boardTurretsAtStep = -1;
    float _clock = 0.0f;
};

const char* ToString(Tutorial::Step step);

struct GameplayPanel;

// The hand and its hint on a layer over the battle screen (`overlay`), pointed at the shop's
// turret button, the bench and the board of `gameplay`.
Tutorial& BuildTutorial(engine::Transform& overlay, const GameplayPanel& gameplay,
                        Game::GameManager* gameManager);
