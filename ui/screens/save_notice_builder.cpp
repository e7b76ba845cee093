/*
 * Builds a notice card on a canvas of its own, with a text chosen by what happened to the save.
 */
#include "engine/ui/canvas.h"
#include "engine/ui/ui_factory.h"
#include "ui/screens/save_notice.h"
#include "ui/widgets/widget_factory.h"

namespace UI {

using namespace Widgets;
using Content::Palette;

SaveNotice* BuildSaveNotice(SaveNotice::Kind kind) {
    // Returns before the canvas is made, so a run without save trouble leaves no empty canvas
    // behind.
    if (kind == SaveNotice::Kind::None) return nullptr;
    // Above every screen and the fades, below the debug panel.
    engine::Canvas& canvas = engine::CreateCanvas("SaveNoticeCanvas", 40);
    engine::Image& card = engine::CreateImage("saveNotice", canvas.transform(), {960.0f, 260.0f},
                                              C(Palette::TextOutline.Lighter(0.15f)));
    card.materialName = kRounded;
    At(RectOf(card), {0.0f, -300.0f}, {0.5f, 1.0f});
    // Starts with the StartedFresh wording; the other two kinds that get this far replace it.
    Phrase text{"SaveStartedFresh",
                "Your save could not be read.\nA new game starts; the old file is kept."};
    if (kind == SaveNotice::Kind::Restored) {
        text = {"SaveRestored",
                "Your save was damaged.\nIt was restored from its last good backup."};
    } else if (kind == SaveNotice::Kind::CannotSave) {
        text = {"SaveCannotWrite",
                "Progress cannot be saved: the disk is full.\nPlay goes on and saves once there "
                "is room."};
    }
    ShrinkToFit(Label("saveNoticeText", card.transform(), {900.0f, 220.0f}, {0.0f, 0.0f}, text, 44,
                      Palette::GoldLight),
                26);
    // The component sits on the card, so its timer and a tap deactivate the card; the canvas stays
    // in the scene.
    return &card.gameObject().AddComponent<SaveNotice>();
}

}  // namespace UI
