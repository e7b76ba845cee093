/*
 * Builds the transition's canvas with the pieces for all three looks, whichever one is chosen, so
 * fadeType can change later without a rebuild. Everything starts invisible and lets touches
 * through, the same state FadePanel returns to after a run.
 */
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "ui/screens/fade_panel.h"
#include "ui/widgets/widget_factory.h"

namespace UI::Panels {

using namespace UI::Widgets;
using Content::Palette;

FadePanel& BuildFadePanel(FadePanel::FadeType fadeType, float fadeDuration) {
    engine::Canvas& canvas = engine::CreateCanvas("FadeCanvas", 100);
    auto& panel = Panel<FadePanel>("FadePanel", canvas.transform());
    auto* group = panel.GetComponent<engine::CanvasGroup>();
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    // Stays false during a transition too: the panel blocks touches but has no controls of its
    // own.
    group->interactable = false;
    engine::Transform& t = panel.transform();
    engine::Image& full = Backdrop("fullImage", t, Palette::TextOutline);
    full.color.w = 0.0f;
    panel.fullImage = &full;
    for (int side = 0; side < 2; ++side) {
        engine::Image& shutter = engine::CreateImage(side == 0 ? "left" : "right", t,
                                                     {780.0f, 0.0f}, C(Palette::PanelHeader));
        engine::RectTransform& rt = RectOf(shutter);
        // Anchored to the middle line over the full height: the width is the fixed 780, and a
        // height delta of 0 means as tall as the parent.
        rt.SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
        // The pivot is the inner edge, so x = 0 makes both shutters meet in the middle. Closed,
        // they cover 1560 units of width.
        rt.SetPivot({side == 0 ? 1.0f : 0.0f, 0.5f});
        rt.SetSizeDelta({780.0f, 0.0f});
        rt.SetAnchoredPosition(
            {side == 0 ? -FadePanel::kShutterOpenX : FadePanel::kShutterOpenX, 0.0f});
        // Shifts each coin towards the inner edge, so the two come close together when the
        // shutters meet.
        Icon("Coin", shutter.transform(), "coin", 160.0f, {side == 0 ? 300.0f : -300.0f, 0.0f});
        (side == 0 ? panel.left : panel.right) = &rt;
    }
    engine::Image& grow =
        engine::CreateImage("growImage", t, {80.0f, 80.0f}, C(Palette::PanelHeader));
    grow.spriteName = kCircleSprite;
    grow.transform().SetLocalScale(glm::vec3(0.0f));
    panel.growImage = &grow;
    panel.fadeType = fadeType;
    panel.fadeDuration = fadeDuration;
    return panel;
}

}  // namespace UI::Panels
