#pragma once
// LayoutGroup: places its active children in a row (HorizontalLayoutGroup) or a column
// (VerticalLayoutGroup) inside its rectangle less the padding, with spacing between them.
//
// Along the row, a child's size, when the group controls it, lies between its min and preferred
// size (the preferred sizes when they fit, squeezed toward the mins when not) plus a share of the
// space left over, in proportion to its flexible size. When the group does not control the size,
// the child keeps its own size. If the children do not fill the row, childAlignment places the
// block. Across the row, a controlled child fills the space (capped at its preferred size unless
// flexible); otherwise it keeps its size and is aligned. Children with a LayoutElement that ignores
// layout are left alone.
//
// The root canvas runs every enabled group top-down each LateUpdate and before drawing and
// raycasting; ApplyLayout runs one group on demand.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    void ApplyLayout();
    void OnEnable() override;
    void OnDisable() override;

    // The sizes of a child as the group sees them (public for tests and custom layouts).
    struct ChildSizes {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };
    static ChildSizes SizesOf(const RectTransform& child, int axis, bool controlSize);

protected:
    explicit LayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    void LayoutAlong(int axis);
    void LayoutAcross(int axis);

    bool _vertical;
    std::vector<RectTransform*> _children;  // reused every pass
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace engine
