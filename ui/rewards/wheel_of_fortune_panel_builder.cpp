/*
 * Creates the wheel's pop-up and its main-menu button, then hands the parts to one
 * WheelOfFortunePanel, which does the turning, counting down and paying. The pop-up hangs on the
 * overlay, while the round button and its countdown hang on the main menu, so the panel holds
 * references into both trees. Parts are created from back to front, because later siblings draw
 * over earlier ones. Texts that depend on the spin state start empty and wait for the panel to
 * fill them.
 */
#include "content/palette.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/localised_text.h"
#include "engine/ui/ui_factory.h"
#include "ui/rewards/wheel_of_fortune_panel.h"
#include "ui/widgets/feature_button_builder.h"
#include "ui/widgets/widget_factory.h"

namespace UI {

using namespace UI::Widgets;
using Content::Palette;
using engine::Transform;

namespace {

// Rim, face, hub and pointer are all placed from these two values, so a change here moves them
// together. The rim spans y from -230 to 490 in the window (130 plus or minus half of 720).
constexpr glm::vec2 kWheelCentre{0.0f, 130.0f};
constexpr float kRimSize = 720.0f;

// Makes a circle whose diameter is `size`. It takes no touches, so a disc laid over a button
// leaves the tap to the button itself.
engine::Image& Round(const std::string& name, Transform& parent, float size, glm::vec2 at,
                     engine::Color color) {
    engine::Image& disc = engine::CreateImage(name, parent, {size, size}, C(color));
    disc.spriteName = kCircleSprite;
    disc.raycastTarget = false;
    At(RectOf(disc), at);
    return disc;
}

// The round button on the main menu with its countdown under it and the badge of a ready spin.
void BuildWheelButton(Transform& mainMenu, WheelOfFortunePanel& panel) {
    // The label is empty because the discs and the star added below are the button's face.
    engine::Button& button = BigButton("wheelButton", mainMenu, {150.0f, 150.0f}, {0.0f, 0.0f}, {},
                                       Palette::ButtonOrange);
    button.GetComponent<engine::Image>()->spriteName = kCircleSprite;
    // Anchored to the menu's top right corner, so the button keeps its distance from that corner
    // on any screen shape.
    At(RectOf(button), {-110.0f, -300.0f}, {1.0f, 1.0f});
    Round("WheelRim", button.transform(), 110.0f, {0.0f, 4.0f}, Palette::GoldDark);
    Round("WheelHub", button.transform(), 86.0f, {0.0f, 4.0f}, Palette::PanelFill);
    Icon("WheelStar", button.transform(), "star", 64.0f, {0.0f, 4.0f}, Palette::ButtonOrange);
    // Offset 55 up and right from the middle of a 150 wide button, the 46 wide badge reaches 78
    // and so pokes 3 units past the button's edge.
    engine::Image& badge =
        Round("wheelBadge", button.transform(), 46.0f, {55.0f, 55.0f}, Palette::ButtonRed);
    engine::KeepUnlocalised(ValueLabel("Mark", badge.transform(), {46.0f, 46.0f}, {0.0f, 2.0f}, "!",
                                       34, Palette::TextLight));
    // Starts hidden, so no ready spin is announced before the panel has checked for one.
    badge.gameObject().SetActive(false);
    // A child of the menu and not of the button, so it needs the same corner anchor and the same x
    // of -110 to stay in line. Moving the button means moving this too.
    engine::Text& time = ValueLabel("wheelButtonText", mainMenu, {200.0f, 50.0f}, {0.0f, 0.0f}, "",
                                    34, Palette::TextLight);
    At(RectOf(time), {-110.0f, -400.0f}, {1.0f, 1.0f});
    panel.wheelButton = &button;
    panel.wheelButtonText = &time;
    panel.wheelButtonBadge = &badge.gameObject();
}

}  // namespace

WheelOfFortunePanel& BuildWheelOfFortune(Transform& mainMenu, Transform& overlay) {
    engine::RectTransform& root = engine::CreateUIObject("WheelOfFortune", overlay);
    root.Stretch();
    // The group sits on the root, so its alpha and touch settings act on the backdrop and the
    // window together.
    root.gameObject().AddComponent<engine::CanvasGroup>();
    Transform& t = root.transform();
    auto& panel = root.gameObject().AddComponent<WheelOfFortunePanel>();
    // Takes every touch that misses the window: the menu under it stays untouched.
    Backdrop("WheelBackdrop", t, Palette::Backdrop);
    engine::Image& window = Window("WheelWindow", t, {980.0f, 1420.0f}, {0.0f, 20.0f});
    Transform& w = window.transform();
    ShrinkToFit(Label("Title", w, {700.0f, 110.0f}, {-30.0f, 635.0f},
                      {"WheelTitle", "WHEEL OF FORTUNE"}, 70, Palette::GoldLight),
                36);

    // The same close button as every other pop-up's.
    engine::Button& close = BuildCloseButton("wheelClose", w);

    // 30 wider than the rim and 12 lower, so the shadow shows 27 units below the rim but only 3
    // above it.
    Round("RimShadow", w, kRimSize + 30.0f, kWheelCentre + glm::vec2(0.0f, -12.0f),
          Palette::Shadow);
    Round("Rim", w, kRimSize, kWheelCentre, Palette::GoldDark);
    // The face has no size or image of its own: it is a turning point on the rim's centre, and
    // whatever is put on it turns around that centre.
    engine::RectTransform& face = engine::CreateUIObject("pin", w, {0.0f, 0.0f});
    At(face, kWheelCentre);
    // Hub and star are siblings of the face, so they stay still while it turns, and being created
    // after it they cover the middle of the wheel.
    Round("Hub", w, 120.0f, kWheelCentre, Palette::GoldDark);
    Icon("HubStar", w, "star", 80.0f, kWheelCentre, Palette::GoldLight);
    // The pointer over the top of the face: a triangle pointing down at the sector that pays.
    engine::Image& pointer =
        Icon("Pointer", w, "play", 110.0f, kWheelCentre + glm::vec2(0.0f, kRimSize * 0.5f + 10.0f),
             Palette::ButtonRed);
    // A quarter turn clockwise brings the right-pointing play icon to point down.
    pointer.transform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});

    engine::RectTransform& timeBox =
        engine::CreateUIObject("nextSpinTimeParent", w, {760.0f, 60.0f});
    At(timeBox, {0.0f, -290.0f});
    ShrinkToFit(Label("Caption", timeBox.transform(), {505.0f, 56.0f}, {-122.0f, 0.0f},
                      {"WheelNextFreeSpin", "NEXT FREE SPIN IN"}, 38, Palette::TextDark),
                30);
    engine::Text& time = ValueLabel("nextSpinTime", timeBox.transform(), {280.0f, 56.0f},
                                    {230.0f, 0.0f}, "", 42, Palette::PanelHeader);

    engine::Button& spin =
        BigButton("spinButton", w, {480.0f, 160.0f}, {0.0f, -420.0f}, {}, Palette::ButtonGreen);
    engine::Text& free = Label("freeText", spin.transform(), {400.0f, 120.0f}, {0.0f, 6.0f},
                               {"WheelFree", "FREE"}, 70, Palette::TextLight);
    // Groups the word, the gem and the price so that one SetActive swaps them all for the FREE
    // label, which fills the same 400 by 120 area. The contents run from -190 to 195, inside the
    // group's half width of 200.
    engine::RectTransform& marker =
        engine::CreateUIObject("rwIcon", spin.transform(), {400.0f, 120.0f});
    At(marker, {0.0f, 6.0f});
    ShrinkToFit(Label("Spin", marker.transform(), {200.0f, 100.0f}, {-90.0f, 0.0f},
                      {"WheelSpin", "SPIN"}, 56, Palette::TextLight),
                28);
    Icon("Gem", marker.transform(), "gem", 70.0f, {55.0f, 0.0f});
    engine::Text& price = ValueLabel("price", marker.transform(), {110.0f, 90.0f}, {140.0f, 0.0f},
                                     "", 52, Palette::TextLight);
    // FREE and the price group overlap, so just one of them may be active at a time; the button
    // starts with FREE.
    marker.gameObject().SetActive(false);

    engine::Text& refused = ShrinkToFit(
        Label("refusedText", w, {880.0f, 56.0f}, {0.0f, -550.0f},
              {"WheelNotEnoughGems", "NOT ENOUGH GEMS FOR A SPIN"}, 36, Palette::ButtonRedDark),
        20);
    // Two lines at a caption's size: one line of the note would shrink below it.
    Label("GoldNote", w, {900.0f, 76.0f}, {0.0f, -625.0f},
          {"WheelGoldNoteLines",
           "* Gold from the wheel is replaced by the\nstart gold when a battle starts"},
          30, Palette::TextDark);

    panel.spinButton = &spin;
    // Both fields point at the same label: one as a text to write, the other as an object to show
    // or hide.
    panel.spinButtonText = &free;
    panel.freeText = &free.gameObject();
    panel.rwIcon = &marker.gameObject();
    panel.priceText = &price;
    panel.quitButton = &close;
    panel.pin = &face.transform();
    panel.nextSpinTime = &time;
    panel.nextSpinTimeParent = &timeBox.gameObject();
    panel.refusedText = &refused;
    BuildWheelButton(mainMenu, panel);
    return panel;
}

}  // namespace UI
