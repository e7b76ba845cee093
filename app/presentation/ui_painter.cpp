/*
 * Turns collected UI draw items into shapes and text on the UI layer of a draw list. Paint gathers
 * the canvases' items and hands them to PaintItems, which sends each one through PaintItem; there
 * the clip and rotation are set up, then text and images part ways. With a picture cache set,
 * items go first into a scratch list, and the repeated-drawing helper copies each one over as
 * triangles or as a picture. Without one they are painted straight into the target. The statistics
 * and the repeated count cover the last PaintItems call only.
 */
#include "app/presentation/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/palette.h"
#include "engine/core/game_object.h"
#include "engine/draw/sprites.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace {

using Content::Palette;
using engine::Box;
using engine::Color;
using engine::DrawList;
using V = glm::vec2;

constexpr float kPi = std::numbers::pi_v<float>;

// Weighted brightness, green counting most: pure yellow gives 0.89, pure red 0.3, pure blue 0.11.
float Luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

engine::TextAlign HorizontalAlign(engine::TextAnchor anchor) {
    const float f = engine::HorizontalFraction(anchor);
    if (f < 0.25f) return engine::TextAlign::Left;
    if (f > 0.75f) return engine::TextAlign::Right;
    return engine::TextAlign::Center;
}

engine::TextVAlign VerticalAlign(engine::TextAnchor anchor) {
    const float f = engine::VerticalFraction(anchor);
    if (f < 0.25f) return engine::TextVAlign::Bottom;
    if (f > 0.75f) return engine::TextVAlign::Top;
    return engine::TextVAlign::Middle;
}

// The angle (counter-clockwise from +x) where a radial fill starts: 0 bottom, 1 right, 2 top,
// 3 left.
float RadialStart(int origin) {
    switch (origin) {
        case 1:
            return 0.0f;
        case 2:
            return kPi * 0.5f;
        case 3:
            return kPi;
        default:
            return -kPi * 0.5f;
    }
}

void Button(DrawList& dl, const Box& box, float radius, Color c) {
    // A 50 pixel high button gets a lip of 4; below 25 pixels the floor of 2 keeps it visible.
    const float lip = std::max(2.0f, box.height() * 0.08f);
    dl.RoundRectShadow(Box(box.position + V(0.0f, -lip * 0.8f), box.size), radius, lip * 2.5f,
                       Palette::Shadow.WithAlpha(Palette::Shadow.a * c.a * 1.4f));
    dl.RoundRect(box, radius, c.Darker(0.32f));
    // The face is raised by the lip and shortened by as much, so its top meets the box's top and
    // the darker shape beneath shows only along the bottom.
    const Box face(box.position + V(0.0f, lip), box.size - V(0.0f, lip));
    dl.RoundRectGradient(face, radius, c.Darker(0.04f), c.Lighter(0.16f));
    // Gloss over the upper half.
    const Box gloss(face.position + V(face.width() * 0.06f, face.height() * 0.52f),
                    V(face.width() * 0.88f, face.height() * 0.36f));
    // Half the gloss's height caps the radius, so the rounded corners never outgrow the strip.
    dl.RoundRect(gloss, std::min(radius * 0.8f, gloss.height() * 0.5f), Color::White(0.16f * c.a));
}

// A plain panel: lifted off the screen by a soft shadow and lit from above when it is solid
// and large enough to show it, a flat rounded box otherwise.
void Panel(DrawList& dl, const Box& box, float side, Color color) {
    // Corners grow with the shorter side until it reaches 140 pixels, where the cap of 28 takes
    // over.
    const float radius = std::min(side * 0.2f, 28.0f);
    if (color.a > 0.6f && side >= 24.0f) {
        dl.RoundRectShadow(Box(box.position + V(0.0f, -side * 0.03f), box.size), radius,
                           std::max(3.0f, side * 0.06f),
                           Palette::Shadow.WithAlpha(Palette::Shadow.a * color.a));
        dl.RoundRectGradient(box, radius, color.Darker(0.08f), color.Lighter(0.06f));
        dl.RoundRectOutline(box, radius, std::max(1.0f, side * 0.02f),
                            Color::White(0.14f * color.a));
    } else {
        dl.RoundRect(box, radius, color);
    }
}

}  // namespace

UIPainter::UIPainter() { _items.reserve(512); }

void UIPainter::Paint(DrawList& dl, glm::vec2 screen) {
    engine::Canvas::CollectAllDrawItems(_items);
    PaintItems(dl, _items, screen);
}

void UIPainter::PaintItems(DrawList& dl, std::span<const engine::UIDrawItem> items,
                           glm::vec2 screen) {
    _stats = {};
    _repeatedCount = 0;
    DrawList::LayerScope layer(dl, engine::draw_layer::Ui);
    // No cache: the items' triangles go directly into the target, with no scratch list in between.
    if (!_pictures) {
        for (const engine::UIDrawItem& item : items) PaintItem(dl, item, screen);
        return;
    }
    // Each item apart, so one that draws as it did the frame before comes from its picture.
    _repeated.BeginFrame();
    _scratch.Clear();
    // The scratch list stands in for the target, so it needs the same text measurer and the UI
    // layer that the scope above has just set.
    _scratch.SetTextMeasurer(&dl.textMeasurer());
    _scratch.SetLayer(dl.layer());
    for (const engine::UIDrawItem& item : items) {
        const engine::DrawMark begin = _scratch.Mark();
        PaintItem(_scratch, item, screen);
        // The graphic's address and the item's kind name the item from frame to frame, so a text
        // and an image of one graphic keep separate histories.
        DrawingHasher who;
        who.Add(item.graphic);
        who.Add(item.kind);
        // The end mark is taken after PaintItem, so the two marks enclose this item alone.
        // Painting into the scratch list happens even when a picture is used, which keeps the
        // statistics complete.
        if (_repeated.Draw(dl, _scratch, begin, _scratch.Mark(), who.value, _pictures))
            ++_repeatedCount;
    }
}

