/*
 * Lays coins and obstacles along a built level, then plays them out against the runner.
 * PlaceRoadContent walks the splines at a fixed spacing, creates a coin or an obstacle at each
 * place and records it in the RoadPickups component it adds to the level root. LateUpdate compares
 * those lists with the runner's position, pays for coins and sets the speed multiplier. A taken
 * coin is deactivated, which is how NextCoin knows to pass it over.
 */
#include "runner/road_pickups.h"

#include <array>
#include <cmath>

#include "core/event_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"

namespace {

// Along the ground: a coin floats above the road, the runner's root stands on it.
float GroundDistance(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    // Height counts half, 0.25 being 0.5 squared: a coin 0.8 above the runner adds 0.4, which
    // leaves about 0.81 along the ground out of a reach of 0.9.
    return std::sqrt(d.x * d.x + d.z * d.z + 0.25f * d.y * d.y);
}

void Paint(engine::GameObject& go, engine::RenderShape shape, glm::vec3 size, glm::vec4 color) {
    auto& r = go.AddComponent<engine::Renderer>();
    r.shape = shape;
    r.localSize = size;
    r.color = color;
}

// The pose is set in world terms although the object is a child of the stage; a negative lane lies
// to the left of the road's direction.
engine::Transform& Place(const char* name, engine::Transform& stage, const engine::SplineSample& s,
                         float lane, float height) {
    engine::GameObject& go = engine::GameObject::Create(name, &stage);
    go.transform().SetPosition(glm::vec3(s.position + s.right * static_cast<double>(lane) +
                                         s.up * static_cast<double>(height)));
    go.transform().SetRotation(s.rotation);
    return go.transform();
}

// Lanes of the runs of coins, left (0), middle (1), right (2): every other run lies in the
// middle, so a runner that never steers still takes half the coins (and the level-1 goal).
constexpr size_t kMiddle = 1;
constexpr std::array<size_t, 4> kLanePattern = {kMiddle, 0, kMiddle, 2};

}  // namespace

void RoadPickups::LateUpdate() {
    PlayerController* run = runner.Get();
    if (!run) return;
    // The flags go by index, so a change in the number of obstacles clears them all.
    if (_hit.size() != obstacles.size()) _hit.assign(obstacles.size(), false);
    if (_slowLeft > 0.0f) {
        _slowLeft -= engine::Time::deltaTime();
        if (_slowLeft <= 0.0f) run->SetSpeedMultiplier(1.0f);
    }
    const engine::Transform* body = run->player ? run->player.Get() : &run->transform();
    const glm::vec3 at = body->position();
    for (const auto& ref : coins) {
        engine::Transform* coin = ref.Get();
        if (!coin || !coin->gameObject().activeSelf()) continue;
        coin->SetLocalRotation(
            coin->localRotation() *
            glm::angleAxis(engine::Time::deltaTime() * 3.0f, glm::vec3(0, 1, 0)));
        if (GroundDistance(coin->position(), at) > tuning.reach) continue;
        coin->gameObject().SetActive(false);
        ++_coinsTaken;
        Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::Gold, coin->position(), 1,
                                                 tuning.coinValue);
    }
    for (size_t i = 0; i < obstacles.size(); ++i) {
        const engine::Transform* obstacle = obstacles[i].Get();
        if (!obstacle || _hit[i]) continue;
        if (GroundDistance(obstacle->position(), at) > tuning.reach + 0.3f) continue;
        _hit[i] = true;
        ++_obstaclesHit;
        // Sets the multiplier rather than scaling it, and restarts the clock: a second hit 0.5 s
        // into a slowdown keeps 0.4 and runs another 1.2 s.
        run->SetSpeedMultiplier(tuning.obstacleSpeedMultiplier);
        _slowLeft = tuning.obstacleSlowSeconds;
    }
}

engine::Transform* RoadPickups::NextCoin(float ahead) const {
    const PlayerController* run = runner.Get();
    if (!run) return nullptr;
    const glm::vec3 at = run->transform().position();
    const glm::vec3 forward = run->transform().forward();
    engine::Transform* best = nullptr;
    float bestAlong = ahead;
    for (const auto& ref : coins) {
        engine::Transform* coin = ref.Get();
        if (!coin || !coin->gameObject().activeSelf()) continue;
        // Measured along the runner's facing only, so lanes do not matter; coins behind or at most
        // 0.3 ahead are passed over.
        const float along = glm::dot(coin->position() - at, forward);
        if (along > 0.3f && along < bestAlong) {
            bestAlong = along;
            best = coin;
        }
    }
    return best;
}

