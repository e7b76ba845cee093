#pragma once
// RunnerStatsView: the statistics panel's page in runner mode, where no turret fights and nothing
// is for sale: the distance run, the coins taken of those on the road, the obstacles hit and the
// gold the road paid, in place of the kills, the turrets' damage and the prices (the gold per
// minute stays). It refreshes with the panel, four times a second of real time while shown.
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "ui/battle/stats_panel.h"

namespace UI::Panels {

struct RunnerFigures {
    float distance = 0.0f;  // metres
    int coinsTaken = 0;
    int coinsOnRoad = 0;
    int obstaclesHit = 0;
    float gold = 0.0f;
};

class RunnerStatsView : public engine::Component {
public:
    // The level in play's figures; set by the scene that runs runner levels.
    std::function<RunnerFigures()> figures;
    engine::Ref<StatsPanel> panel;
    engine::Ref<engine::Text> distanceText;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Text> obstaclesText;
    engine::Ref<engine::Text> goldText;
    // The defence's rows, hidden in runner mode.
    std::vector<engine::Ref<engine::GameObject>> defenceRows;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void Refresh();

private:
    float _sinceRefresh = 0.0f;
};

// Adds the runner's page to a built statistics panel and hides the defence's rows.
RunnerStatsView& AddRunnerStats(StatsPanel& panel, std::function<RunnerFigures()> figures);

// {"distance", "coinsTaken", "coinsOnRoad", "obstaclesHit", "gold"} for the state dump's "stats".
nlohmann::json RunnerStatsState(const RunnerStatsView* view);

}  // namespace UI::Panels
