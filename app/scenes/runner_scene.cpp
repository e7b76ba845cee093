/*
 * Lays the runner levels over a finished battlefield and reports on them. BuildRunnerLevels gives
 * a level controller its templates and two callbacks, one that fills each new road and one that
 * records a level's state as it is taken down; then it switches the tower's objects off and places
 * the cameras. The reading functions start from the returned layer and follow its controller to
 * the current runner and road, which may be absent between levels.
 */
#include "app/scenes/runner_scene.h"

#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/virtual_camera.h"
#include "services/input_handler.h"

namespace {

using engine::GameObject;
using engine::Transform;

void Paint(GameObject& go, engine::RenderShape shape, glm::vec3 size, glm::vec4 color) {
    auto& r = go.AddComponent<engine::Renderer>();
    r.shape = shape;
    r.localSize = size;
    r.color = color;
}

// The position is relative to the parent, so nested parts are placed from their parent's origin.
GameObject& Child(const char* name, Transform* parent, glm::vec3 at = glm::vec3(0.0f)) {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().SetLocalPosition(at);
    return go;
}

// The returned closure holds its own copy of the tuning, so it can build runners after the
// argument is gone. The root carries the controller and the visible parts hang from RunnerBody.
// Both trackers hang from the root, so moving or tilting the body does not carry them along.
engine::Prefab<PlayerController> RunnerTemplate(RunnerPlayerTuning tuning) {
    return [tuning](Transform* parent) {
        GameObject& root = Child("Runner", parent);
        auto& runner = root.AddComponent<PlayerController>();
        runner.startDistance = tuning.startDistance;
        runner.moveSpeed = tuning.moveSpeed;
        GameObject& body = Child("RunnerBody", &root.transform());
        GameObject& torso = Child("Torso", &body.transform(), {0, 0.8f, 0});
        Paint(torso, engine::RenderShape::Capsule, {0.7f, 1.2f, 0.7f}, {0.2f, 0.5f, 0.95f, 1});
        GameObject& head = Child("Head", &body.transform(), {0, 1.65f, 0});
        Paint(head, engine::RenderShape::Sphere, glm::vec3(0.5f), {0.98f, 0.8f, 0.62f, 1});
        GameObject& pack = Child("Backpack", &body.transform(), {0, 0.95f, -0.35f});
        Paint(pack, engine::RenderShape::Box, {0.5f, 0.6f, 0.25f}, {0.95f, 0.55f, 0.15f, 1});
        runner.player = &body.transform();
        runner.tracker = &Child("Tracker", &root.transform()).transform();
        runner.tracker2 = &Child("Tracker2", &root.transform()).transform();
        return &runner;
    };
}

engine::Prefab<FinishController> FinishTemplate() {
    return [](Transform* parent) {
        GameObject& root = Child("Finish", parent);
        auto& finish = root.AddComponent<FinishController>();
        for (float side : {-1.0f, 1.0f}) {
            GameObject& post = Child("Post", &root.transform(), {side * 4.2f, 1.8f, 0});
            Paint(post, engine::RenderShape::Box, {0.4f, 3.6f, 0.4f}, {0.95f, 0.95f, 0.95f, 1});
        }
        // The squares are as wide as their step, so they meet without gaps. Centres run from
        // -3.675 to 3.675 (-3.675 + 7 * 1.05), which puts the banner's ends at -4.2 and 4.2, the
        // centres of the posts. Changing the count, the width or the posts' distance means
        // reworking the start value.
        for (int i = 0; i < 8; ++i) {
            GameObject& square = Child("Banner", &root.transform(),
                                       {-3.675f + 1.05f * static_cast<float>(i), 3.4f, 0});
            Paint(square, engine::RenderShape::Box, {1.05f, 0.8f, 0.2f},
                  i % 2 == 0 ? glm::vec4(0.1f, 0.1f, 0.1f, 1) : glm::vec4(0.97f, 0.97f, 0.97f, 1));
        }
        return &finish;
    };
}

// Accepts null. The object is only made inactive, not destroyed, so handles to it remain valid.
void SwitchOff(GameObject* go) {
    if (go) go->SetActive(false);
}

}  // namespace

