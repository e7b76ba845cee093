/*
 * Lays out the intro screen at fixed positions: a sky backdrop, a ground strip, the title, three
 * icons and a tagline.
 */
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "ui/screens/intro_panel.h"
#include "ui/widgets/widget_factory.h"

namespace UI::Panels {

using namespace UI::Widgets;
using Content::Palette;

IntroPanel& BuildIntroPanel(engine::Transform& canvas) {
    auto& panel = Panel<IntroPanel>("IntroPanel", canvas);
    engine::Transform& t = panel.transform();
    Backdrop("Sky", t, Palette::SkyTop);
    engine::Image& ground = engine::CreateImage("Ground", t, {0.0f, 520.0f}, C(Palette::Grass));
    // The anchors span the full bottom edge, so a width of 0 means exactly the parent's width;
    // with the bottom pivot the strip stands on that edge, 520 units high.
    RectOf(ground).SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    RectOf(ground).SetPivot({0.5f, 0.0f});
    RectOf(ground).SetAnchoredPosition({0.0f, 0.0f});
    GameTitle(t, 420.0f, 150);
    Icon("Turret", t, "turret_gun_3", 420.0f, {0.0f, -140.0f});
    Icon("ZombieLeft", t, "zombie_1", 260.0f, {-330.0f, -560.0f});
    Icon("ZombieRight", t, "zombie_0", 220.0f, {330.0f, -600.0f});
    Label("Tagline", t, {1000.0f, 90.0f}, {0.0f, -800.0f}, {"Tagline", "Hold the tower!"}, 56,
          Palette::TextDark);
    return panel;
}

}  // namespace UI::Panels
