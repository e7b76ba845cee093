#include "app/main_scene.h"

#include "engine/core/game_object.h"

namespace {

std::vector<Game::PanelTransition> FadeTransitions() {
    using Game::GameState;
    // Full-screen fades where the whole picture changes; quick hops between screens that share
    // the battlefield (starting a battle, its end screens) stay unfaded.
    return {
        {GameState::Loading, GameState::Menu},
        {GameState::FinishSuccess, GameState::Menu},
        {GameState::FinishFail, GameState::Menu},
    };
}

void BuildMain(engine::Scene& scene, const Game::Tuning& tuning, MainScene& out) {
    auto& gmObject = scene.CreateGameObject("GameManager");
    auto& gm = gmObject.AddComponent<Game::GameManager>();
    gm.gameSettingslv1 = tuning.level1.get();
    gm.gameSettingslv2 = tuning.laterLevels.get();
    gm.fadeTransitionList = FadeTransitions();

    out.battlefield = BuildBattlefield(scene, tuning);
    gm.gameplayController = out.battlefield.gameplayController.Get();
    out.gameManager = &gm;
}

}  // namespace

void RegisterScenes(engine::World& world, const Game::Tuning& tuning, MainScene& out) {
    RegisterLevelScenes(world);
    world.RegisterScene(kMainSceneName,
                        [&tuning, &out](engine::Scene& scene) { BuildMain(scene, tuning, out); });
}
