/*
 * Builds the no-connection screen: a backdrop and, on it, a window with the title, the message and
 * the retry button.
 */
#include "engine/ui/image.h"
#include "ui/screens/no_connection_panel.h"
#include "ui/widgets/widget_factory.h"

namespace UI::Panels {

using namespace UI::Widgets;
using Content::Palette;

NoConnectionPanel& BuildNoConnectionPanel(engine::Transform& canvas) {
    auto& panel = Panel<NoConnectionPanel>("NoConnectionPanel", canvas);
    engine::Transform& t = panel.transform();
    // The backdrop image sits on the panel's own object, so it lies behind the window, which is a
    // child.
    panel.gameObject().AddComponent<engine::Image>().color = C(Palette::Backdrop);
    engine::Image& window = Window("NoConnectionWindow", t, {860.0f, 800.0f}, {0.0f, 0.0f});
    engine::Transform& w = window.transform();
    ShrinkToFit(Label("Title", w, {800.0f, 120.0f}, {0.0f, 325.0f},
                      {"NoConnectionTitle", "NO CONNECTION"}, 66),
                40);
    engine::Text& message =
        Label("Message", w, {740.0f, 260.0f}, {0.0f, 90.0f},
              {"NoConnectionMessage",
               "Please check your internet connection.\nWe will try again in a moment."},
              46, Palette::TextDark);
    // The largest size equals the label's own 46, so a long translation can shrink while a short
    // one does not grow.
    message.bestFit = true;
    message.bestFitMaxSize = 46;
    // Awake subscribes through this reference, so it has to be set before the panel wakes.
    panel.retryConnectionButton =
        &BigButton("retryConnectionButton", w, {560.0f, 170.0f}, {0.0f, -240.0f},
                   {"RetryConnection", "RETRY"}, Palette::ButtonGreen, 80);
    return panel;
}

}  // namespace UI::Panels