RoadPickups& PlaceRoadContent(LevelManager& level, const LevelData& data,
                              const RoadContentTuning& tuning, PlayerController* runner) {
    auto& pickups = level.gameObject().AddComponent<RoadPickups>();
    pickups.runner = runner;
    pickups.tuning = tuning;
    const std::array<float, 3> lanes = {-tuning.laneOffset, 0.0f, tuning.laneOffset};
    // The floors keep the walk below advancing and the division by perLane defined when the tuning
    // holds 0.
    const float spacing = std::max(tuning.coinSpacing, 0.5f);
    const int perLane = std::max(tuning.coinsPerLane, 1);
    int coinIndex = 0;
    float untilObstacle = tuning.obstacleSpacing;
    for (size_t i = 0; i < level.splineList.size(); ++i) {
        const engine::SplinePath* path = level.splineList[i].Get();
        if (!path || path->spline().empty()) continue;
        engine::Transform& stage = path->transform();
        const double length = path->CalculateLength();
        // Clear of the start pose, and of the very end of the road.
        const double first = i == 0 ? 6.0 : spacing * 0.5;
        for (int k = 0; first + k * static_cast<double>(spacing) < length - 0.5; ++k) {
            const double d = first + k * static_cast<double>(spacing);
            const engine::SplineSample s = path->Evaluate(path->Travel(0.0, d));
            // The level id shifts the lane pattern. With five coins to a run, level 1 puts coins 0
            // to 4 in run 1, the left lane, and coins 5 to 9 in run 2, the middle.
            const int run = coinIndex / perLane + data.levelID;
            const size_t laneIndex = kLanePattern[static_cast<size_t>(run) % kLanePattern.size()];
            untilObstacle -= spacing;
            // The count carries over from spline to spline. With 22 and a spacing of 3 it falls to
            // -2 at the eighth place, then restarts at 22; an obstacleSpacing of 0 or less gives
            // no obstacles.
            if (untilObstacle <= 0.0f && tuning.obstacleSpacing > 0.0f) {
                untilObstacle = tuning.obstacleSpacing;
                // In a side lane the next run of coins leaves free: the middle stays open.
                const size_t free =
                    laneIndex == kMiddle ? (data.levelID % 2 == 0 ? 0 : 2) : 2 - laneIndex;
                engine::Transform& obstacle = Place("Obstacle", stage, s, lanes[free], 0.55f);
                Paint(obstacle.gameObject(), engine::RenderShape::Box, {1.6f, 1.1f, 0.5f},
                      {0.92f, 0.36f, 0.12f, 1});
                engine::GameObject& stripe = engine::GameObject::Create("Stripe", &obstacle);
                // On the face towards the oncoming runner: the box ends at z -0.25 and the stripe
                // reaches -0.285, so their surfaces do not coincide.
                stripe.transform().SetLocalPosition({0, 0.2f, -0.26f});
                Paint(stripe, engine::RenderShape::Box, {1.62f, 0.22f, 0.05f},
                      {0.95f, 0.95f, 0.9f, 1});
                pickups.obstacles.emplace_back(&obstacle);
                // The obstacle takes this coin's place without raising coinIndex, so the run still
                // gets its full number of coins.
                continue;
            }
            engine::Transform& coin = Place("Coin", stage, s, lanes[laneIndex], 0.8f);
            engine::GameObject& face = engine::GameObject::Create("Face", &coin);
            // Turned on a child so the flat cylinder stands on edge while LateUpdate spins the
            // parent about its own up axis.
            face.transform().SetLocalRotation(
                glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
            Paint(face, engine::RenderShape::Cylinder, {0.7f, 0.12f, 0.7f},
                  {1.0f, 0.82f, 0.18f, 1});
            pickups.coins.emplace_back(&coin);
            ++coinIndex;
        }
    }
    return pickups;
}
