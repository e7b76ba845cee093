#pragma once
// StatsPanel: the battle's numbers to plan with, opened and closed by the battle screen's
// statsButton: gold per minute over the last minute and over the battle, kills, the damage each
// board turret has done and the next prices. Its texts refresh four times a second of real time
// while it is shown. StatsState is the same numbers for the state dump.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle_flow/battle_stats.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "inventory/turret_slot.h"
#include "persistence/game_economy_manager.h"
#include "ui/widgets/ui_panel.h"

namespace UI::Panels {

class StatsPanel : public UIPanel {
public:
    static constexpr float kRefreshSeconds = 0.25f;

    engine::Ref<BattleStats> stats;
    engine::Ref<GameEconomyManager> economy;
    std::vector<engine::Ref<TurretSlot>> boardSlots;
    engine::Ref<engine::Button> statsButton;
    engine::Ref<engine::Button> closeButton;
    // Value labels: gold per minute (last minute, battle), kills, one line per board turret, and
    // the four next prices.
    engine::Ref<engine::Text> recentGoldText;
    engine::Ref<engine::Text> battleGoldText;
    engine::Ref<engine::Text> killsText;
    engine::Ref<engine::Text> turretsText;
    engine::Ref<engine::Text> pricesText;

    void Awake() override;
    void Update() override;

    void Toggle();
    void Refresh();

private:
    float _sinceRefresh = 0.0f;
};

// The numbers of the panel: per-minute gold, kills, damage per occupied board slot, next prices.
nlohmann::json StatsState(const StatsPanel* panel);

}  // namespace UI::Panels