void UIPainter::PaintItem(DrawList& dl, const engine::UIDrawItem& item, glm::vec2 screen) {
    const Color color = Color::From(item.color);
    // Just above 1/255, so practically invisible items are skipped. Both early returns come before
    // any push, which keeps the clip and transform stacks balanced.
    if (color.a <= 0.004f) return;
    const V bl = item.corners[0], tl = item.corners[1], tr = item.corners[2], br = item.corners[3];
    // Edge lengths rather than coordinate differences, so a rotated item keeps its true width and
    // height.
    const V size(glm::length(tr - tl), glm::length(tl - bl));
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    const V center = (bl + tl + tr + br) * 0.25f;
    const float angle = glm::radians(item.rotationDegrees);
    const bool rotated = std::abs(angle) > 1e-4f;

    const bool clipped = item.clipped;
    // The clip is pushed before the rotation and popped after it, so the mask's rectangle is not
    // given in the item's turned frame.
    if (clipped) dl.PushClip(Box(item.clipRect));
    // Rotated items are drawn about their centre in their own frame.
    if (rotated) dl.PushTransform(engine::Affine2::Place(center, angle));
    // With centre (100, 50) and size 40 by 20, an upright box runs from (80, 40) to (120, 60); a
    // rotated one runs from (-20, -10) to (20, 10), since the transform already carries the
    // centre.
    const Box box = rotated ? Box::Centered(V(0.0f), size) : Box::Centered(center, size);
    if (item.kind == engine::UIDrawKind::Text) {
        PaintText(dl, item, box, color);
    } else {
        PaintImage(dl, item, box, color, screen);
    }
    if (rotated) dl.PopTransform();
    if (clipped) dl.PopClip();
}

void UIPainter::PaintText(DrawList& dl, const engine::UIDrawItem& item, const Box& box,
                          Color color) {
    const float fontPixels = static_cast<float>(item.fontSize) * item.pixelScale;
    if (item.text.empty() || fontPixels < 1.0f) return;
    engine::TextStyle style;
    style.size = fontPixels;
    style.color = color;
    style.weight = engine::FontWeight::Bold;
    style.align = HorizontalAlign(item.alignment);
    style.valign = VerticalAlign(item.alignment);
    // Brightness alone would miss saturated colours: pure red scores only 0.3 but passes here
    // through its full red channel. Dark text fails both tests and stays plain.
    const bool vivid = std::max({color.r, color.g, color.b}) >= 0.9f;
    if (Luminance(color) > 0.55f || vivid) {
        // Light and vivid text sits on busy colours: give it an outline and a drop shadow (a red
        // price would sink into a gold button for a player without red).
        style.outline = std::max(1.0f, fontPixels * 0.08f);
        style.outlineColor = Palette::TextOutline.WithAlpha(color.a);
        style.shadowOffset = V(0.0f, -std::max(1.0f, fontPixels * 0.06f));
        style.shadowColor = Color::Black(0.3f * color.a);
    }
    dl.Text(item.text, box, style);
    ++_stats.texts;
}

void UIPainter::PaintImage(DrawList& dl, const engine::UIDrawItem& item, const Box& box,
                           Color color, glm::vec2 screen) {
    // Counts every image whichever branch paints it; the other image counters cover subsets.
    ++_stats.images;
    const bool radial = item.imageType == engine::ImageType::Filled &&
                        item.fillMethod == engine::FillMethod::Radial360;
    const bool known = !item.sprite.empty() && engine::Sprites::Has(item.sprite);
    const float side = std::min(box.size.x, box.size.y);
    if (radial) {
        ++_stats.fills;
        // A known sprite shows faintly under its radial fill, and the pie then turns translucent
        // white instead of taking the item's colour.
        if (known) engine::Sprites::Draw(dl, item.sprite, box, color.WithAlpha(color.a * 0.3f));
        const float from = RadialStart(item.fillOrigin);
        const float sweep = 2.0f * kPi * std::clamp(item.fillAmount, 0.0f, 1.0f);
        if (sweep > 0.0f) {
            // A clockwise fill of 0.25 starting at the top sweeps from 90 degrees down to 0. Half
            // the shorter side as radius keeps the pie inside the box.
            dl.Pie(box.center(), side * 0.5f, from,
                   item.fillClockwise ? from - sweep : from + sweep,
                   known ? Color::White(0.55f * color.a) : color);
        }
        return;
    }
    if (known) {
        ++_stats.sprites;
        engine::Sprites::Draw(dl, item.sprite, box, color);
        return;
    }
    // Two percent of slack on each axis: on a 1920 by 1080 screen, 1882 by 1059 already counts as
    // full. This is tested before the button case, so a selectable that fills the screen is
    // painted flat.
    const bool fullScreen = box.size.x >= screen.x * 0.98f && box.size.y >= screen.y * 0.98f;
    // An item may come without a graphic; it then has no owner and cannot be a button.
    const engine::GameObject* owner = item.graphic ? &item.graphic->gameObject() : nullptr;
    const bool button = owner && owner->GetComponent<engine::Selectable>() != nullptr;
    if (item.imageType == engine::ImageType::Filled) ++_stats.fills;
    if (fullScreen) {
        // Fades and backdrops cover the screen edge to edge.
        dl.Rect(box, color);
    } else if (button) {
        ++_stats.buttons;
        // The radius stops growing at 36, reached when the shorter side is 150 pixels.
        Button(dl, box, std::min(side * 0.24f, 36.0f), color);
    } else {
        Panel(dl, box, side, color);
    }
}
