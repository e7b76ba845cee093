#include "app/scenes/main_scene.h"

#include "battle/hit_text_pool.h"
#include "engine/core/game_object.h"
#include "engine/platform/localisation.h"
#include "inventory/big_number_converter.h"

namespace {

// Gold labels over killed zombies read like every other price: "$1.25K".
std::string KillLabel(float value) { return BigNumberConverter::ConvertBigNumber(value, 2, "$"); }

void BuildMain(engine::Scene& scene, SceneData data, MainScene& out) {
    auto& gm = scene.CreateGameObject("GameManager").AddComponent<Game::GameManager>();
    gm.gameSettingslv1 = data.tuning->level1.get();
    gm.gameSettingslv2 = data.tuning->laterLevels.get();
    gm.fadeTransitionList = UI::ShippedFadeTransitions();
    out.gameManager = &gm;

    // The localisation switch decides the language before any text is built.
    engine::LocalisationService().SetLocalisationActive(data.tuning->level1->isLocalizationActive);

    // The battle controller must be wired to the state machine before the screens are built.
    out.battlefield = BuildBattlefield(scene, *data.tuning);
    gm.gameplayController = out.battlefield.gameplayController;

    UI::ScreensOptions options;
    options.assets = data.screens;
    out.screens = UI::BuildScreens(scene, gm, options);
    out.gameplay = BuildGameplayPanel(*out.screens.gameplayContent, out.battlefield.gameplayController.Get(),
                                      out.battlefield.boardAnchors,
                                      out.screens.currencyContent.Get());
}

}  // namespace

void RegisterScenes(engine::World& world, SceneData data, MainScene& out) {
    HitTextPool::SetNumberFormatter(&KillLabel);
    RegisterLevelScenes(world);
    world.RegisterScene(kMainSceneName,
                        [data, &out](engine::Scene& scene) { BuildMain(scene, data, out); });
}
