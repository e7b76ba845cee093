/*
 * Assembles the profile button on the main menu and the pop-up it opens, and connects both to one
 * CustomizationPanelController. BuildCustomizationButton comes first and creates the controller;
 * BuildCustomizationPopup then fills in its tabs, pages, apply button and root. All three pages
 * share one preview row, so each change shows there whichever page is in front. The choice buttons
 * aren't made here: each choice page gets a list of sprite names and a function that
 * ProfileChoicePanel::Awake calls once per entry.
 */
#include <string>

#include "engine/ui/input_field.h"
#include "engine/ui/localised_text.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text_anchor.h"
#include "retention/player_profile.h"
#include "ui/profile/profile_art.h"
#include "ui/profile/profile_panel.h"
#include "ui/widgets/feature_button_builder.h"
#include "ui/widgets/widget_factory.h"

namespace UI {

using namespace Widgets;
using Content::Palette;
using engine::RectTransform;
using engine::Transform;

namespace {

constexpr glm::vec2 kWindowSize{1000.0f, 1500.0f};
// Each page, placed at y -150 in the window, spans -550 to 250. That leaves room for the tabs
// above (260 to 380) and the apply button below (-705 to -575).
constexpr glm::vec2 kPageSize{920.0f, 800.0f};
// Characters, not bytes: four bytes at most each, well inside what the save reads back.
constexpr int kNameLimit = 40;

// The first avatar and flag are starting pictures. The choice panels replace them on waking, but
// when a stored index lies beyond the list they stay.
ProfilePreview& BuildPreview(Transform& window) {
    engine::Image& row =
        engine::CreateImage("profileRow", window, {900.0f, 170.0f}, C(Palette::PanelFillDark));
    row.materialName = kRounded;
    row.raycastTarget = false;
    At(RectOf(row), {0.0f, 480.0f});
    auto& preview = row.gameObject().AddComponent<ProfilePreview>();
    preview.icon =
        &Icon("profileRowIcon", row.transform(), AvatarSprite(0), 140.0f, {-360.0f, 0.0f});
    preview.flag = &Icon("profileRowFlag", row.transform(), FlagSprite(0), 130.0f, {-215.0f, 0.0f});
    // The player's own text must not be swapped for a translation, so the label is kept out of
    // localisation.
    engine::Text& name =
        engine::KeepUnlocalised(ValueLabel("profileRowName", row.transform(), {520.0f, 90.0f},
                                           {125.0f, 0.0f}, "", 60, Palette::TextDark));
    name.alignment = engine::TextAnchor::MiddleLeft;
    preview.nameText = &name;
    return preview;
}

// A sub-panel: an opaque page, so the one in front hides the others and takes their touches.
engine::Image& Page(const std::string& name, Transform& stack) {
    engine::Image& page = engine::CreateImage(name, stack, kPageSize, C(Palette::PanelFill));
    page.materialName = kRounded;
    return page;
}

// The text and the placeholder are children of the field's box, and both ignore touches so that a
// tap lands on the box that carries the InputField.
ProfileNamePanel& BuildNamePage(Transform& stack, ProfilePreview& preview) {
    engine::Image& page = Page("NameSelectionPanel", stack);
    Transform& t = page.transform();
    ShrinkToFit(Label("nameCaption", t, {800.0f, 90.0f}, {0.0f, 200.0f},
                      {"ProfileNameCaption", "YOUR NAME"}, 60, Palette::TextDark),
                30);
    engine::Image& box =
        engine::CreateImage("nameField", t, {820.0f, 140.0f}, C(engine::Color::White()));
    box.materialName = kRounded;
    At(RectOf(box), {0.0f, 40.0f});
    // Clips a name that is wider than the box; the character limit alone doesn't make every name
    // fit.
    box.gameObject().AddComponent<engine::RectMask2D>();
    auto& field = box.gameObject().AddComponent<engine::InputField>();
    field.SetCharacterLimit(kNameLimit);
    engine::Text& text = engine::KeepUnlocalised(ValueLabel(
        "nameText", box.transform(), {780.0f, 110.0f}, {0.0f, 0.0f}, "", 60, Palette::TextDark));
    text.alignment = engine::TextAnchor::MiddleLeft;
    text.raycastTarget = false;
    field.textComponent = &text;
    engine::Text& hint = ShrinkToFit(
        Label("namePlaceholder", box.transform(), {780.0f, 110.0f}, {0.0f, 0.0f},
              {"ProfileNameHint", "Tap to type a name"}, 52, Palette::TextDark.Lighter(0.5f)),
        26);
    hint.alignment = engine::TextAnchor::MiddleLeft;
    hint.raycastTarget = false;
    field.placeholder = &hint;
    ShrinkToFit(
        Label("nameNote", t, {820.0f, 80.0f}, {0.0f, -110.0f},
              {"ProfileNameNote", "Shown on the leaderboard"}, 44, Palette::TextDark.Lighter(0.3f)),
        24);
    auto& panel = page.gameObject().AddComponent<ProfileNamePanel>();
    panel.inputField = &field;
    panel.leaderboardItem = &preview;
    return panel;
}

// Serves both lists: the kind picks the count, sprite names, columns and cell size. Avatars use 4
// columns of 210 (840 wide) and flags 6 of 148 (888 wide), both within the page's 920.
ProfileChoicePanel& BuildChoicePage(const std::string& name, Transform& stack,
                                    ProfileChoicePanel::Kind kind, ProfilePreview& preview) {
    engine::Image& page = Page(name, stack);
    RectTransform& content = engine::CreateUIObject("Content", page.transform(), kPageSize);
    auto& panel = page.gameObject().AddComponent<ProfileChoicePanel>();
    panel.kind = kind;
    panel.content = &content.transform();
    panel.leaderboardItem = &preview;
    const bool pictures = kind == ProfileChoicePanel::Kind::Picture;
    const int count =
        pictures ? Retention::PlayerProfile::kPictureCount : Retention::PlayerProfile::kFlagCount;
    // The counts are the ones that size the art tables, so every name offered here has a painter.
    for (int i = 0; i < count; ++i)
        panel.choices.push_back(pictures ? AvatarSprite(i) : FlagSprite(i));
    const int columns = pictures ? 4 : 6;
    const float cell = pictures ? 210.0f : 148.0f;
    const std::string prefix = pictures ? "icon" : "flag";
    // Captures by value because the panel keeps this function and calls it after the locals of
    // BuildChoicePage are gone.
    panel.countryButton = [columns, cell, prefix](Transform& parent,
                                                  int index) -> ProfileChoiceButton& {
        const int rows = (index / columns);
        // Positions are measured from the page's centre, and the row of columns is centred on it.
        // Avatar 5 is in column 1 of row 1: left is -1.5 * 210 = -315, so x = -315 + 210 = -105,
        // and y = 400 - 105 - 20 - 210 = 65.
        const float left = -(static_cast<float>(columns) - 1.0f) * cell * 0.5f;
        const glm::vec2 at{
            left + static_cast<float>(index % columns) * cell,
            kPageSize.y * 0.5f - cell * 0.5f - 20.0f - static_cast<float>(rows) * cell};
        // The button is 14 smaller than its cell, which leaves a gap of 14 between neighbours.
        engine::Button& button =
            engine::CreateButton(prefix + std::to_string(index), parent, glm::vec2(cell - 14.0f));
        auto* bg = button.GetComponent<engine::Image>();
        bg->materialName = kRounded;
        bg->color = C(Palette::PanelFillDark);
        At(RectOf(button), at);
        engine::Image& marker = engine::CreateImage(
            "Selected", button.transform(), glm::vec2(cell - 14.0f), C(Palette::ButtonGreen));
        marker.materialName = kRounded;
        marker.raycastTarget = false;
        // Smaller than the marker by 20, so 10 of green shows on each side.
        engine::Image& inner = engine::CreateImage(
            "Inner", button.transform(), glm::vec2(cell - 34.0f), C(Palette::PanelFillDark));
        inner.materialName = kRounded;
        inner.raycastTarget = false;
        marker.gameObject().SetActive(false);
        // Created after the marker so that the picture lies over it. The sprite name arrives
        // later, through SetIcon in ProfileChoicePanel::Awake.
        engine::Image& icon = Icon("Picture", button.transform(), "", cell - 44.0f, {0.0f, 0.0f});
        auto& choice = button.gameObject().AddComponent<ProfileChoiceButton>();
        choice.button = &button;
        choice.icon = &icon;
        // The marker and its inner fill come and go together: a green frame round the choice.
        choice.selected = &marker.gameObject();
        // As a child of the marker, the fill is hidden and shown by the marker's single SetActive
        // call.
        inner.transform().SetParent(&marker.transform(), false);
        return choice;
    };
    return panel;
}

// Tabs are 290 wide and set 300 apart, leaving 10 between them. All start blue; MarkTabs colours
// the front one when the controller wakes.
engine::Button& Tab(const std::string& name, Transform& window, float x, Phrase label) {
    engine::Button& tab =
        BigButton(name, window, {290.0f, 120.0f}, {x, 320.0f}, label, Palette::ButtonBlue, 48);
    if (engine::Text* text = LabelOf(tab)) ShrinkToFit(*text, 30);
    return tab;
}

}  // namespace

// Only customizationButton is set here. The same controller has to be passed to
// BuildCustomizationPopup before it wakes, or its Awake finds no pop-up to wire up or hide.
CustomizationPanelController& BuildCustomizationButton(Transform& mainMenu) {
    const FeatureButton button = BuildFeatureButton(
        "customizationButton", mainMenu, {115.0f, -1110.0f}, AvatarSprite(0), Palette::ButtonGreen);
    auto& controller = button.button->gameObject().AddComponent<CustomizationPanelController>();
    controller.customizationButton = button.button;
    engine::Localise(*button.caption, "ProfileButton", "PROFILE");
    return controller;
}

void BuildCustomizationPopup(Transform& overlay, CustomizationPanelController& controller) {
    const PopupWindow popup = BuildPopupWindow("Customization", overlay, kWindowSize,
                                               "profileTitle", {"ProfileTitle", "PROFILE"}, "");
    Transform& w = *popup.window;
    ProfilePreview& preview = BuildPreview(w);
    controller.nameButton = &Tab("nameButton", w, -300.0f, {"ProfileNameTab", "NAME"});
    controller.iconButton = &Tab("iconButton", w, 0.0f, {"ProfilePictureTab", "PICTURE"});
    controller.flagButton = &Tab("flagButton", w, 300.0f, {"ProfileFlagTab", "FLAG"});

    // A common parent for the pages alone, so that SetAsLastSibling reorders them among themselves
    // and not against the tabs or the preview row.
    RectTransform& stack = engine::CreateUIObject("SubPanels", w, kPageSize);
    At(stack, {0.0f, -150.0f});
    // Back to front: the flag list, the picture list, the name (in front when it first opens).
    controller.flagSelectionPanel = &BuildChoicePage("CountrySelectionPanel", stack.transform(),
                                                     ProfileChoicePanel::Kind::Flag, preview);
    controller.iconSelectionPanel = &BuildChoicePage("IconSelectionPanel", stack.transform(),
                                                     ProfileChoicePanel::Kind::Picture, preview);
    // Built last to lie on top, which matches the panel that the controller's Awake records as the
    // front one.
    controller.nameSelectionPanel = &BuildNamePage(stack.transform(), preview);

    controller.applyButton = &BigButton("applyButton", w, {480.0f, 130.0f}, {0.0f, -640.0f},
                                        {"ProfileApply", "APPLY"}, Palette::ButtonGreen, 64);
    // The root is what Open and Close switch, so the whole pop-up appears and disappears together.
    controller.panel = popup.root;
}

}  // namespace UI
