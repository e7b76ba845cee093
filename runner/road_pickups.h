#pragma once
// RoadPickups: what lies on a runner level's road besides the road itself: coins the runner
// collects by steering through them, paying gold the way a kill does (through the wallet), and
// obstacles that slow it for a moment through its speed multiplier. Neither ends anything: the
// battle goes on as before. PlaceRoadContent puts both along every spline of a built level, in
// lanes that change every few coins, the same way for the same level: every other run of coins
// lies in the middle, where a runner that never steers passes, and obstacles only in the side
// lanes, so the road alone pays a level's goal without steering and better with it.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "runner/level_data.h"
#include "runner/level_manager.h"
#include "runner/player_controller.h"

struct RoadContentTuning {
    float coinValue = 10.0f;
    float coinSpacing = 3.0f;
    int coinsPerLane = 5;
    float laneOffset = 2.0f;
    float obstacleSpacing = 22.0f;
    float obstacleSpeedMultiplier = 0.4f;
    float obstacleSlowSeconds = 1.2f;
    // Closer than this (metres, along the ground) the runner takes a coin or hits an obstacle.
    float reach = 0.9f;
};

class RoadPickups : public engine::Component {
public:
    engine::Ref<PlayerController> runner;
    RoadContentTuning tuning;
    std::vector<engine::Ref<engine::Transform>> coins;
    std::vector<engine::Ref<engine::Transform>> obstacles;

    void LateUpdate() override;

    int coinsTaken() const { return _coinsTaken; }
    int obstaclesHit() const { return _obstaclesHit; }
    float goldTaken() const { return static_cast<float>(_coinsTaken) * tuning.coinValue; }
    // The nearest coin still on the road ahead of the runner, within `ahead` metres; null when
    // none is.
    engine::Transform* NextCoin(float ahead) const;

private:
    int _coinsTaken = 0;
    int _obstaclesHit = 0;
    float _slowLeft = 0.0f;
    std::vector<bool> _hit;
};

// Coins and obstacles along `level`'s splines, under each stage; the pickups component goes on
// the level root and watches `runner`.
RoadPickups& PlaceRoadContent(LevelManager& level, const LevelData& data,
                              const RoadContentTuning& tuning, PlayerController* runner);
