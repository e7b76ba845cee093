/*
 * Builds the settings screen in code and hands its widgets to the SettingsPanel that drives them.
 * The panel and backdrop come first, then a window whose transform parents the rows from top to
 * bottom. Along the way the on and off looks, buttons, icons and texts are stored in the panel's
 * public fields, which its click handlers and ShowState use later. The quality drop-down is not
 * stored in the panel; it is found by its object name.
 */
#include "engine/platform/localisation.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "ui/menu/settings_panel.h"
#include "ui/widgets/widget_factory.h"

namespace UI::Panels {

using namespace UI::Widgets;
using Content::Palette;

namespace {

// The graphics levels, in the order of the stored quality (Low 0, Mid 1, High 2).
constexpr Phrase kQualityOptions[] = {
    {"QualityLow", "Low"}, {"QualityMid", "Mid"}, {"QualityHigh", "High"}};

}  // namespace

SettingsPanel& BuildSettingsPanel(engine::Transform& canvas, const std::string& privacyPolicyUrl) {
    auto& panel = Panel<SettingsPanel>("SettingsPanel", canvas);
    engine::Transform& t = panel.transform();
    Backdrop("Backdrop", t, Palette::Backdrop);
    engine::Image& window = Window("SettingsWindow", t, {860.0f, 1180.0f}, {0.0f, 40.0f});
    engine::Transform& w = window.transform();
    ShrinkToFit(
        Label("Title", w, {760.0f, 120.0f}, {0.0f, 515.0f}, {"SettingsTitle", "SETTINGS"}, 72), 40);

    // An empty sprite name gives a plain rectangle, so only the colour tells an active button from
    // an inactive one.
    panel.buttonActive = {"", C(Palette::ButtonGreen)};
    panel.buttonDeactive = {"", C(Palette::ButtonDisabled)};
    panel.vibrationOnSprite = {"vibration", glm::vec4(1.0f)};
    // Vibration has one sprite for both states and fades it to 0.45 alpha when off, whereas sound
    // swaps to a second sprite.
    panel.vibrationOffSprite = {"vibration", glm::vec4(1.0f, 1.0f, 1.0f, 0.45f)};
    panel.audioOnSprite = {"speaker", glm::vec4(1.0f)};
    panel.audioOffSprite = {"speaker_off", glm::vec4(1.0f)};

    // Rows share two columns, labels at x -170 and controls at x 230 or 200. The first three sit
    // 165 apart (360, 195, 30), which leaves 15 between the 150-high toggles.
    Label("VibrationLabel", w, {420.0f, 100.0f}, {-170.0f, 360.0f}, {"Vibration", "Vibration"}, 58,
          Palette::TextDark);
    // Built without a caption, as the icon placed on it shows the state. The green is only a
    // starting colour: ShowState repaints it from buttonActive or buttonDeactive.
    engine::Button& vibration = BigButton("vibrationToggle", w, {240.0f, 150.0f}, {230.0f, 360.0f},
                                          {}, Palette::ButtonGreen);
    panel.vibrationButton = &vibration;
    panel.vibrationButtonImage =
        &Icon("Icon", vibration.transform(), "vibration", 110.0f, {0.0f, 4.0f});

    Label("SoundLabel", w, {420.0f, 100.0f}, {-170.0f, 195.0f}, {"Sound", "Sound"}, 58,
          Palette::TextDark);
    engine::Button& sound =
        BigButton("soundToggle", w, {240.0f, 150.0f}, {230.0f, 195.0f}, {}, Palette::ButtonGreen);
    panel.audioButton = &sound;
    panel.audioButtonImage = &Icon("Icon", sound.transform(), "speaker", 110.0f, {0.0f, 4.0f});

    Label("QualityLabel", w, {420.0f, 100.0f}, {-170.0f, 30.0f}, {"Graphics", "Graphics"}, 58,
          Palette::TextDark);
    engine::Image& qualityImage =
        engine::CreateImage("qualityDropdown", w, {300.0f, 120.0f}, C(Palette::PanelFillDark));
    qualityImage.materialName = kRounded;
    At(RectOf(qualityImage), {200.0f, 30.0f});
    auto& dropdown = qualityImage.gameObject().AddComponent<engine::Dropdown>();
    // The position in this list is the stored quality value, so the order must not change: index 2
    // is High. The loop also has to run before the caption is made, which takes its first text
    // from options[1], Mid.
    for (const Phrase& option : kQualityOptions) {
        dropdown.options.push_back(
            {engine::LocalisationService().Translate(option.name, option.english), ""});
        // Kept in step with options, one phrase name per entry at the same index, because the
        // option itself holds only the translated text.
        dropdown.optionPhrases.emplace_back(option.name);
    }
    dropdown.targetGraphic = &qualityImage;
    dropdown.itemHeight = 110.0f;
    dropdown.listColor = C(Palette::PanelFill);
    // The drop-down writes the chosen option's text here.
    dropdown.captionText =
        &ShrinkToFit(ValueLabel("Caption", qualityImage.transform(), {280.0f, 110.0f}, {0.0f, 0.0f},
                                dropdown.options[1].text, 52, Palette::TextDark),
                     30);

    // The full-screen switch; hidden where nothing can switch (the app hands the panel what can).
    engine::RectTransform& rowRect = engine::CreateUIObject("FullscreenRow", w, {800.0f, 150.0f});
    At(rowRect, {0.0f, -140.0f});
    // Label and button are children of this row, so SetDisplayMode hides both by switching off one
    // object. Their positions are relative to the row, hence y 0 where the rows above use window
    // heights.
    engine::Transform& row = rowRect.transform();
    panel.fullscreenRow = &row;
    ShrinkToFit(Label("FullscreenLabel", row, {420.0f, 100.0f}, {-170.0f, 0.0f},
                      {"Fullscreen", "Full screen"}, 58, Palette::TextDark),
                36);
    engine::Button& fullscreen = BigButton("fullscreenToggle", row, {240.0f, 150.0f},
                                           {230.0f, 0.0f}, {}, Palette::ButtonGreen);
    panel.fullscreenButton = &fullscreen;
    // OFF matches the panel's initial _shownFullscreen of false; ShowFullscreenState replaces it
    // with the localised text.
    panel.fullscreenButtonText =
        &ValueLabel("State", fullscreen.transform(), {220.0f, 130.0f}, {0.0f, 4.0f}, "OFF", 56);

    engine::Button& privacy =
        BigButton("privacyButton", w, {640.0f, 140.0f}, {0.0f, -320.0f},
                  {"PrivacyPolicy", "Privacy Policy"}, Palette::ButtonBlue, 54);
    panel.privacyPolicyButton = &privacy;
    engine::Button& back = BigButton("settingsBackButton", w, {640.0f, 140.0f}, {0.0f, -475.0f},
                                     {"Back", "Back"}, Palette::ButtonOrange, 58);
    panel.backButton = &back;
    // The panel keeps its own copy of the string, so the caller's need not outlive this call.
    panel.privacyPolicyUrl = privacyPolicyUrl;
    return panel;
}

}  // namespace UI::Panels
