#pragma once
// The runner level layer of the main scene, built only when a run plays runner levels: the level
// creator with the stage table, the level controller with the level assets, the runner's and the
// finish's templates, and the road's coins and obstacles on every level it builds. It hands the
// battle controller its runner layer and turns the camera rig to follow the runner. A runner level
// shows the road, not the tower: the defence's wall, board and spawner are switched off.
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/scenes/battlefield.h"
#include "engine/core/scene.h"
#include "runner/level_controller.h"
#include "runner/road_pickups.h"
#include "runner/runner_assets.h"
#include "ui/battle/runner_stats_view.h"
#include "ui/battle/tutorial.h"

struct RunnerLayer {
    engine::Ref<LevelController> levels;
    engine::Ref<RuntimeLevelCreator> creator;
    // The runner's last state on the level played before the one in play (null before any).
    std::shared_ptr<nlohmann::json> previousLevel = std::make_shared<nlohmann::json>();
};

// Call inside the main scene's builder, right after BuildBattlefield.
RunnerLayer BuildRunnerLevels(engine::Scene& scene, const Battlefield& field,
                              const RunnerAssets& assets);

// A runner level has no bench and no shop: their controls on the battle screen are switched off
// (the wallet and the next-level button stay), and so is the first battle's hand, which would
// point at the missing shop.
void HideDefenceControls(engine::Transform& gameplayPanel, Tutorial* tutorial);

// The runner's pickups on the level in play (null outside runner levels).
RoadPickups* ActivePickups(const RunnerLayer& layer);

// How far, in pixels, a finger should swipe sideways now to bring the runner in line with the
// next coin ahead; none when there is no runner or no coin to steer for.
std::optional<float> RunnerSteerPixels(const RunnerLayer& layer);

// The runner as the state dump reports it; null outside runner levels.
nlohmann::json RunnerState(const RunnerLayer& layer);
// The level in play's figures for the statistics panel.
UI::Panels::RunnerFigures RunnerFiguresOf(const RunnerLayer& layer);
