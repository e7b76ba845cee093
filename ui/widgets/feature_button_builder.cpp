/*
 * Assembles composite widgets from the factory's images, labels and buttons: a round feature
 * button with caption and badge, a close button, and a popup made of a dimmed root holding a
 * window. Each builder parents its parts as it goes and returns references or pointers to what the
 * caller goes on to use. The popup builder stacks the others: root first, then the window inside
 * it, then the optional close button inside the window.
 */
#include "ui/widgets/feature_button_builder.h"

#include "engine/ui/localised_text.h"
#include "ui/animation/button_animator.h"
#include "ui/widgets/widget_factory.h"

namespace UI::Widgets {

using Content::Palette;

FeatureButton BuildFeatureButton(const std::string& name, engine::Transform& parent,
                                 glm::vec2 position, const std::string& icon, engine::Color fill) {
    RegisterSprites();
    FeatureButton out;
    engine::Button& button = engine::CreateButton(name, parent, {170.0f, 170.0f});
    auto& circle = *button.GetComponent<engine::Image>();
    circle.spriteName = kCircleSprite;
    circle.color = C(fill);
    At(RectOf(button), position, {0.0f, 1.0f});
    engine::Image& ring =
        engine::CreateImage("Ring", button.transform(), {150.0f, 150.0f}, C(fill.Lighter(0.2f)));
    ring.spriteName = kCircleSprite;
    // Kept out of hit testing so that the circle underneath takes the press; the pill and badge do
    // the same.
    ring.raycastTarget = false;
    Icon("Icon", button.transform(), icon, 110.0f, {0.0f, 8.0f});
    button.gameObject().AddComponent<ButtonAnimator>();

    engine::Image& pill = engine::CreateImage("CaptionPill", button.transform(), {190.0f, 56.0f},
                                              C(Palette::TextOutline));
    pill.materialName = kRounded;
    pill.raycastTarget = false;
    // The 56-high pill centred 92 below the middle reaches up to -64, so it overlaps the circle's
    // lower edge at -85.
    At(RectOf(pill), {0.0f, -92.0f});
    out.caption = &ShrinkToFit(
        ValueLabel("Caption", pill.transform(), {180.0f, 50.0f}, {0.0f, 0.0f}, "", 38), 20);
    engine::KeepUnlocalised(*out.caption);

    engine::Image& badge =
        engine::CreateImage("Badge", button.transform(), {56.0f, 56.0f}, C(Palette::ButtonRed));
    badge.spriteName = kCircleSprite;
    badge.raycastTarget = false;
    // An offset of 62 on both axes is about 88 from the centre, which puts the badge on the rim of
    // the circle of radius 85.
    At(RectOf(badge), {62.0f, 62.0f});
    engine::Text& mark =
        ValueLabel("BadgeMark", badge.transform(), {50.0f, 50.0f}, {0.0f, 2.0f}, "!", 42);
    engine::KeepUnlocalised(mark);
    // Starts hidden, and the mark goes with it as its child; the caller shows both through
    // out.badge.
    badge.gameObject().SetActive(false);
    out.badge = &badge.gameObject();
    out.button = &button;
    return out;
}

engine::Button& BuildCloseButton(const std::string& name, engine::Transform& window) {
    engine::Button& close =
        BigButton(name, window, {110.0f, 110.0f}, {0.0f, 0.0f}, {}, Palette::ButtonRed);
    At(RectOf(close), {-40.0f, -40.0f}, {1.0f, 1.0f});
    Icon("Cross", close.transform(), "close", 70.0f, {0.0f, 4.0f});
    return close;
}

engine::GameObject& BuildPopupRoot(const std::string& name, engine::Transform& overlay) {
    engine::Image& dim =
        engine::CreateImage(name, overlay, {0.0f, 0.0f}, glm::vec4(0.0f, 0.0f, 0.0f, 0.6f));
    // Stretching is what gives the dim its extent, since it is created with zero size.
    RectOf(dim).Stretch();
    return dim.gameObject();
}

PopupWindow BuildPopupWindow(const std::string& name, engine::Transform& overlay, glm::vec2 size,
                             const std::string& titleName, Phrase title,
                             const std::string& closeName) {
    PopupWindow out;
    // The name is a prefix: "Shop" gives "ShopPanel" for the root and "ShopWindow" for the window.
    out.root = &BuildPopupRoot(name + "Panel", overlay);
    out.window = &Window(name + "Window", out.root->transform(), size, {0.0f, 0.0f}).transform();
    // A window without a "Header" child simply gets no title.
    if (engine::Transform* header = out.window->Find("Header"))
        ShrinkToFit(Label(titleName, *header, {760.0f, 110.0f}, {0.0f, 0.0f}, title, 76), 40);
    // With an empty closeName no button is built and out.close keeps its initial value, so check
    // it before use.
    if (!closeName.empty()) out.close = &BuildCloseButton(closeName, *out.window);
    return out;
}

}  // namespace UI::Widgets
