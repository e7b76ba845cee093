/*
 * Assembles the game's screens in code, from small widget helpers up to whole panels. Each screen
 * builder creates a panel under a canvas, fills it with labels, icons and buttons, and stores the
 * controls in the panel's component. BuildScreens calls the builders in order, collects the
 * results in a Screens value, links the parts that depend on each other and lastly connects the UI
 * manager. Two things are tied by name and not by pointer: the quality dropdown, found by its
 * object name, and the sprites, among them the circle that RegisterSprites must add before the
 * fade uses it.
 */
#include "ui/screens_builder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/draw/palette.h"
#include "engine/draw/sprites.h"
#include "engine/render/animator_controller.h"
#include "engine/render/light.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "battle_flow/gameplay_controller.h"
#include "levels/level_text_setter.h"
#include "ui/button_animator.h"
#include "ui/panel_animator.h"
#include "ui/shine_effect.h"
#include "ui/tap_to_start.h"

namespace UI {

namespace {

using engine::Palette;
using engine::RectTransform;
using engine::Transform;

// Images the draw layer paints as rounded boxes.
constexpr const char* kRounded = "ui_rounded";
// RegisterSprites draws this sprite and the fade's growing image shows it, so both must use the
// same name.
constexpr const char* kCircleSprite = "ui_circle";

glm::vec4 C(engine::Color c) { return c.ToVec4(); }

// The component's object must have a RectTransform, since the result is dereferenced unchecked.
RectTransform& RectOf(const engine::Component& c) { return *c.GetComponent<RectTransform>(); }

// Setting both anchors to one point makes the position an offset from that point of the parent, by
// default its centre. With anchor {0.5, 1} and position {0, -75}, the element sits 75 units below
// the middle of the parent's top edge.
RectTransform& At(RectTransform& rt, glm::vec2 position, glm::vec2 anchor = {0.5f, 0.5f}) {
    rt.SetAnchors(anchor, anchor);
    rt.SetAnchoredPosition(position);
    return rt;
}

// The rect fills its parent, and the CanvasGroup is added before T, so it is already on the object
// when T arrives. BuildFade and the currency panel rely on that group being there.
template <typename T>
T& Panel(const std::string& name, Transform& parent) {
    RectTransform& rt = engine::CreateUIObject(name, parent);
    rt.Stretch();
    rt.gameObject().AddComponent<engine::CanvasGroup>();
    return rt.gameObject().AddComponent<T>();
}

// The zero size does not matter, because Stretch then ties the image to the edges of its parent.
engine::Image& Backdrop(const std::string& name, Transform& parent, engine::Color color) {
    engine::Image& image = engine::CreateImage(name, parent, {0.0f, 0.0f}, C(color));
    RectOf(image).Stretch();
    return image;
}

// Labels never take touches, so one lying on a button does not keep the press from it.
engine::Text& Label(const std::string& name, Transform& parent, glm::vec2 size, glm::vec2 position,
                    std::string text, int fontSize, engine::Color color = Palette::TextLight) {
    engine::Text& label = engine::CreateText(name, parent, size, std::move(text), fontSize);
    label.color = C(color);
    label.raycastTarget = false;
    At(RectOf(label), position);
    return label;
}

// The box is a square of the given size; preserveAspect keeps a sprite of another shape
// undistorted inside it. Like labels, icons let touches through to what lies under them.
engine::Image& Icon(const std::string& name, Transform& parent, const std::string& sprite, float size,
                    glm::vec2 position, engine::Color tint = engine::Color::White()) {
    engine::Image& image = engine::CreateImage(name, parent, glm::vec2(size), C(tint));
    image.spriteName = sprite;
    image.preserveAspect = true;
    image.raycastTarget = false;
    At(RectOf(image), position);
    return image;
}

// Returns the window itself; its shadow is a separate sibling, so hiding or moving the window
// alone leaves the shadow where it was.
engine::Image& Window(const std::string& name, Transform& parent, glm::vec2 size, glm::vec2 position) {
    // Made before the window so that it is drawn behind it. It is 24 units larger, 12 on each
    // side, and shifted 14 down: it shows 26 units below the window, while its top edge ends 2
    // units under the window's own.
    engine::Image& shadow = engine::CreateImage(name + "Shadow", parent, size + glm::vec2(24.0f), C(Palette::Shadow));
    shadow.materialName = kRounded;
    shadow.raycastTarget = false;
    At(RectOf(shadow), position + glm::vec2(0.0f, -14.0f));
    engine::Image& window = engine::CreateImage(name, parent, size, C(Palette::PanelFill));
    window.materialName = kRounded;
    At(RectOf(window), position);
    engine::Image& header = engine::CreateImage("Header", window.transform(), {size.x, 150.0f}, C(Palette::PanelHeader));
    header.materialName = kRounded;
    header.raycastTarget = false;
    // The header is 150 high and its centre lies 75 below the window's top edge, so the two top
    // edges meet.
    At(RectOf(header), {0.0f, -75.0f}, {0.5f, 1.0f});
    return window;
}

// A big rounded button with a darker lip under it, a white label and a press animation.
engine::Button& BigButton(const std::string& name, Transform& parent, glm::vec2 size, glm::vec2 position,
                          const std::string& label, engine::Color fill, int fontSize = 64) {
    engine::Button& button = engine::CreateButton(name, parent, size);
    auto& image = *button.GetComponent<engine::Image>();
    image.color = C(fill);
    image.materialName = kRounded;
    At(RectOf(button), position);
    engine::Image& lip = engine::CreateImage("Lip", button.transform(), {size.x, 18.0f}, C(fill.Darker(0.3f)));
    lip.materialName = kRounded;
    lip.raycastTarget = false;
    // Half of the lip's 18 units is 9, so it covers exactly the bottom strip of the button.
    At(RectOf(lip), {0.0f, 9.0f}, {0.5f, 0.0f});
    // An empty label creates no text object, which leaves room for an icon; LabelOf returns null
    // for such a button.
    if (!label.empty()) {
        engine::Text& text = Label("Label", button.transform(), size - glm::vec2(40.0f, 20.0f), {0.0f, 4.0f}, label,
                                   fontSize);
        // The font size may drop from fontSize to 24 until the text fits its box, which is 40
        // units narrower and 20 lower than the button. A 620 by 200 button leaves 580 by 180.
        text.bestFit = true;
        text.bestFitMaxSize = fontSize;
        text.bestFitMinSize = 24;
    }
    button.gameObject().AddComponent<ButtonAnimator>();
    return button;
}

// Finds the text by the name that BigButton gives it. Callers must test for null, since a button
// made with an empty label has none.
engine::Text* LabelOf(engine::Button& button) {
    Transform* label = button.transform().Find("Label");
    return label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
}

// The box height follows the number of lines, counted from the line breaks. Two lines at size 150
// give 2 * 150 * 1.25 = 375 units.
void Title(Transform& parent, const std::string& text, float y, int size = 110) {
    const float lines = static_cast<float>(1 + std::count(text.begin(), text.end(), '\n'));
    const glm::vec2 box{1000.0f, lines * static_cast<float>(size) * 1.25f};
    // The outline copy comes first so that the gold text is drawn over it; it is shifted 4 right
    // and 6 down to show as a shadow.
    Label("TitleShadow", parent, box, {4.0f, y - 6.0f}, text, size, Palette::TextOutline);
    Label("Title", parent, box, {0.0f, y}, text, size, Palette::GoldLight);
}

// The check lets BuildScreens run more than once without registering the sprite twice.
void RegisterSprites() {
    if (!engine::Sprites::Has(kCircleSprite)) {
        engine::Sprites::Register(kCircleSprite, [](engine::DrawList& dl) {
            // Drawn in a unit square, which radius 0.5 around the middle just fills. White lets
            // the image's own colour decide how it looks.
            dl.Circle({0.5f, 0.5f}, 0.5f, engine::Color::White());
        });
    }
}

Panels::IntroPanel& BuildIntro(Transform& canvas) {
    auto& panel = Panel<Panels::IntroPanel>("IntroPanel", canvas);
    Transform& t = panel.transform();
    Backdrop("Sky", t, Palette::SkyTop);
    engine::Image& ground = engine::CreateImage("Ground", t, {0.0f, 520.0f}, C(Palette::Grass));
    // Anchored to the whole bottom edge, the width follows the canvas and the 0 in the size adds
    // nothing to it; the height stays 520. With the pivot on its lower edge, position zero puts
    // the strip exactly on the bottom of the screen.
    RectOf(ground).SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    RectOf(ground).SetPivot({0.5f, 0.0f});
    RectOf(ground).SetAnchoredPosition({0.0f, 0.0f});
    Title(t, "MERGE\nDEFENCE", 420.0f, 150);
    Icon("Turret", t, "turret_gun_3", 420.0f, {0.0f, -140.0f});
    Icon("ZombieLeft", t, "zombie_1", 260.0f, {-330.0f, -560.0f});
    Icon("ZombieRight", t, "zombie_0", 220.0f, {330.0f, -600.0f});
    Label("Tagline", t, {1000.0f, 90.0f}, {0.0f, -800.0f}, "Hold the tower!", 56, Palette::TextDark);
    return panel;
}

// Builds the title, the progress bar and the line for the tips. The percentage and tip texts are
// only given their places here; the panel receives pointers to them, along with the tips to choose
// from.
Panels::LoadingPanel& BuildLoading(Transform& canvas, const ScreensAssets& assets) {
    auto& panel = Panel<Panels::LoadingPanel>("LoadingPanel", canvas);
    Transform& t = panel.transform();
    Backdrop("Background", t, Palette::SkyTop.Darker(0.15f));
    Title(t, "MERGE\nDEFENCE", 420.0f, 150);
    Icon("Coin", t, "coin", 260.0f, {0.0f, 0.0f});

    engine::Image& track = engine::CreateImage("loadingBar", t, {820.0f, 70.0f}, C(Palette::PanelFillDark));
    track.materialName = kRounded;
    track.raycastTarget = false;
    At(RectOf(track), {0.0f, -480.0f});
    engine::Image& fill = engine::CreateImage("Fill", track.transform(), {0.0f, 0.0f}, C(Palette::Gold));
    fill.materialName = kRounded;
    fill.raycastTarget = false;
    // The fill is a child of the track and stretched over it, so the slider can size it in
    // relation to the bar.
    RectOf(fill).Stretch();
    auto& slider = track.gameObject().AddComponent<engine::Slider>();
    slider.fillRect = &RectOf(fill);
    // The bar only displays progress, so the player must not be able to drag it.
    slider.interactable = false;
    slider.transition = engine::Selectable::Transition::None;
    panel.slider = &slider;
    panel.loadingText = &Label("loadingText", t, {400.0f, 90.0f}, {0.0f, -380.0f}, "0%", 64);
    engine::Text& tip = Label("loadingInfo", t, {900.0f, 220.0f}, {0.0f, -660.0f}, "", 44, Palette::TextLight);
    tip.bestFit = true;
    tip.bestFitMaxSize = 44;
    tip.bestFitMinSize = 24;
    panel.loadingInfo = &tip;
    panel.loadingInfos = assets.tips;
    // This is the length of one loading half, 1.5 seconds by default, not of the whole loading.
    panel.startWaitTime = assets.settings.loadingHalfSeconds;
    return panel;
}

// Carries the menu's parts from BuildMenu to BuildScreens. The pointers own nothing: the objects
// belong to the scene.
struct MenuParts {
    Casual::Scripts::CasualMenuPanel* menu = nullptr;
    Panels::MenuPanel* topBar = nullptr;
    engine::Button* startBattle = nullptr;
};

// Builds the start area, the title and a layout object that holds the buttons, the hint and the
// top bar. Creation order matters: the full-screen tap area comes before the controls, so that
// they lie above it.
MenuParts BuildMenu(Transform& canvas) {
    MenuParts out;
    auto& panel = Panel<Casual::Scripts::CasualMenuPanel>("MenuPanel", canvas);
    Transform& t = panel.transform();
    out.menu = &panel;
    // The whole screen starts a battle; the buttons above it take their own touches first.
    engine::Image& area = engine::CreateImage("tapToStart", t, {0.0f, 0.0f}, glm::vec4(0.0f));
    RectOf(area).Stretch();
    area.gameObject().AddComponent<TapToStart>();
    Title(t, "MERGE\nDEFENCE", 640.0f, 130);

    RectTransform& layout = engine::CreateUIObject("menuButtonLayout", t, {0.0f, 0.0f});
    layout.Stretch();
    // The panel can switch this one object to hide the start button, the hint and the top bar
    // together. The tap area and the title are outside it and are not affected.
    panel.menuButtonLayout = &layout.gameObject();
    engine::Button& start = BigButton("startBattleButton", layout.transform(), {620.0f, 200.0f}, {0.0f, -560.0f},
                                      "PLAY", Palette::ButtonGreen, 96);
    Icon("PlayIcon", start.transform(), "play", 110.0f, {-220.0f, 4.0f});
    // Moves the text 50 units to the right to make room for the play icon on the left.
    if (engine::Text* label = LabelOf(start)) At(RectOf(*label), {50.0f, 4.0f});
    auto& shine = start.gameObject().AddComponent<ShineEffect>();
    shine.shineAnimationType = ShineEffect::ShineAnimationType::OnEnableLoop;
    shine.shineSpeed = 0.5f;
    out.startBattle = &start;
    Label("tapHint", layout.transform(), {900.0f, 80.0f}, {0.0f, -760.0f}, "TAP ANYWHERE TO START", 44,
          Palette::TextLight);

    RectTransform& bar = engine::CreateUIObject("MenuTopBar", layout.transform(), {0.0f, 0.0f});
    bar.Stretch();
    // This component sits on the bar inside the menu screen and is returned as topBar, while the
    // screen itself is the CasualMenuPanel in out.menu.
    auto& topBar = bar.gameObject().AddComponent<Panels::MenuPanel>();
    engine::Button& settings = BigButton("settingsButton", bar.transform(), {150.0f, 150.0f}, {-110.0f, -110.0f}, "",
                                         Palette::ButtonBlue);
    // Replaces the centre anchor set by BigButton with the top-right corner. The button is 150
    // wide and its centre lies 110 from each edge, which leaves a gap of 110 - 75 = 35 units.
    At(RectOf(settings), {-110.0f, -110.0f}, {1.0f, 1.0f});
    Icon("Gear", settings.transform(), "gear", 100.0f, {0.0f, 4.0f});
    topBar.settingsButton = &settings;
    out.topBar = &topBar;

    // The level the next battle is on, in the top-left corner.
    engine::Image& badge = engine::CreateImage("levelBadge", bar.transform(), {330.0f, 120.0f},
                                               C(Palette::PanelHeader));
    badge.materialName = "ui_rounded";
    badge.raycastTarget = false;
    // Measured from the top-left corner: the badge is 330 by 120, so its left edge is 195 - 165 =
    // 30 units in and its top edge 110 - 60 = 50 units down.
    At(RectOf(badge), {195.0f, -110.0f}, {0.0f, 1.0f});
    Label("levelCaption", badge.transform(), {180.0f, 100.0f}, {-60.0f, 0.0f}, "LEVEL", 52);
    engine::Text& level = Label("levelText", badge.transform(), {130.0f, 100.0f}, {95.0f, 0.0f}, " 1", 64);
    // The setter gets only the number's text; the word LEVEL is a separate label, so updating the
    // number leaves it alone.
    badge.gameObject().AddComponent<LevelTextSetter>().text = &level;
    return out;
}

// Builds the window with the two toggles, the quality list and the two lower buttons. The looks
// for the on and off states are stored in the panel, so the toggles are created here in their on
// state.
Panels::SettingsPanel& BuildSettings(Transform& canvas, const ScreensAssets& assets) {
    auto& panel = Panel<Panels::SettingsPanel>("SettingsPanel", canvas);
    Transform& t = panel.transform();
    Backdrop("Backdrop", t, Palette::Backdrop);
    // BuildScreens searches the panel for this name to reach the quality list, so a change has to
    // be made in both places.
    engine::Image& window = Window("SettingsWindow", t, {860.0f, 1180.0f}, {0.0f, 40.0f});
    Transform& w = window.transform();
    Label("Title", w, {760.0f, 120.0f}, {0.0f, 515.0f}, "SETTINGS", 72);

    // The two button looks differ in colour: green for on, the disabled colour for off.
    panel.buttonActive = {"", C(Palette::ButtonGreen)};
    panel.buttonDeactive = {"", C(Palette::ButtonDisabled)};
    panel.vibrationOnSprite = {"vibration", glm::vec4(1.0f)};
    // Vibration uses the same picture for both states and is dimmed to 0.45 alpha when off. Sound
    // has a separate picture for off, shown at full strength.
    panel.vibrationOffSprite = {"vibration", glm::vec4(1.0f, 1.0f, 1.0f, 0.45f)};
    panel.audioOnSprite = {"speaker", glm::vec4(1.0f)};
    panel.audioOffSprite = {"speaker_off", glm::vec4(1.0f)};

    Label("VibrationLabel", w, {420.0f, 100.0f}, {-170.0f, 300.0f}, "Vibration", 58, Palette::TextDark);
    engine::Button& vibration = BigButton("vibrationToggle", w, {240.0f, 150.0f}, {230.0f, 300.0f}, "",
                                          Palette::ButtonGreen);
    panel.vibrationButton = &vibration;
    panel.vibrationButtonImage = &Icon("Icon", vibration.transform(), "vibration", 110.0f, {0.0f, 4.0f});

    Label("SoundLabel", w, {420.0f, 100.0f}, {-170.0f, 110.0f}, "Sound", 58, Palette::TextDark);
    engine::Button& sound = BigButton("soundToggle", w, {240.0f, 150.0f}, {230.0f, 110.0f}, "", Palette::ButtonGreen);
    panel.audioButton = &sound;
    panel.audioButtonImage = &Icon("Icon", sound.transform(), "speaker", 110.0f, {0.0f, 4.0f});

    Label("QualityLabel", w, {420.0f, 100.0f}, {-170.0f, -80.0f}, "Graphics", 58, Palette::TextDark);
    // The object's name is also a lookup key: BuildScreens finds the dropdown by it and passes it
    // to the quality controller. It must stay a direct child of the window.
    engine::Image& qualityImage = engine::CreateImage("qualityDropdown", w, {300.0f, 120.0f}, C(Palette::PanelFillDark));
    qualityImage.materialName = kRounded;
    At(RectOf(qualityImage), {200.0f, -80.0f});
    auto& dropdown = qualityImage.gameObject().AddComponent<engine::Dropdown>();
    // The order sets the index of each choice: Low is 0, Mid is 1 and High is 2. Reordering the
    // entries changes what a chosen index means.
    dropdown.options = {{"Low", ""}, {"Mid", ""}, {"High", ""}};
    dropdown.targetGraphic = &qualityImage;
    dropdown.itemHeight = 110.0f;
    dropdown.listColor = C(Palette::PanelFill);
    // Mid is only the first caption; the dropdown holds the text so that it can show the current
    // choice.
    dropdown.captionText = &Label("Caption", qualityImage.transform(), {280.0f, 110.0f}, {0.0f, 0.0f}, "Mid", 52,
                                  Palette::TextDark);

    engine::Button& privacy = BigButton("privacyButton", w, {640.0f, 140.0f}, {0.0f, -280.0f}, "Privacy Policy",
                                        Palette::ButtonBlue, 54);
    panel.privacyPolicyButton = &privacy;
    engine::Button& back = BigButton("settingsBackButton", w, {640.0f, 140.0f}, {0.0f, -460.0f}, "Back",
                                     Palette::ButtonOrange, 58);
    panel.backButton = &back;
    panel.privacyPolicyUrl = assets.settings.privacyPolicyUrl;
    return panel;
}

// Builds the window where the player multiplies the gold won: five sectors on an arc, an arrow,
// and the claim and skip buttons. goldEarned belongs to the success panel, so that text must
// already exist; here it is only linked to the multiplier.
engine::Ref<RewardMultiplier> BuildRewardMultiplier(Transform& parent, engine::Text& goldEarned,
                                                    const RewardMultiplierTuning& tuning) {
    RectTransform& root = engine::CreateUIObject("RewardMultiplier", parent, {900.0f, 860.0f});
    At(root, {0.0f, -420.0f});
    engine::Image& window = Window("MultiplierWindow", root.transform(), {900.0f, 860.0f}, {0.0f, 0.0f});
    Transform& w = window.transform();
    Label("Title", w, {820.0f, 110.0f}, {0.0f, 355.0f}, "MULTIPLY YOUR GOLD", 60);

    auto& multiplier = root.gameObject().AddComponent<RewardMultiplier>();
    multiplier.rewardMultipliers = tuning.rewardMultipliers;
    multiplier.rotateAngle = tuning.rotateAngle;
    multiplier.goldEarned = &goldEarned;

    // The sectors lie on an arc above the arrow's pivot, at the middle of each sector's angles.
    const glm::vec2 pivot{0.0f, -40.0f};
    const float radius = 300.0f;
    // Degrees from straight up, positive to the left, so the list runs from left to right. It must
    // have as many entries as the colours and the loop below.
    const float centres[] = {45.0f, 26.0f, 0.0f, -26.0f, -45.0f};
    const engine::Color colours[] = {Palette::ButtonBlue, Palette::ButtonGreen, Palette::ButtonOrange,
                                     Palette::ButtonGreen, Palette::ButtonBlue};
    // Sectors are appended to items from left to right, five in all. The default tuning also has
    // five multipliers, with the highest, 5, at the middle index 2, the place of the top sector. A
    // change in the number of sectors has to be made in the tuning as well.
    for (int i = 0; i < 5; ++i) {
        const float a = glm::radians(centres[i]);
        // Turns the angle into a point on the circle around the pivot. For 45 degrees this is {0,
        // -40} + 300 * {-0.707, 0.707}, about {-212, 172}; for 0 it is {0, 260}, straight above
        // the pivot.
        const glm::vec2 p = pivot + radius * glm::vec2(-std::sin(a), std::cos(a));
        engine::Image& sector = engine::CreateImage("sector" + std::to_string(i), w, {150.0f, 100.0f}, C(colours[i]));
        sector.materialName = kRounded;
        sector.raycastTarget = false;
        At(RectOf(sector), p);
        // Each sector is tilted by its own angle, so the row follows the arc and its numbers face
        // outward.
        sector.transform().SetLocalEulerAngles({0.0f, 0.0f, centres[i]});
        auto& item = sector.gameObject().AddComponent<RewardMultiplierItem>();
        item.multiplierText = &Label("Value", sector.transform(), {150.0f, 100.0f}, {0.0f, 0.0f}, "", 52);
        multiplier.items.emplace_back(&item);
    }
    RectTransform& arrowPivot = engine::CreateUIObject("ArrowPivot", w, {20.0f, 20.0f});
    At(arrowPivot, pivot);
    engine::Image& arrow = Icon("arrow", arrowPivot.transform(), "arrow_up", 200.0f, {0.0f, 110.0f}, Palette::RoofDark);
    // The arrow turns about its foot, where the pivot sits.
    RectOf(arrow).SetPivot({0.5f, 0.0f});
    // After the pivot change the position refers to the arrow's foot, so it is set again. The
    // arrow is 200 high and was centred at 110, which puts its foot at 110 - 100 = 10: the arrow
    // stays in place and only its turning point moves. Its tip, at 210, stays short of the
    // sectors, whose inner edges begin 250 from the pivot.
    RectOf(arrow).SetAnchoredPosition({0.0f, 10.0f});
    multiplier.arrow = &arrow;
    multiplier.multiplierText = &Label("multiplierText", w, {400.0f, 110.0f}, {0.0f, -120.0f}, "", 84, Palette::GoldDark);

    engine::Button& claim = BigButton("claimButton", w, {560.0f, 170.0f}, {0.0f, -260.0f}, "", Palette::ButtonGreen);
    Icon("Coin", claim.transform(), "coin", 90.0f, {-190.0f, 6.0f});
    multiplier.claimButtonText = &Label("claimButtonText", claim.transform(), {260.0f, 120.0f}, {-20.0f, 6.0f}, "", 72);
    multiplier.rewardedIcon = &Icon("rewardedIcon", claim.transform(), "play", 90.0f, {200.0f, 6.0f});
    // This text and the rewarded icon take the same place at the right end of the button, so
    // showing both at once would draw one over the other.
    engine::Text& free = Label("freeText", claim.transform(), {160.0f, 70.0f}, {190.0f, 6.0f}, "FREE", 44,
                               Palette::GoldLight);
    multiplier.freeText = &free;
    multiplier.claimButton = &claim;

    engine::Button& skip = engine::CreateButton("noThanksButton", w, {420.0f, 90.0f});
    // The image is made fully transparent but stays as the button's touch area; the label on it
    // lets touches through. The player sees only the text.
    skip.GetComponent<engine::Image>()->color = glm::vec4(0.0f);
    At(RectOf(skip), {0.0f, -390.0f});
    multiplier.skipButton = &skip;
    multiplier.skipButtonText = &Label("Label", skip.transform(), {420.0f, 90.0f}, {0.0f, 0.0f}, "No, thanks", 46,
                                       Palette::TextDark);
    return &multiplier;
}

// Builds the picture, the gold amount, the confetti and the multiplier window. The gold text has
// to come before BuildRewardMultiplier, which takes a reference to it.
Panels::FinishSuccessPanel& BuildSuccess(Transform& canvas, const ScreensAssets& assets) {
    auto& panel = Panel<Panels::FinishSuccessPanel>("FinishSuccessPanel", canvas);
    Transform& t = panel.transform();
    // On the panel's own object, so the pop-in animates only what sits on it.
    panel.gameObject().AddComponent<engine::Image>().color = C(Palette::Backdrop);
    Title(t, "LEVEL\nCOMPLETE!", 650.0f, 120);
    Icon("Trophy", t, "trophy", 300.0f, {0.0f, 300.0f});
    engine::Image& emoji = Icon("emoji", t, "star", 140.0f, {230.0f, 400.0f}, Palette::Gold);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->states.push_back({"Idle", 1.0f, true, 1.0f});
    controller->states.push_back({"Emoji", 0.8f, false, 1.0f});
    // The single transition leads from Emoji back to Idle. None leads into Emoji, so that state
    // has to be started from code, through the animator stored in panel.emoji.
    controller->transitions.push_back({"Emoji", "Idle", "", "", true, true});
    auto& animator = emoji.gameObject().AddComponent<engine::Animator>();
    animator.controller = controller;
    panel.emoji = &animator;
    Icon("GoldCoin", t, "coin", 110.0f, {-120.0f, 90.0f});
    engine::Text& gold = Label("goldEarned", t, {360.0f, 120.0f}, {70.0f, 90.0f}, "", 90, Palette::GoldLight);

    // One spot near each side of the title, mirrored around the middle of the screen.
    const glm::vec2 sides[] = {{-420.0f, 700.0f}, {420.0f, 700.0f}};
    for (int i = 0; i < 2; ++i) {
        RectTransform& spot = engine::CreateUIObject(i == 0 ? "confettiLeft" : "confettiRight", t, {10.0f, 10.0f});
        At(spot, sides[i]);
        auto& confetti = spot.gameObject().AddComponent<engine::ParticleSystem>();
        // The confetti must wait for the panel to start it, and not go off when the scene wakes.
        confetti.playOnAwake = false;
        // Unscaled time keeps the confetti moving when the game's time is slowed or stopped behind
        // the result screen.
        confetti.useUnscaledTime = true;
        confetti.duration = 1.0f;
        // One burst at time 0 releases 40 pieces; with the emission rate at zero, no others
        // follow.
        confetti.bursts = {{0.0f, 40}};
        confetti.emissionRate = 0.0f;
        confetti.startSpeedMin = 300.0f;
        confetti.startSpeedMax = 700.0f;
        confetti.startSizeMin = 14.0f;
        confetti.startSizeMax = 26.0f;
        confetti.gravityModifier = 60.0f;
        confetti.startLifetimeMin = 1.2f;
        confetti.startLifetimeMax = 2.0f;
        confetti.startColor = C(Palette::Gold);
        // The end colour has zero alpha, so pieces fade out during their life instead of vanishing
        // suddenly.
        confetti.endColor = C(Palette::ButtonRed.WithAlpha(0.0f));
        (i == 0 ? panel.confettiLeft : panel.confettiRight) = &confetti;
    }

    // Not shown in the shipped game: the pop-up's claim and skip lead back to the menu.
    engine::Button& pass = BigButton("successPassButton", t, {420.0f, 130.0f}, {0.0f, -880.0f}, "Continue",
                                     Palette::ButtonBlue, 52);
    // The button is still built and linked, so code that uses panel.passButton finds an object
    // there even though it is inactive.
    pass.gameObject().SetActive(false);
    panel.passButton = &pass;

    panel.rewardMultiplier = BuildRewardMultiplier(t, gold, assets.multipliers);
    auto& animator2 = panel.gameObject().AddComponent<PanelAnimator>();
    animator2.individualAnimationDuration = 0.3f;
    animator2.delayBetweenAnimations = 0.12f;
    panel.panelAnimator = &animator2;
    return panel;
}

// Builds the screen for a lost level, with a retry button and a button that skips the level; the
// play icon on the second marks it as the rewarded choice.
Panels::FinishFailPanel& BuildFail(Transform& canvas) {
    auto& panel = Panel<Panels::FinishFailPanel>("FinishFailPanel", canvas);
    Transform& t = panel.transform();
    // The dark background is on the panel's own object and not on a child, so it lies behind
    // everything the panel contains.
    panel.gameObject().AddComponent<engine::Image>().color = C(Palette::Backdrop);
    Title(t, "LEVEL\nFAILED", 600.0f, 120);
    Icon("Zombie", t, "zombie_head_2", 360.0f, {0.0f, 160.0f});
    panel.retryButton = &BigButton("retryButton", t, {620.0f, 190.0f}, {0.0f, -320.0f}, "RETRY", Palette::ButtonOrange, 88);
    engine::Button& pass = BigButton("failPassButton", t, {620.0f, 170.0f}, {0.0f, -540.0f}, "SKIP LEVEL",
                                     Palette::ButtonBlue, 64);
    Icon("Rewarded", pass.transform(), "play", 80.0f, {-250.0f, 4.0f});
    panel.passButton = &pass;
    return panel;
}

Panels::NoConnectionPanel& BuildNoConnection(Transform& canvas) {
    auto& panel = Panel<Panels::NoConnectionPanel>("NoConnectionPanel", canvas);
    Transform& t = panel.transform();
    panel.gameObject().AddComponent<engine::Image>().color = C(Palette::Backdrop);
    engine::Image& window = Window("NoConnectionWindow", t, {860.0f, 800.0f}, {0.0f, 0.0f});
    Transform& w = window.transform();
    Label("Title", w, {800.0f, 120.0f}, {0.0f, 325.0f}, "NO CONNECTION", 66);
    engine::Text& message = Label("Message", w, {740.0f, 260.0f}, {0.0f, 90.0f},
                                  "Please check your internet connection.\nWe will try again in a moment.", 46,
                                  Palette::TextDark);
    // The message may shrink below size 46 to fit its box; here only the upper limit is set and
    // the lower one keeps the component's default.
    message.bestFit = true;
    message.bestFitMaxSize = 46;
    panel.retryConnectionButton =
        &BigButton("retryConnectionButton", w, {560.0f, 170.0f}, {0.0f, -240.0f}, "RETRY", Palette::ButtonGreen, 80);
    return panel;
}

// Builds the covering layer with the parts for the different fades: a full image, two shutters and
// a growing circle. All of them start open or invisible, and fadeType selects which fade the panel
// uses.
Panels::FadePanel& BuildFade(const ScreensAssets& assets) {
    // Order 100 places the fade above the screens (10) and the debug panel (50), so it can cover
    // both.
    engine::Canvas& canvas = engine::CreateCanvas("FadeCanvas", 100);
    auto& panel = Panel<Panels::FadePanel>("FadePanel", canvas.transform());
    auto* group = panel.GetComponent<engine::CanvasGroup>();
    group->alpha = 0.0f;
    // The panel spans the topmost canvas, so while no fade runs it must let touches through;
    // otherwise the controls below could not be reached.
    group->blocksRaycasts = false;
    group->interactable = false;
    Transform& t = panel.transform();
    engine::Image& full = Backdrop("fullImage", t, Palette::TextOutline);
    full.color.w = 0.0f;
    panel.fullImage = &full;
    for (int side = 0; side < 2; ++side) {
        engine::Image& shutter = engine::CreateImage(side == 0 ? "left" : "right", t, {780.0f, 0.0f},
                                                     C(Palette::PanelHeader));
        RectTransform& rt = RectOf(shutter);
        rt.SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
        // The left shutter has its pivot on its right edge and the right one on its left edge.
        // Both are anchored to the centre line, so the x position is where the inner edge stands:
        // at 0 on both sides they meet in the middle.
        rt.SetPivot({side == 0 ? 1.0f : 0.0f, 0.5f});
        // Half of the 1080-unit reference width is 540, so a closed shutter of 780 still reaches
        // 240 units past the screen's edge. The zero height lets it follow the canvas from top to
        // bottom.
        rt.SetSizeDelta({780.0f, 0.0f});
        // Starts in the open position, moved away from the centre by the distance the panel itself
        // defines, so that builder and animation agree on it.
        rt.SetAnchoredPosition({side == 0 ? -Panels::FadePanel::kShutterOpenX : Panels::FadePanel::kShutterOpenX, 0.0f});
        // The shutter's centre is 390 from its inner edge and the coin 300 towards that edge, so
        // each coin sits 90 units from the middle when the shutters are closed.
        Icon("Coin", shutter.transform(), "coin", 160.0f, {side == 0 ? 300.0f : -300.0f, 0.0f});
        (side == 0 ? panel.left : panel.right) = &rt;
    }
    engine::Image& grow = engine::CreateImage("growImage", t, {80.0f, 80.0f}, C(Palette::PanelHeader));
    grow.spriteName = kCircleSprite;
    // At scale zero the circle cannot be seen. Its base size is 80, so covering the 1080 by 1920
    // reference canvas corner to corner, about 2203 units, takes a scale of roughly 27.5.
    grow.transform().SetLocalScale(glm::vec3(0.0f));
    panel.growImage = &grow;
    panel.fadeType = assets.settings.fadeType;
    panel.fadeDuration = assets.settings.fadeDuration;
    return panel;
}

// Resolves the sound table's clip names through the bank and gives the results to two objects, one
// for effects and one for music. It has no panels to wait for, so BuildScreens can run it before
// the canvas exists.
void BuildSound(engine::Scene& scene, const Game::GameManager& gameManager, const ScreensAssets& assets,
                const engine::AudioClipBank& bank, Screens& out) {
    engine::GameObject& audio = scene.CreateGameObject("AudioController");
    auto& effects = audio.AddComponent<AudioController>();
    effects.audioInfos = ResolveEffects(assets.sounds, bank);
    // The level's switch for sound effects, applied before the controller is created.
    const bool hasTuning = gameManager.gameSettingslv1 && gameManager.gameSettingslv2;
    // The settings are read only when both references are set; without them the effects are left
    // as created.
    if (hasTuning && !gameManager.gameSettings().isAudioServiceActive) effects.Disable();
    auto& test = audio.AddComponent<engine::AudioSource>();
    test.playOnAwake = false;
    effects.testAudioSource = &test;
    out.audio = &effects;

    engine::GameObject& music = scene.CreateGameObject("BGMController");
    auto& source = music.AddComponent<engine::AudioSource>();
    // The source must not start by itself; BGMController gets it together with the clips it can
    // play.
    source.playOnAwake = false;
    source.clock = engine::AudioClock::Real;
    auto& bgm = music.AddComponent<BGMController>();
    bgm.audioSource = &source;
    bgm.mainBGMClip = bank.Get(assets.sounds.theme);
    bgm.BGMClips = ResolveClips(assets.sounds.rotation, bank);
    bgm.ambianceClips = ResolveClips(assets.sounds.ambience, bank);
    out.music = &bgm;
}

}  // namespace

// The pairs are matched in this direction only, old state first. A state change that is not listed
// here opens its panel without a fade.
std::vector<Game::PanelTransition> ShippedFadeTransitions() {
    using Game::GameState;
    return {
        {GameState::Loading, GameState::Menu},
        {GameState::FinishSuccess, GameState::Menu},
        {GameState::FinishFail, GameState::Menu},
    };
}

// Used when the options carry no assets. The settings are not assigned, so they keep the values
// declared in ScreensSettings, such as a loading half of 1.5 seconds.
ScreensAssets DefaultScreensAssets() {
    ScreensAssets assets;
    assets.tips = {"Drop a turret on an equal one to merge them into a stronger turret."};
    // Five values, one for each sector that BuildRewardMultiplier creates, with the best in the
    // middle.
    assets.multipliers.rewardMultipliers = {2.0f, 3.0f, 5.0f, 3.0f, 2.0f};
    // The limits go 5 degrees past the centres of the outermost sectors, which are at 45 and -45.
    assets.multipliers.rotateAngle = {50.0f, -50.0f};
    assets.sounds.effects[AudioType::ButtonClick] = {"click", 0.8f, 1.0f, 0.1f};
    assets.sounds.effects[AudioType::PanelOpen] = {"panel_open", 0.7f, 1.0f, 0.2f};
    assets.sounds.effects[AudioType::PanelClose] = {"panel_close", 0.7f, 1.0f, 0.2f};
    assets.sounds.effects[AudioType::Success] = {"success", 1.0f, 1.0f, 1.0f};
    assets.sounds.effects[AudioType::Fail] = {"fail", 1.0f, 1.0f, 1.0f};
    // These are names, not clips. BuildSound looks them up in the clip bank, so they must match
    // the names used there.
    assets.sounds.theme = "menu_theme";
    assets.sounds.rotation = {"bgm_1", "bgm_2", "bgm_3"};
    assets.sounds.ambience = {"ambience_1", "ambience_2"};
    return assets;
}

// Call it while the scene is being built. Each step reads what earlier ones left in out or menu:
// the settings link needs the menu, the quality controller needs the settings screen, and the
// manager at the end needs the panels and the fade.
Screens BuildScreens(engine::Scene& scene, Game::GameManager& gameManager, const ScreensOptions& options) {
    // Has to come before BuildFade, whose growing image refers to the circle by name.
    RegisterSprites();
    const ScreensAssets defaults = options.assets ? ScreensAssets{} : DefaultScreensAssets();
    // Points to the caller's assets or to the local defaults, which end with this function; the
    // builders must not store a reference to it.
    const ScreensAssets& assets = options.assets ? *options.assets : defaults;
    Screens out;

    // Quality first: the performance controller must hear the level announced at creation.
    engine::GameObject& services = scene.CreateGameObject("PerformanceController");
    auto& performance = services.AddComponent<PerformanceController>();
    // Uses the scene's first light. If there is none yet, the field stays empty, so the lights
    // should be created earlier.
    if (!engine::Light::All().empty()) performance.light = engine::Light::All().front();
    out.performance = &performance;

    // When sound is not built, the audio and music references in the result stay null.
    if (options.buildSound) {
        BuildSound(scene, gameManager, assets, options.clips ? *options.clips : GameClipBank(), out);
    }

    engine::Canvas& canvas = engine::CreateCanvas("ScreensCanvas", 10);
    out.canvas = &canvas;
    Transform& root = canvas.transform();

    out.intro = &BuildIntro(root);
    out.loading = &BuildLoading(root, assets);
    MenuParts menu = BuildMenu(root);
    out.menu = menu.menu;
    out.menuTopBar = menu.topBar;

    auto& gameplay = Panel<Panels::GameplayPanel>("GameplayPanel", root);
    RectTransform& content = engine::CreateUIObject("GameplayContent", gameplay.transform());
    // Fills the battle panel, so content added under this holder is laid out over the full screen
    // area.
    content.Stretch();
    out.gameplay = &gameplay;
    out.gameplayContent = &content.transform();

    auto& currency = Panel<Panels::CurrencyPanel>("CurrencyPanel", root);
    // The currency panel covers the whole canvas and is created after the menu and battle panels.
    // Blocking touches here would cut off the buttons beneath it.
    currency.GetComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    RectTransform& wallet = engine::CreateUIObject("CurrencyContent", currency.transform());
    wallet.Stretch();
    out.currency = &currency;
    out.currencyContent = &wallet.transform();

    out.finishSuccess = &BuildSuccess(root, assets);
    out.rewardMultiplier = out.finishSuccess->rewardMultiplier;
    out.finishFail = &BuildFail(root);
    out.noConnection = &BuildNoConnection(root);
    out.settings = &BuildSettings(root, assets);
    // The settings screen does not exist yet when BuildMenu runs, so the top bar gets its link
    // here.
    menu.topBar->settingsPanel = out.settings.Get();

    engine::GameObject& quality = scene.CreateGameObject("GraphicQualityController");
    auto& qualityController = quality.AddComponent<GraphicQualityController>();
    // Follows the object names set in BuildSettings, one level at a time. A missing name leaves
    // the controller without a dropdown and the build continues.
    if (Transform* w = out.settings->transform().Find("SettingsWindow")) {
        if (Transform* d = w->Find("qualityDropdown")) qualityController.dropdown = d->gameObject().GetComponent<engine::Dropdown>();
    }
    out.quality = &qualityController;

    out.fade = &BuildFade(assets);
    if (options.buildDebugPanel) {
        engine::Canvas& debugCanvas = engine::CreateCanvas("DebugCanvas", 50);
        out.debug = &BuildDebugPanel(debugCanvas.transform());
    }

    // The manager copies references out of the result, so it has to come after the panels have
    // been stored there.
    engine::GameObject& managerObject = scene.CreateGameObject("UIManager");
    auto& manager = managerObject.AddComponent<UIManager>();
    manager.introPanel = out.intro.Get();
    manager.loadingPanel = out.loading.Get();
    manager.menuPanel = out.menu.Get();
    manager.gameplayPanel = out.gameplay.Get();
    manager.finishSuccessPanel = out.finishSuccess.Get();
    manager.finishFailPanel = out.finishFail.Get();
    manager.fadePanel = out.fade.Get();
    manager.currencyPanel = out.currency.Get();
    manager.noConnectionPanel = out.noConnection.Get();
    manager.startBattle = menu.startBattle;
    out.uiManager = &manager;

    gameManager.UIManager = &manager;
    gameManager.fadeTransitionList = ShippedFadeTransitions();
    // The manager receives its own copy, so that both sides start with the same pairs.
    manager.fadeTransitionList = gameManager.fadeTransitionList;
    return out;
}

// Reads the panels through the manager's list, so a panel that is not in that list appears only if
// it is one of the two added below. With no manager and nothing shown, the result is an empty
// array.
nlohmann::json ShownPanels(const Screens& screens) {
    nlohmann::json names = nlohmann::json::array();
    if (const UIManager* manager = screens.uiManager.Get()) {
        // The list is in the order the manager added the panels; the intro screen joins it last,
        // in UIManager::Start, and is not reported before then.
        for (const auto& ref : manager->allPanels()) {
            if (ref && ref->IsShown()) names.push_back(ref->gameObject().name());
        }
    }
    // These two are not among the manager's screens and can be up together with one of them. The
    // casts give the braced list a single element type.
    for (const UIPanel* extra : {static_cast<const UIPanel*>(screens.currency.Get()),
                                 static_cast<const UIPanel*>(screens.settings.Get())}) {
        if (extra && extra->IsShown()) names.push_back(extra->gameObject().name());
    }
    return names;
}

}  // namespace UI
