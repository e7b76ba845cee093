/*
 * Assembles the screens' shared widgets from engine images, texts and buttons, and registers the
 * sprites they draw by name. Each builder creates its object under the given parent, colours it
 * and places it through At or Stretch; most return a reference so the caller can adjust the
 * result. Text goes through ValueLabel, and Label adds the phrase on top of it. Purely decorative
 * parts give up raycasts so that touches reach the control beneath them.
 */
#include "ui/widgets/widget_factory.h"

#include <algorithm>
#include <utility>

#include "engine/draw/sprites.h"
#include "engine/platform/localisation.h"
#include "engine/ui/localised_text.h"
#include "ui/animation/button_animator.h"
#include "ui/menu/upgrade_item.h"
#include "ui/profile/profile_art.h"

namespace UI::Widgets {

namespace {

using Content::Palette;
using engine::Transform;

constexpr std::string_view kGameName = "MERGE\nDEFENCE";

// Draws the same text twice, the dark copy 4 to the right and 6 below. The copy is created first
// so that the gold one lies over it. The box grows with the line breaks: two lines at size 110
// give 2 * 110 * 1.25 = 275.
void TitleLines(Transform& parent, const std::string& text, float y, int size, Phrase phrase) {
    const float lines = static_cast<float>(1 + std::count(text.begin(), text.end(), '\n'));
    const glm::vec2 box{1000.0f, lines * static_cast<float>(size) * 1.25f};
    engine::Text& shadow =
        ValueLabel("TitleShadow", parent, box, {4.0f, y - 6.0f}, text, size, Palette::TextOutline);
    engine::Text& title =
        ValueLabel("Title", parent, box, {0.0f, y}, text, size, Palette::GoldLight);
    // Both copies get the same treatment, so the shadow carries the same phrase as the title. An
    // empty phrase name marks a text that is not translated.
    for (engine::Text* label : {&shadow, &title}) {
        if (phrase.name.empty())
            engine::KeepUnlocalised(*label);
        else
            engine::Localise(*label, phrase.name, phrase.english);
    }
}

}  // namespace

// Both anchors go to one point, so the rectangle keeps its own size and `position` is an offset
// from that point of the parent.
engine::RectTransform& At(engine::RectTransform& rt, glm::vec2 position, glm::vec2 anchor) {
    rt.SetAnchors(anchor, anchor);
    rt.SetAnchoredPosition(position);
    return rt;
}

engine::Image& Backdrop(const std::string& name, Transform& parent, engine::Color color) {
    // The zero size is only a placeholder; Stretch fits the image to its parent.
    engine::Image& image = engine::CreateImage(name, parent, {0.0f, 0.0f}, C(color));
    RectOf(image).Stretch();
    return image;
}

engine::Text& ValueLabel(const std::string& name, Transform& parent, glm::vec2 size,
                         glm::vec2 position, std::string text, int fontSize, engine::Color color) {
    engine::Text& label = engine::CreateText(name, parent, size, std::move(text), fontSize);
    label.color = C(color);
    label.raycastTarget = false;
    At(RectOf(label), position);
    return label;
}

engine::Text& Label(const std::string& name, Transform& parent, glm::vec2 size, glm::vec2 position,
                    Phrase phrase, int fontSize, engine::Color color) {
    engine::Text& label =
        ValueLabel(name, parent, size, position, std::string(phrase.english), fontSize, color);
    return engine::Localise(label, phrase.name, phrase.english);
}

// The current font size becomes the upper limit, so set the label's size before calling this.
engine::Text& ShrinkToFit(engine::Text& label, int minSize) {
    label.bestFit = true;
    label.bestFitMaxSize = label.fontSize;
    label.bestFitMinSize = minSize;
    return label;
}

engine::Image& Icon(const std::string& name, Transform& parent, const std::string& sprite,
                    float size, glm::vec2 position, engine::Color tint) {
    engine::Image& image = engine::CreateImage(name, parent, glm::vec2(size), C(tint));
    image.spriteName = sprite;
    image.preserveAspect = true;
    image.raycastTarget = false;
    At(RectOf(image), position);
    return image;
}

// The shadow is a sibling created before the window, not its child, so it lies behind; moving or
// hiding the returned window leaves it where it is. It is 24 larger and 14 lower: a 600 by 800
// window gets a 624 by 824 shadow that shows 26 below the bottom edge and nothing above the top.
engine::Image& Window(const std::string& name, Transform& parent, glm::vec2 size,
                      glm::vec2 position) {
    engine::Image& shadow =
        engine::CreateImage(name + "Shadow", parent, size + glm::vec2(24.0f), C(Palette::Shadow));
    shadow.materialName = kRounded;
    shadow.raycastTarget = false;
    At(RectOf(shadow), position + glm::vec2(0.0f, -14.0f));
    engine::Image& window = engine::CreateImage(name, parent, size, C(Palette::PanelFill));
    window.materialName = kRounded;
    At(RectOf(window), position);
    engine::Image& header = engine::CreateImage("Header", window.transform(), {size.x, 150.0f},
                                                C(Palette::PanelHeader));
    header.materialName = kRounded;
    header.raycastTarget = false;
    // Lowered from the top edge by half its height of 150, so the band's top meets the window's
    // top.
    At(RectOf(header), {0.0f, -75.0f}, {0.5f, 1.0f});
    return window;
}

engine::Button& BigButton(const std::string& name, Transform& parent, glm::vec2 size,
                          glm::vec2 position, Phrase label, engine::Color fill, int fontSize) {
    engine::Button& button = engine::CreateButton(name, parent, size);
    // Relies on CreateButton putting an Image on the button's own object.
    auto& image = *button.GetComponent<engine::Image>();
    image.color = C(fill);
    image.materialName = kRounded;
    At(RectOf(button), position);
    engine::Image& lip =
        engine::CreateImage("Lip", button.transform(), {size.x, 18.0f}, C(fill.Darker(0.3f)));
    lip.materialName = kRounded;
    lip.raycastTarget = false;
    // Raised by half its height of 18, so the lip sits just inside the bottom edge.
    At(RectOf(lip), {0.0f, 9.0f}, {0.5f, 0.0f});
    if (!label.name.empty()) {
        // The object name "Label" is what LabelOf searches for, so the two must stay the same. The
        // text box leaves a margin inside the button and is lifted by 4, away from the lip.
        ShrinkToFit(Label("Label", button.transform(), size - glm::vec2(40.0f, 20.0f), {0.0f, 4.0f},
                          label, fontSize),
                    24);
    }
    button.gameObject().AddComponent<ButtonAnimator>();
    return button;
}

// Gives null for a button built with an empty phrase, since that one has no label child.
engine::Text* LabelOf(engine::Button& button) {
    Transform* label = button.transform().Find("Label");
    return label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
}

void Title(Transform& parent, Phrase text, float y, int size) {
    // Translated before the call because the box height depends on the line breaks of the text
    // actually shown.
    TitleLines(parent, engine::LocalisationService().Translate(text.name, text.english), y, size,
               text);
}

void GameTitle(Transform& parent, float y, int size) {
    TitleLines(parent, std::string(kGameName), y, size, {});
}

// The Has checks keep sprites that are already registered, so a repeated call does not replace
// them. The shapes use a unit square with y pointing up, and later shapes cover earlier ones.
void RegisterSprites() {
    if (!engine::Sprites::Has(kCircleSprite)) {
        engine::Sprites::Register(kCircleSprite, [](engine::DrawList& dl) {
            dl.Circle({0.5f, 0.5f}, 0.5f, engine::Color::White());
        });
    }
    // The main menu's tab: a house with a door.
    if (!engine::Sprites::Has(kHomeSprite)) {
        engine::Sprites::Register(kHomeSprite, [](engine::DrawList& dl) {
            dl.Triangle({0.5f, 0.94f}, {0.06f, 0.54f}, {0.94f, 0.54f}, Palette::Roof);
            dl.Rect({0.68f, 0.66f, 0.1f, 0.2f}, Palette::RoofDark);
            // The walls reach 0.08 + 0.48 = 0.56, a little above the roof's lower edge at 0.54, so
            // no gap shows between them.
            dl.Rect({0.17f, 0.08f, 0.66f, 0.48f}, Palette::PanelFill);
            dl.RoundRect({0.41f, 0.08f, 0.18f, 0.3f}, 0.04f, Palette::PanelBorder);
            dl.Rect({0.22f, 0.3f, 0.13f, 0.13f}, Palette::ButtonBlue);
            dl.Rect({0.65f, 0.3f, 0.13f, 0.13f}, Palette::ButtonBlue);
        });
    }
    // The turrets' tab: a gun turret seen from the side, its barrel raised, on a stone base,
    // so the tab reads as "your turrets" and not as a locked box.
    if (!engine::Sprites::Has(kTurretTabSprite)) {
        engine::Sprites::Register(kTurretTabSprite, [](engine::DrawList& dl) {
            const engine::Color metal = Palette::TurretMetal(2);
            const engine::Color dark = Palette::TurretMetalDark(2);
            const glm::vec2 barrel[4] = {
                {0.44f, 0.5f}, {0.8f, 0.84f}, {0.88f, 0.76f}, {0.52f, 0.42f}};
            // The barrel comes first so that the dome drawn later hides its lower end.
            dl.ConvexPolygon(barrel, dark);
            const glm::vec2 muzzle[4] = {
                {0.76f, 0.88f}, {0.94f, 0.8f}, {0.88f, 0.72f}, {0.72f, 0.82f}};
            dl.ConvexPolygon(muzzle, metal.Darker(0.2f));
            // A half turn from 0 to pi makes the upper half of a disc. Its flat edge at 0.36
            // disappears behind the base, which reaches up to 0.38.
            dl.Pie({0.48f, 0.36f}, 0.28f, 0.0f, 3.14159f, metal);
            dl.Circle({0.4f, 0.48f}, 0.06f, metal.Lighter(0.4f));
            dl.RoundRect({0.1f, 0.08f, 0.76f, 0.3f}, 0.06f, Palette::RoofDark);
            dl.Rect({0.14f, 0.3f, 0.68f, 0.06f}, Palette::Roof);
            for (const float x : {0.3f, 0.48f, 0.66f}) dl.Circle({x, 0.2f}, 0.035f, Palette::Gold);
        });
    }
    Casual::Scripts::RegisterUpgradeIcons();
    RegisterProfileArt();
}

}  // namespace UI::Widgets