RunnerLayer BuildRunnerLevels(engine::Scene& scene, const Battlefield& field,
                              const RunnerAssets& assets) {
    RunnerLayer layer;
    GameObject& root = scene.CreateGameObject("RunnerLevels");
    // The runner steers by the touch state's movement in inches.
    root.AddComponent<InputHandler>();
    auto& creator =
        Child("RuntimeLevelCreator", &root.transform()).AddComponent<RuntimeLevelCreator>();
    creator.stagesInfo = assets.stagesInfo;
    creator.sampleLevel = [](Transform* parent) {
        return &Child("Level", parent).AddComponent<LevelManager>();
    };
    creator.finishPrefab = FinishTemplate();
    auto& levels = Child("LevelController", &root.transform()).AddComponent<LevelController>();
    levels.levelOrder = assets.levelOrder;
    levels.levelData = assets.levels;
    levels.isRandomActive = assets.isRandomActive;
    levels.runtimeLevelCreator = &creator;
    levels.playerControllerPrefab = RunnerTemplate(assets.player);
    levels.cameraController = field.cameraController;
    // The callbacks run after this function has returned, so they hold a copy of the road tuning
    // and a Ref to the controller, not references to locals.
    const RoadContentTuning road = assets.road;
    engine::Ref<LevelController> self = &levels;
    // A won level has moved the controller's index on before its road is taken down: where the
    // level stood in the order is kept from its build.
    auto builtAs = std::make_shared<nlohmann::json>();
    levels.onLevelBuilt = [road, self, builtAs](LevelManager& level, const LevelData& data) {
        if (LevelController* controller = self.Get()) {
            PlaceRoadContent(level, data, road, controller->playerController.Get());
            *builtAs = {{"levelIndex", controller->currentLevelIndex},
                        {"random", controller->isRandom()}};
        }
    };
    // Both handles must be set before the next callback copies the layer. A copy made earlier
    // would hold empty ones, and RunnerState would return null for it.
    layer.levels = &levels;
    layer.creator = &creator;
    levels.onLevelDestroying = [previous = layer.previousLevel, layer, builtAs](LevelManager&,
                                                                                PlayerController*) {
        // The snapshot's own previousLevel is dropped; otherwise each level's record would contain
        // the one before it and keep growing.
        nlohmann::json state = RunnerState(layer);
        state.erase("previousLevel");
        // Puts the position from build time over the current one. If the level was built at index
        // 2 and the win moved the controller to 3, RunnerState reports 3 and this sets it back to
        // 2. Before the first build builtAs is JSON null and is skipped.
        if (builtAs->is_object()) state.update(*builtAs);
        *previous = std::move(state);
    };

    if (GameplayController* battle = field.gameplayController.Get()) {
        battle->levelType = GameplayController::LevelType::Runner;
        battle->levelController = &levels;
    }
    // The road replaces the tower: nothing climbs a wall nobody sees.
    if (field.wall) SwitchOff(&field.wall->gameObject());
    if (field.spawner) SwitchOff(&field.spawner->gameObject());
    if (!field.boardAnchors.empty() && field.boardAnchors.front())
        SwitchOff(&field.boardAnchors.front()->transform().parent()->gameObject());
    if (field.roofDetector && field.roofDetector->parent()) {
        if (Transform* roof = field.roofDetector->parent()->Find("TowerRoof"))
            SwitchOff(&roof->gameObject());
    }
    // Both cameras ride behind the runner's tracker. The menu's keeps the runner between the
    // menu's buttons, over the start prompt. The battle's looks at a point above it, which tilts
    // the view up: the runner stands in the lower part of the screen with the road ahead above
    // it, not in the middle over a band of road it has already run.
    if (CameraController* cameras = field.cameraController.Get()) {
        struct Placement {
            engine::VirtualCamera* camera;
            glm::vec3 offset;
            float lookAbove;
        };
        for (const Placement& p :
             {Placement{cameras->startCamera.Get(), {0.0f, 3.0f, -6.5f}, 1.2f},
              Placement{cameras->gameCamera.Get(), {0.0f, 5.0f, -7.0f}, 2.7f}}) {
            if (!p.camera) continue;
            p.camera->followOffset = p.offset;
            // In the target's space the offset turns with the runner, so the camera stays behind
            // it in a bend. The battle camera's line of sight drops 2.3 units (5 - 2.7) over 7,
            // about 18 degrees below level.
            p.camera->followOffsetInTargetSpace = true;
            p.camera->lookAtOffset = {0.0f, p.lookAbove, 0.0f};
        }
    }
    return layer;
}

