/*
 * Builds the main menu from back to front: a full-screen tap area, the title, a layout with the
 * play button and top bar, and optionally the upgrade screens. Sibling order matters, since later
 * objects lie above earlier ones and so get touches before the tap area does. The parts the caller
 * still has to wire are returned in MenuScreen as plain pointers into the scene.
 */
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "levels/level_text_setter.h"
#include "ui/casual_menu_panel.h"
#include "ui/shine_effect.h"
#include "ui/tap_to_start.h"
#include "ui/upgrade_panel.h"
#include "ui/widget_factory.h"

namespace Casual::Scripts {

using namespace UI::Widgets;
using engine::Palette;
using engine::RectTransform;

MenuScreen BuildMenuPanel(engine::Transform& canvas, const UpgradeData* upgrades) {
    MenuScreen out;
    auto& panel = Panel<CasualMenuPanel>("MenuPanel", canvas);
    engine::Transform& t = panel.transform();
    out.menu = &panel;
    // The whole screen starts a battle; the buttons above it take their own touches first.
    engine::Image& area = engine::CreateImage("tapToStart", t, {0.0f, 0.0f}, glm::vec4(0.0f));
    // The area is created with zero size; stretching is what makes it fill the panel and catch
    // taps anywhere.
    RectOf(area).Stretch();
    out.tapToStart = &area.gameObject().AddComponent<UI::TapToStart>();
    GameTitle(t, 640.0f, 130);

    RectTransform& layout = engine::CreateUIObject("menuButtonLayout", t, {0.0f, 0.0f});
    layout.Stretch();
    // Switching this object off takes the play button, tap hint, settings button and level badge
    // with it. The title, tap area and upgrade sub-screen hang from the panel itself and are not
    // affected.
    panel.menuButtonLayout = &layout.gameObject();
    engine::Button& start = BigButton("startBattleButton", layout.transform(), {620.0f, 200.0f},
                                      {0.0f, -560.0f}, {"Play", "PLAY"}, Palette::ButtonGreen, 96);
    Icon("PlayIcon", start.transform(), "play", 110.0f, {-220.0f, 4.0f});
    if (engine::Text* label = LabelOf(start)) {
        // The icon spans -275 to -165 and the label, 420 wide about 50, spans -160 to 260, so they
        // stay 5 apart within the 620-wide button.
        At(RectOf(*label), {50.0f, 4.0f});
        // Beside the icon, not over it: the label keeps to the right of the play sign.
        RectOf(*label).SetSizeDelta({420.0f, 180.0f});
    }
    auto& shine = start.gameObject().AddComponent<UI::ShineEffect>();
    shine.shineAnimationType = UI::ShineEffect::ShineAnimationType::OnEnableLoop;
    shine.shineSpeed = 0.5f;
    out.startBattle = &start;
    ShrinkToFit(Label("tapHint", layout.transform(), {900.0f, 80.0f}, {0.0f, -760.0f},
                      {"TapAnywhereToStart", "TAP ANYWHERE TO START"}, 44, Palette::TextLight),
                28);

    RectTransform& bar = engine::CreateUIObject("MenuTopBar", layout.transform(), {0.0f, 0.0f});
    bar.Stretch();
    auto& topBar = bar.gameObject().AddComponent<UI::Panels::MenuPanel>();
    engine::Button& settings = BigButton("settingsButton", bar.transform(), {150.0f, 150.0f},
                                         {-110.0f, -110.0f}, {}, Palette::ButtonBlue);
    // This placement adds the top-right anchor, so the offset is measured from that corner and the
    // button keeps its distance from it on every screen size.
    At(RectOf(settings), {-110.0f, -110.0f}, {1.0f, 1.0f});
    Icon("Gear", settings.transform(), "gear", 100.0f, {0.0f, 4.0f});
    topBar.settingsButton = &settings;
    out.topBar = &topBar;

    // The level the next battle is on, in the top-left corner.
    engine::Image& badge = engine::CreateImage("levelBadge", bar.transform(), {330.0f, 120.0f},
                                               C(Palette::PanelHeader));
    badge.materialName = "ui_rounded";
    // Touches on the badge fall through to the tap area instead of being swallowed.
    badge.raycastTarget = false;
    At(RectOf(badge), {195.0f, -110.0f}, {0.0f, 1.0f});
    ShrinkToFit(Label("levelCaption", badge.transform(), {180.0f, 100.0f}, {-60.0f, 0.0f},
                      {"LevelCaption", "LEVEL"}, 52),
                30);
    // Caption and number meet without overlapping: the caption is 180 wide about -60 and ends at
    // 30, where the number, 130 wide about 95, begins.
    engine::Text& level =
        ValueLabel("levelText", badge.transform(), {130.0f, 100.0f}, {95.0f, 0.0f}, " 1", 64);
    badge.gameObject().AddComponent<LevelTextSetter>().text = &level;

    // The upgrade sub-screen, shown over the menu's content until the bottom menu hosts it.
    if (upgrades) {
        RectTransform& sub = engine::CreateUIObject("UpgradeSubScreen", t, {0.0f, 0.0f});
        sub.Stretch();
        const UpgradeScreen screen = BuildUpgradePanel(sub.transform(), t, *upgrades);
        out.upgradePanel = screen.panel;
        out.upgradeResult = screen.result;
        // The menu receives the address of the card's event, not a copy, so it hears what the card
        // reports. Without an upgrade table this pointer and both upgrade fields of the result
        // stay null.
        panel.upgradeResultStateChanged = &screen.result->OnPanelStateChanged;
    }
    return out;
}

}  // namespace Casual::Scripts
