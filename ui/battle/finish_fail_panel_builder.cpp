/*
 * Assembles the failure screen from the shared widgets, back to front, and stores both buttons in
 * the panel. The panel's game manager and battle references are not set here, so the caller has to
 * supply them before the buttons can act.
 */
#include "engine/ui/image.h"
#include "ui/battle/finish_fail_panel.h"
#include "ui/widgets/widget_factory.h"

namespace UI::Panels {

using namespace UI::Widgets;
using Content::Palette;

FinishFailPanel& BuildFinishFailPanel(engine::Transform& canvas) {
    auto& panel = Panel<FinishFailPanel>("FinishFailPanel", canvas);
    engine::Transform& t = panel.transform();
    panel.gameObject().AddComponent<engine::Image>().color = C(Palette::Backdrop);
    Title(t, {"LevelFailed", "LEVEL\nFAILED"}, 600.0f, 120);
    Icon("Zombie", t, "zombie_head_2", 360.0f, {0.0f, 160.0f});
    panel.retryButton = &BigButton("retryButton", t, {620.0f, 190.0f}, {0.0f, -320.0f},
                                   {"RetryLevel", "RETRY"}, Palette::ButtonOrange, 88);
    engine::Button& pass = BigButton("failPassButton", t, {620.0f, 170.0f}, {0.0f, -540.0f},
                                     {"SkipLevel", "SKIP LEVEL"}, Palette::ButtonBlue, 64);
    // An icon 80 wide centred at -250 ends at -210, just where a centred label 420 wide begins.
    // Changing either size or the offset means checking the other.
    Icon("Rewarded", pass.transform(), "play", 80.0f, {-250.0f, 4.0f});
    // Kept clear of the icon: a longer translation shrinks instead of running over it.
    if (engine::Text* label = LabelOf(pass)) RectOf(*label).SetSizeDelta({420.0f, 150.0f});
    panel.passButton = &pass;
    return panel;
}

}  // namespace UI::Panels