// Finds the controls by object name, so one renamed in the panel stays visible without any error.
// Names not found and a null tutorial are skipped.
void HideDefenceControls(engine::Transform& gameplayPanel, Tutorial* tutorial) {
    for (const char* name : {"Bench", "SecondaryBench", "benchToggleButton", "buyButton",
                             "zombieValueButton", "spawnRateButton"}) {
        if (Transform* control = gameplayPanel.Find(name)) SwitchOff(&control->gameObject());
    }
    if (tutorial) SwitchOff(&tutorial->gameObject());
}

// Null when there is no level controller, no active level or no pickups on it, so callers need a
// single test.
RoadPickups* ActivePickups(const RunnerLayer& layer) {
    const LevelController* levels = layer.levels.Get();
    const LevelManager* level = levels ? levels->activeLevel.Get() : nullptr;
    return level ? level->gameObject().GetComponent<RoadPickups>() : nullptr;
}

// How far, in pixels, the pointer has to move sideways to line the runner up with the next coin;
// negative is to the left. Empty when there is no runner, pickups or coin, or when horizontalSpeed
// is not positive, since it is the divisor.
std::optional<float> RunnerSteerPixels(const RunnerLayer& layer) {
    const LevelController* levels = layer.levels.Get();
    const PlayerController* runner = levels ? levels->playerController.Get() : nullptr;
    const RoadPickups* pickups = ActivePickups(layer);
    if (!runner || !pickups || runner->horizontalSpeed <= 0.0f) return std::nullopt;
    const Transform* coin = pickups->NextCoin(10.0f);
    if (!coin) return std::nullopt;
    const Transform& root = runner->transform();
    // Projecting on the root's right axis gives the sideways distance whichever way the road
    // points; the distance ahead drops out.
    const float lateral = glm::dot(coin->position() - root.position(), root.right());
    const float wanted = std::clamp(lateral, runner->clampLimitMin, runner->clampLimitMax);
    // Movement counts in inches, hence the factor of dots per inch. With a coin at 3, limits of -2
    // and 2, an offset of 0.5, a speed of 5 and 100 dots per inch, the result is (2 - 0.5) / 5 *
    // 100 = 30 pixels.
    return (wanted - runner->offset()) / runner->horizontalSpeed * InputHandler::GetScreenDPI();
}

UI::Panels::RunnerFigures RunnerFiguresOf(const RunnerLayer& layer) {
    UI::Panels::RunnerFigures figures;
    const LevelController* levels = layer.levels.Get();
    const PlayerController* runner = levels ? levels->playerController.Get() : nullptr;
    if (runner) figures.distance = runner->distanceRun();
    if (const RoadPickups* pickups = ActivePickups(layer)) {
        figures.coinsTaken = pickups->coinsTaken();
        figures.coinsOnRoad = static_cast<int>(pickups->coins.size());
        figures.obstaclesHit = pickups->obstaclesHit();
        figures.gold = pickups->goldTaken();
    }
    return figures;
}

// JSON null without a level controller. Otherwise every key is present, and neutral values stand
// in for a missing runner or missing pickups: 0, false, and 1 for the speed multiplier.
nlohmann::json RunnerState(const RunnerLayer& layer) {
    const LevelController* levels = layer.levels.Get();
    if (!levels) return nullptr;
    nlohmann::json state;
    state["levelId"] = levels->currentLevelID;
    state["levelIndex"] = levels->currentLevelIndex;
    state["random"] = levels->isRandom();
    const PlayerController* runner = levels->playerController.Get();
    state["running"] = runner && runner->isActive;
    state["splineIndex"] = runner ? runner->splineIndex() : 0;
    state["distance"] = runner ? runner->totalTravel() : 0.0f;
    state["offset"] = runner ? runner->currentOffset() : 0.0f;
    state["tilt"] = runner ? runner->rotation() : 0.0f;
    state["speedMultiplier"] = runner ? runner->speedMultiplier() : 1.0f;
    state["roadFinished"] = runner && runner->isRoadFinished();
    const RoadPickups* pickups = ActivePickups(layer);
    state["coinsOnRoad"] = pickups ? pickups->coins.size() : 0;
    state["coinsTaken"] = pickups ? pickups->coinsTaken() : 0;
    state["goldFromCoins"] = pickups ? pickups->goldTaken() : 0.0f;
    state["obstaclesHit"] = pickups ? pickups->obstaclesHit() : 0;
    state["previousLevel"] = layer.previousLevel ? *layer.previousLevel : nlohmann::json();
    return state;
}
