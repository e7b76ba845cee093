#pragma once
// Tutorial: the lessons a new player needs, each shown once by a pointing hand of the tutorial's
// own. In the first battle: buy a turret, drag it onto the board, merge two equal turrets, buy a
// board slot, buy an upgrade; on the first menu after the first win: the daily rewards. A lesson
// waits (hand hidden) while the player cannot act on it yet, and goes once done; the lesson
// reached is stored, so a finished one never shows again, also after a restart. The hand points
// from beside its target, never over its price or caption, and nothing of it takes pointer
// events: it never blocks a tap, the automatic player's included.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "battle/battle_context.h"
#include "core/game_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "inventory/inventory_slot.h"
#include "inventory/turret_slot.h"
#include "persistence/game_economy_manager.h"
#include "ui/widgets/popup_panel.h"
#include "ui/widgets/ui_panel.h"

namespace TutorialKeys {
inline constexpr const char* TutorialStep = "TutorialStep";
}  // namespace TutorialKeys

class Tutorial : public engine::Component {
public:
    // Stored values: 2 is "all done" also for saves from before the later lessons existed, so
    // the lessons after the first drag are numbered past it.
    enum class Step {
        BuyTurret = 0,
        DragToBoard = 1,
        Finished = 2,
        Merge = 3,
        BuySlot = 4,
        BuyUpgrade = 5,
        DailyRewards = 6,
    };
    // Where the hand sits relative to the point it shows.
    enum class Side { Below, Above, Right };

    static constexpr float kDragSeconds = 1.4f;

    engine::Ref<Game::GameManager> gameManager;
    engine::Ref<GameEconomyManager> economy;
    engine::Ref<BattleContext> battleContext;
    engine::Ref<engine::RectTransform> buyButton;
    engine::Ref<engine::RectTransform> earningButton;
    engine::Ref<engine::RectTransform> spawnRateButton;
    std::vector<engine::Ref<InventorySlot>> benchSlots;
    std::vector<engine::Ref<TurretSlot>> boardSlots;
    // The daily rewards' pop-up on the menu (its round button is where the hand points).
    engine::Ref<UI::PopupPanel> dailyRewards;
    // Windows over the battle (statistics): while one is up, the hand waits.
    std::vector<engine::Ref<UI::UIPanel>> battleWindows;
    // Windows over the menu (the rating prompt, the leaderboard's climb): while one is up, the
    // daily rewards' button is out of reach and the hand waits.
    std::vector<engine::Ref<UI::UIPanel>> menuWindows;

    // A stretched layer the hand and its hint move on: one over the battle, one over the menu.
    struct Pointer {
        engine::Ref<engine::RectTransform> layer;
        engine::Ref<engine::RectTransform> hand;
        engine::Ref<engine::Text> hint;
    };
    Pointer battle;
    Pointer menu;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    Step step() const { return _step; }
    // The hand is up now.
    bool IsShowing() const { return _showing; }
    // The lesson after `step` in the order they are taught.
    static Step Next(Step step);

private:
    void BattleLesson();
    // Moves past every battle lesson the player has already done.
    void AdvanceBattleLesson();
    // Each lesson's hand and hint, shown only where the player can act on it now.
    void HintBuyTurret(engine::Text* hint);
    void HintDragToBoard(engine::Text* hint);
    void HintMerge(engine::Text* hint);
    void HintBuySlot(engine::Text* hint);
    void HintBuyUpgrade(engine::Text* hint);
    void MenuLesson();
    bool InBattleOfLevelOne() const;
    int BoardTurrets() const;
    void Advance(Step next);
    void UpdateLesson();
    void HideAllBut(const Pointer* shown);
    void OnTurretsMerged(TurretType type, int level, glm::vec2 at);
    // The hand's fingertip at a screen point with the hand on `side` of it, the hint beyond the
    // hand (or at `hintOffset` from the fingertip, in the layer's units; `hintCentred` puts it
    // in the middle of the layer across).
    bool PointAt(Pointer& pointer, glm::vec2 screen, Side side,
                 std::optional<glm::vec2> hintOffset = std::nullopt, bool hintCentred = false);
    bool ShowDrag(glm::vec2 from, glm::vec2 to);
    // A bob of the fingertip towards its target and back, in screen pixels.
    float Bob() const;

    Step _step = Step::BuyTurret;
    bool _showing = false;
    const Pointer* _placed = nullptr;
    bool _subscribed = false;
    int _boardTurretsAtStep = -1;
    int _merges = 0;
    float _clock = 0.0f;
};

const char* ToString(Tutorial::Step step);

struct GameplayPanel;

// The tutorial on its own object of `scene`: the battle's hand on a layer over `battleOverlay`
// (pointed at the shop's buttons, the bench and the board of `gameplay`), the menu's over
// `menuOverlay` (pointed at the daily rewards' button).
Tutorial& BuildTutorial(engine::Scene& scene, engine::Transform& battleOverlay,
                        engine::Transform* menuOverlay, const GameplayPanel& gameplay,
                        Game::GameManager* gameManager, UI::PopupPanel* dailyRewards);
