/*
 * Builds the menu button with its panel component, then the pop-up window holding the close button
 * and the mini-game controller. No shot is made here: the controller gets a factory that builds
 * one on demand and hands it to the panel through Attach. The panel's references are filled in
 * along the way, and its data is left to the caller.
 */
#include "content/palette.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_factory.h"
#include "ui/menu/main_menu.h"
#include "ui/mini_games/mini_game_panel.h"
#include "ui/mini_games/timing_shot.h"
#include "ui/widgets/feature_button_builder.h"
#include "ui/widgets/widget_factory.h"

namespace UI {

using namespace Widgets;
using Content::Palette;
using engine::Transform;

namespace {

constexpr glm::vec2 kWindowSize{980.0f, 1300.0f};
// The right column, level with the missions' button in the left one (1080 - 115).
constexpr glm::vec2 kButtonAt{965.0f, -850.0f};

}  // namespace

MiniGamePanel& BuildMiniGame(Transform& mainMenu, Transform& overlay) {
    const FeatureButton button = BuildFeatureButton("miniGameButton", mainMenu, kButtonAt,
                                                    TimingShotIcon(), Palette::ButtonGreen);
    auto& panel = button.button->gameObject().AddComponent<MiniGamePanel>();
    panel.miniGameButton = button.button;
    panel.miniGameButtonText = button.caption;
    panel.badge = button.badge;
    panel.mainMenu = mainMenu.gameObject().GetComponent<MainMenu>();

    engine::GameObject& root = BuildPopupRoot("MiniGamePanel", overlay);
    Transform& r = root.transform();
    engine::Image& window = Window("MiniGameWindow", r, kWindowSize, {0.0f, 0.0f});
    Transform& w = window.transform();
    if (Transform* header = w.Find("Header")) {
        ShrinkToFit(Label("miniGameTitle", *header, {680.0f, 110.0f}, {0.0f, 0.0f},
                          {"MiniGameTitle", "TIMING SHOT"}, 76),
                    40);
    }
    engine::RectTransform& games = engine::CreateUIObject("MiniGameController", w, {0.0f, 0.0f});
    games.Stretch();
    auto& controller = games.gameObject().AddComponent<Retention::MiniGameController>();
    // The factory stays in the controller after this function returns, so it holds a checked
    // reference and not the local `panel`.
    engine::Ref<MiniGamePanel> host = &panel;
    controller.miniGames.emplace_back([host](Transform& parent) -> Retention::MiniGame& {
        MiniGamePanel* owner = host.Get();
        // The data is read when a shot is made, not when the factory is added, so the caller may
        // wire it after BuildMiniGame returns.
        TimingShot& shot = BuildTimingShot(parent, owner ? owner->data : nullptr);
        // Attach comes before the shot's first frame, so the panel is already subscribed when the
        // start event is raised.
        if (owner) owner->Attach(shot);
        return shot;
    });
    // After the games, so the close button takes its touches before the shot's touch area.
    panel.closeButton = &BuildCloseButton("miniGameClose", w);
    panel.controller = &controller;
    panel.popup = &root;
    return panel;
}

}  // namespace UI
