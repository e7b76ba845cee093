#include "app/scenes/main_scene.h"

#include "battle/hit_text_pool.h"
#include "engine/core/game_object.h"
#include "inventory/big_number_converter.h"

namespace {

// Gold labels over killed zombies read like every other price: "$1.25K".
std::string KillLabel(float value) { return BigNumberConverter::ConvertBigNumber(value, 2, "$"); }

void BuildMain(engine::Scene& scene, SceneData data, const MainSceneOptions& options, MainScene& out) {
    auto& gm = scene.CreateGameObject("GameManager").AddComponent<Game::GameManager>();
    gm.gameSettingslv1 = data.tuning->level1.get();
    gm.gameSettingslv2 = data.tuning->laterLevels.get();
    gm.fadeTransitionList = UI::ShippedFadeTransitions();
    out.gameManager = &gm;

    // The battle controller must be wired to the state machine before the screens are built.
    out.battlefield = BuildBattlefield(scene, *data.tuning, options.battlefield);
    gm.gameplayController = out.battlefield.gameplayController;

    UI::ScreensOptions screens;
    screens.assets = data.screens;
    screens.clips = options.clips;
    screens.buildSound = options.buildSound;
    screens.buildDebugPanel = options.buildDebugPanel;
    out.screens = UI::BuildScreens(scene, gm, screens);
    out.gameplay = BuildGameplayPanel(*out.screens.gameplayContent, out.battlefield.gameplayController.Get(),
                                      out.battlefield.boardAnchors,
                                      out.screens.currencyContent.Get(), options.gameplayPanel);
}

}  // namespace

void RegisterScenes(engine::World& world, SceneData data, MainScene& out,
                    const MainSceneOptions& options) {
    HitTextPool::SetNumberFormatter(&KillLabel);
    RegisterLevelScenes(world);
    world.RegisterScene(kMainSceneName, [data, options, &out](engine::Scene& scene) {
        BuildMain(scene, data, options, out);
    });
}
