#pragma once
// BattleHud: the battle screen's own controls beside the shop: the pause button, the ×1/×2 speed
// toggle with its label, and the next-level button's progress bar towards the gold goal. The
// statistics button belongs to StatsPanel. BuildBattleHud makes them with the pause and
// statistics panels; the main scene calls it once the battle screen's contents exist.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "inventory/gameplay_panel.h"
#include "services/battle_clock.h"
#include "ui/battle/pause_panel.h"
#include "ui/battle/stats_panel.h"

class BattleHud : public engine::Component {
public:
    engine::Ref<BattleClock> battleClock;
    engine::Ref<engine::Button> pauseButton;
    engine::Ref<engine::Button> speedButton;
    engine::Ref<engine::Text> speedText;
    // The bar's fill, scaled on x from 0 to 1 as the gold nears the goal; its label shows the
    // percentage.
    engine::Ref<engine::RectTransform> progressFill;
    engine::Ref<engine::Text> progressText;
    engine::Ref<BattleContext> battleContext;

    void Awake() override;
    void Update() override;

    // Gold over the next level's goal, in [0, 1].
    float Progress() const;

private:
    void OnPause() const;
    void OnSpeed() const;
};

struct BattleHudParts {
    engine::Ref<BattleHud> hud;
    engine::Ref<UI::Panels::PausePanel> pausePanel;
    engine::Ref<UI::Panels::StatsPanel> statsPanel;
};

// The controls on the battle screen (`content`), the pause window over everything (`overlay`).
BattleHudParts BuildBattleHud(engine::Transform& content, engine::Transform& overlay,
                              BattleClock& clock, const GameplayPanel& gameplay, BattleStats* stats,
                              UI::UIPanel* settingsPanel);
