/*
 * Builds the loading screen's objects and hands the panel the references its routine drives: the
 * slider, the percentage and the tip text. The tips and the length of a half are set here as well,
 * because the routine that starts when the panel is shown reads them.
 */
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_factory.h"
#include "ui/screens/loading_panel.h"
#include "ui/widgets/widget_factory.h"

namespace UI::Panels {

using namespace UI::Widgets;
using Content::Palette;

LoadingPanel& BuildLoadingPanel(engine::Transform& canvas, const std::vector<LoadingTip>& tips,
                                float halfSeconds) {
    auto& panel = Panel<LoadingPanel>("LoadingPanel", canvas);
    engine::Transform& t = panel.transform();
    Backdrop("Background", t, Palette::SkyTop.Darker(0.15f));
    GameTitle(t, 420.0f, 150);
    Icon("Coin", t, "coin", 260.0f, {0.0f, 0.0f});

    engine::Image& track =
        engine::CreateImage("loadingBar", t, {820.0f, 70.0f}, C(Palette::PanelFillDark));
    track.materialName = kRounded;
    track.raycastTarget = false;
    At(RectOf(track), {0.0f, -480.0f});
    engine::Image& fill =
        engine::CreateImage("Fill", track.transform(), {0.0f, 0.0f}, C(Palette::Gold));
    fill.materialName = kRounded;
    fill.raycastTarget = false;
    // The fill starts stretched over its parent, the track; from then on the slider sizes it
    // through fillRect.
    RectOf(fill).Stretch();
    auto& slider = track.gameObject().AddComponent<engine::Slider>();
    slider.fillRect = &RectOf(fill);
    // The bar only displays: the player cannot drag it, and without a transition the
    // non-interactable state does not tint it.
    slider.interactable = false;
    slider.transition = engine::Selectable::Transition::None;
    panel.slider = &slider;
    panel.loadingText = &ValueLabel("loadingText", t, {400.0f, 90.0f}, {0.0f, -380.0f}, "0%", 64);
    // The panel puts a translated tip here each half.
    panel.loadingInfo = &ShrinkToFit(
        ValueLabel("loadingInfo", t, {900.0f, 220.0f}, {0.0f, -660.0f}, "", 44, Palette::TextLight),
        30);
    // The panel keeps its own copy, so the caller's list need not outlive this call.
    panel.loadingInfos = tips;
    panel.startWaitTime = halfSeconds;
    return panel;
}

}  // namespace UI::Panels
