/*
 * Arranges a group's children in a row or a column. ApplyLayout gathers them into _children, then
 * LayoutAlong shares out the main axis and LayoutAcross sizes each child on the other. Both ask
 * SizesOf for min, preferred and flexible sizes, with axis 0 for horizontal and 1 for vertical.
 * Space goes first to min sizes, then towards preferred ones, and what is left is split by
 * flexible weight.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

const LayoutElement* ElementOf(const GameObject& go) {
    const auto* le = go.GetComponent<LayoutElement>();
    // A disabled element counts as absent, so its sizes and its ignoreLayout flag have no effect.
    return (le && le->enabled()) ? le : nullptr;
}

// Negative means not set, so 0 is a real choice: a preferred width of 0 overrides a label's own
// width.
float Pick(float value, float fallback) { return value >= 0.0f ? value : fallback; }

}  // namespace

void LayoutGroup::OnEnable() { gameObject().scene().world().NoteLayoutChange(); }

void LayoutGroup::OnDisable() { gameObject().scene().world().NoteLayoutChange(); }

LayoutGroup::ChildSizes LayoutGroup::SizesOf(const RectTransform& child, int axis,
                                             bool controlSize) {
    const GameObject& go = child.gameObject();
    const LayoutElement* le = ElementOf(go);
    ChildSizes s;
    if (!controlSize) {
        // A child whose size is not controlled reports its present size as both min and preferred,
        // so its slot never shrinks below it.
        s.min = s.preferred = child.rect().size[axis];
        return s;
    }
    float ownPreferred = 0.0f;
    if (const auto* text = go.GetComponent<Text>(); text && text->enabled()) {
        ownPreferred = text->PreferredSize()[axis];
    }
    if (le) {
        s.min = Pick(axis == 0 ? le->minWidth : le->minHeight, 0.0f);
        s.preferred = Pick(axis == 0 ? le->preferredWidth : le->preferredHeight, ownPreferred);
        s.flexible = Pick(axis == 0 ? le->flexibleWidth : le->flexibleHeight, 0.0f);
    } else {
        s.preferred = ownPreferred;
    }
    // Keeps preferred minus min from going negative where LayoutAlong interpolates between them.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

void LayoutGroup::ApplyLayout() {
    // LayoutAlong and LayoutAcross use this component without testing it, so they rely on this
    // check.
    if (!GetComponent<RectTransform>()) return;
    _children.clear();
    for (Transform* t : transform().children()) {
        GameObject& go = t->gameObject();
        if (!go.activeSelf()) continue;
        auto* rt = go.GetComponent<RectTransform>();
        if (!rt) continue;
        if (const LayoutElement* le = ElementOf(go); le && le->ignoreLayout) continue;
        _children.push_back(rt);
    }
    if (reverseArrangement) std::reverse(_children.begin(), _children.end());
    const int along = _vertical ? 1 : 0;
    LayoutAlong(along);
    LayoutAcross(1 - along);
}

void LayoutGroup::LayoutAlong(int axis) {
    const Rect r = GetComponent<RectTransform>()->rect();
    const float padStart = axis == 0 ? padding.left : padding.top;
    const float padEnd = axis == 0 ? padding.right : padding.bottom;
    const float inner = r.size[axis] - padStart - padEnd;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;

    float sumMin = 0.0f;
    float sumPreferred = 0.0f;
    float sumFlexible = 0.0f;
    for (const RectTransform* child : _children) {
        ChildSizes s = SizesOf(*child, axis, control);
        // Force expand gives each child at least one share of the spare space.
        if (expand) s.flexible = std::max(s.flexible, 1.0f);
        sumMin += s.min;
        sumPreferred += s.preferred;
        sumFlexible += s.flexible;
    }
    // The empty case is split off because size() - 1 is unsigned and would wrap.
    const float gaps =
        _children.empty() ? 0.0f : spacing * static_cast<float>(_children.size() - 1);
    const float totalMin = sumMin + gaps;
    const float totalPreferred = sumPreferred + gaps;
    // 0: everyone at min size, 1: everyone at preferred size.
    float preferredRatio = 1.0f;
    if (totalPreferred > totalMin) {
        // With min 100, preferred 300 and 200 available the ratio is 0.5, so each child sits
        // halfway. Below the total min it is 0 and the children overflow. When both totals are
        // equal the division is skipped and the ratio stays 1.
        preferredRatio = std::clamp((inner - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    }
    float flexibleShare = 0.0f;
    if (inner > totalPreferred && sumFlexible > 0.0f) {
        // With 100 spare and weights 1 and 3 the share is 25, so the slots gain 25 and 75.
        flexibleShare = (inner - totalPreferred) / sumFlexible;
    }
    const float used =
        flexibleShare > 0.0f ? inner : totalMin + (totalPreferred - totalMin) * preferredRatio;
    // Row runs from the left, column from the top.
    const float align =
        axis == 0 ? HorizontalFraction(childAlignment) : 1.0f - VerticalFraction(childAlignment);
    const auto edge = axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top;

    // With 300 available, 200 used and an align of 0.5, the first child starts 50 past the
    // padding. A flexible share uses up the space, so alignment then moves nothing.
    float pos = padStart + (inner - used) * align;
    for (RectTransform* child : _children) {
        // Must follow the same rules as the summing loop above, or the slots would not add up to
        // the used length.
        ChildSizes s = SizesOf(*child, axis, control);
        if (expand) s.flexible = std::max(s.flexible, 1.0f);
        const float slot =
            s.min + (s.preferred - s.min) * preferredRatio + s.flexible * flexibleShare;
        if (control) {
            child->SetInsetAndSizeFromParentEdge(edge, pos, slot);
        } else {
            const float own = child->rect().size[axis];
            // The child keeps its own size and is aligned in its slot: 60 in a slot of 100 at 0.5
            // is inset by 20.
            child->SetInsetAndSizeFromParentEdge(edge, pos + (slot - own) * align, own);
        }
        pos += slot + spacing;
    }
}

// Here children do not compete for space; each is sized and aligned against the full inner length.
void LayoutGroup::LayoutAcross(int axis) {
    const Rect r = GetComponent<RectTransform>()->rect();
    const float padStart = axis == 0 ? padding.left : padding.top;
    const float padEnd = axis == 0 ? padding.right : padding.bottom;
    const float inner = r.size[axis] - padStart - padEnd;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float align =
        axis == 0 ? HorizontalFraction(childAlignment) : 1.0f - VerticalFraction(childAlignment);
    const auto edge = axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top;

    for (RectTransform* child : _children) {
        ChildSizes s = SizesOf(*child, axis, control);
        if (expand) s.flexible = std::max(s.flexible, 1.0f);
        float size = child->rect().size[axis];
        if (control) {
            const float cap = s.flexible > 0.0f ? inner : s.preferred;
            // Min wins over the available space: with 100 available, preferred 150 and min 120,
            // the child gets 120 and overflows.
            size = std::max(s.min, std::min(inner, cap));
        }
        child->SetInsetAndSizeFromParentEdge(edge, padStart + (inner - size) * align, size);
    }
}

}  // namespace engine
