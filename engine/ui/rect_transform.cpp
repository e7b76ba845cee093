/*
 * Turns anchors, pivot, size and offset into a rectangle and keeps the Transform's local position
 * in step with it. Reading a rectangle first resolves the parent's, up to a root canvas or a
 * parent without a RectTransform, then reconciles this object with its Transform, so const reads
 * may write. Setters sync to absorb outside moves, compare the new values with the old fields,
 * store them, and sync again where the position depends on them. The last written position and
 * parent are what tell an outside move from the layout's own.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Without a RectTransform on the direct parent, the rectangle is empty at the parent's origin:
// anchors then add nothing and the size is sizeDelta alone.
Rect RectTransform::ParentRectNow() const {
    const RectTransform* p = parentRect();
    return p ? p->rect() : Rect{};
}

void RectTransform::Sync() const { (void)rect(); }

void RectTransform::OnEnable() { NoteLayoutChange(); }

void RectTransform::OnDisable() { NoteLayoutChange(); }

void RectTransform::OnParentChanged() { NoteLayoutChange(); }

void RectTransform::NoteLayoutChange() const { gameObject().scene().world().NoteLayoutChange(); }

// Must run before the new values are stored, since it compares them with the current fields.
void RectTransform::NoteIfChanged(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                                  glm::vec2 sizeDelta, glm::vec2 anchoredPosition) const {
    // Layout groups set their children's rectangles on every pass; only a real change counts, or
    // a pass would always ask for the next one.
    if (anchorMin != _anchorMin || anchorMax != _anchorMax || pivot != _pivot ||
        sizeDelta != _sizeDelta || anchoredPosition != _anchoredPosition) {
        NoteLayoutChange();
    }
}

namespace {
template <typename T>
bool Lost(const Ref<T>& ref) {
    // An index of 0 marks a ref that was never set; a non-zero one that finds nothing had a
    // component which is now gone.
    return ref.Id().index != 0 && !ref.Get();
}
}  // namespace

void RectTransform::RefreshParts() const {
    const auto& components = gameObject().components();
    // The count alone would miss one component removed and another added between two calls, so the
    // refs are checked for loss too. The initial count of -1 matches no real size and forces the
    // first scan.
    if (components.size() == _partsCount && !Lost(_graphic) && !Lost(_group) && !Lost(_layout) &&
        !Lost(_mask) && !Lost(_rectMask)) {
        return;
    }
    _graphic.Reset();
    _group.Reset();
    _layout.Reset();
    _mask.Reset();
    _rectMask.Reset();
    for (const auto& c : components) {
        Component* p = c.get();
        // The first component of each kind wins, and a filled slot skips its cast.
        if (!_graphic) {
            if (auto* g = dynamic_cast<Graphic*>(p)) {
                _graphic = g;
                continue;
            }
        }
        if (!_group) {
            if (auto* g = dynamic_cast<CanvasGroup*>(p)) {
                _group = g;
                continue;
            }
        }
        if (!_layout) {
            if (auto* l = dynamic_cast<LayoutGroup*>(p)) {
                _layout = l;
                continue;
            }
        }
        if (!_mask) {
            if (auto* m = dynamic_cast<Mask*>(p)) {
                _mask = m;
                continue;
            }
        }
        if (!_rectMask) {
            if (auto* m = dynamic_cast<RectMask2D*>(p)) _rectMask = m;
        }
    }
    _partsCount = components.size();
}

RectTransform::Parts RectTransform::parts() const {
    RefreshParts();
    Parts out;
    Graphic* g = _graphic.Get();
    // The graphic and the layout group must also be active in the hierarchy, while the canvas
    // group and the masks below only need to be enabled.
    out.graphic = (g && g->isActiveAndEnabled()) ? g : nullptr;
    CanvasGroup* group = _group.Get();
    out.group = (group && group->enabled()) ? group : nullptr;
    LayoutGroup* layout = _layout.Get();
    out.layout = (layout && layout->isActiveAndEnabled()) ? layout : nullptr;
    const Mask* mask = _mask.Get();
    const bool maskOn = mask && mask->enabled();
    const RectMask2D* rectMask = _rectMask.Get();
    out.clips = maskOn || (rectMask && rectMask->enabled());
    out.hidesOwnGraphic = maskOn && !mask->showMaskGraphic;
    return out;
}

Rect RectTransform::RectFromParent(const Rect& parent) const {
    SyncWithParentRect(parent);
    // With a parent 800 wide, anchors at 0.25 and 0.75 and a sizeDelta of 20, the width is 800 *
    // 0.5 + 20 = 420; a pivot of 0.5 puts the left edge at -210.
    const glm::vec2 size = parent.size * (_anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot * size, size};
}

void RectTransform::SyncWithParentRect(const Rect& parentRect) const {
    Transform& t = transform();
    const glm::vec3 local = t.localPosition();
    const glm::vec2 current{local.x, local.y};
    const ObjectId parentId = t.parent() ? t.parent()->Id() : ObjectId{};
    const glm::vec2 anchorMinPoint = parentRect.position + parentRect.size * _anchorMin;
    const glm::vec2 anchorMaxPoint = parentRect.position + parentRect.size * _anchorMax;
    const glm::vec2 reference = anchorMinPoint + (anchorMaxPoint - anchorMinPoint) * _pivot;
    if (!_hasWritten || parentId != _writtenParent) {
        // New to the layout or moved to another parent: the Transform's position is the truth.
        _anchoredPosition = current - reference;
    } else if (current != _writtenLocal) {
        // Only a move made on the Transform since the last sync gets here: from 30 to 35 adds 5.
        // When just the parent's rectangle changed, the position still equals the written one, so
        // anchoredPosition holds and the Transform follows the new reference point.
        _anchoredPosition += current - _writtenLocal;
    }
    const glm::vec2 pivotPoint = reference + _anchoredPosition;
    // Writes only on a real difference, and keeps z, which the layout does not own.
    if (pivotPoint != current) t.SetLocalPosition({pivotPoint.x, pivotPoint.y, local.z});
    _writtenLocal = pivotPoint;
    _writtenParent = parentId;
    _hasWritten = true;
}

void RectTransform::DriveAsRoot(glm::vec2 size, glm::vec2 center, float scale) {
    _anchorMin = glm::vec2(0.0f);
    _anchorMax = glm::vec2(0.0f);
    _pivot = glm::vec2(0.5f);
    _sizeDelta = size;
    _anchoredPosition = center;
    Transform& t = transform();
    t.SetLocalPosition({center.x, center.y, 0.0f});
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale({scale, scale, 1.0f});
    // Recorded as the layout's own write, so that a later sync does not add this placement to
    // anchoredPosition as an outside move.
    _writtenLocal = center;
    _writtenParent = t.parent() ? t.parent()->Id() : ObjectId{};
    _hasWritten = true;
}

glm::vec2 RectTransform::anchoredPosition() const {
    Sync();
    return _anchoredPosition;
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    Sync();
    NoteIfChanged(v, _anchorMax, _pivot, _sizeDelta, _anchoredPosition);
    // anchoredPosition is kept, so the sync that follows moves the object along with its anchors.
    _anchorMin = v;
    Sync();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    Sync();
    NoteIfChanged(_anchorMin, v, _pivot, _sizeDelta, _anchoredPosition);
    _anchorMax = v;
    Sync();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Sync();
    NoteIfChanged(min, max, _pivot, _sizeDelta, _anchoredPosition);
    _anchorMin = min;
    _anchorMax = max;
    Sync();
}

void RectTransform::SetPivot(glm::vec2 v) {
    Sync();
    NoteIfChanged(_anchorMin, _anchorMax, v, _sizeDelta, _anchoredPosition);
    _pivot = v;
    Sync();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    Sync();
    NoteIfChanged(_anchorMin, _anchorMax, _pivot, v, _anchoredPosition);
    // No second sync: the pivot point does not depend on sizeDelta, so the Transform's position is
    // still right.
    _sizeDelta = v;
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    Sync();
    NoteIfChanged(_anchorMin, _anchorMax, _pivot, _sizeDelta, v);
    _anchoredPosition = v;
    Sync();
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - _sizeDelta * _pivot; }

glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + _sizeDelta * (glm::vec2(1.0f) - _pivot);
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    // Reading offsetMin syncs first, so the fields used below are current.
    const glm::vec2 offset = v - offsetMin();
    NoteIfChanged(_anchorMin, _anchorMax, _pivot, _sizeDelta - offset, _anchoredPosition);
    _sizeDelta -= offset;
    // Moves the pivot just enough to hold the opposite corner. With pivot 0.5, sizeDelta 100 and
    // position 0, raising offsetMin from -50 to -30 gives sizeDelta 80 and position 10, and
    // offsetMax stays at 50.
    SetAnchoredPosition(_anchoredPosition + offset * (glm::vec2(1.0f) - _pivot));
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 offset = v - offsetMax();
    // Noted here because SetAnchoredPosition compares only the position, which does not change
    // when the pivot is 0.
    NoteIfChanged(_anchorMin, _anchorMax, _pivot, _sizeDelta + offset, _anchoredPosition);
    _sizeDelta += offset;
    SetAnchoredPosition(_anchoredPosition + offset * _pivot);
}

Rect RectTransform::rect() const {
    // A root canvas takes its size from the canvas, not from a parent, which ends the walk upward.
    if (_drivingCanvas && _drivingCanvas->isRootCanvas()) {
        _drivingCanvas->DriveRootRect();
        return {-_pivot * _sizeDelta, _sizeDelta};
    }
    // One read of the parent per level keeps a deep hierarchy linear.
    return RectFromParent(ParentRectNow());
}

Rect RectTransform::rectInParent() const {
    const Rect r = rect();
    // Read after rect(), which may have just rewritten the local position.
    const glm::vec3 local = transform().localPosition();
    return {glm::vec2(local.x, local.y) + r.position, r.size};
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {glm::vec3(r.xMin(), r.yMin(), 0.0f), glm::vec3(r.xMin(), r.yMax(), 0.0f),
            glm::vec3(r.xMax(), r.yMax(), 0.0f), glm::vec3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    std::array<glm::vec3, 4> corners = GetLocalCorners();
    // Taken after the corners, because computing them syncs this object and the RectTransforms
    // above it, and the matrix depends on their positions.
    const glm::mat4 m = transform().localToWorldMatrix();
    for (glm::vec3& c : corners) c = glm::vec3(m * glm::vec4(c, 1.0f));
    return corners;
}

Rect RectTransform::ScreenBounds() const {
    const auto corners = GetWorldCorners();
    // A rotated rectangle gets a larger box: a 100 by 100 square turned by 45 degrees gives about
    // 141 by 141.
    glm::vec2 lo(corners[0]);
    glm::vec2 hi(corners[0]);
    for (const glm::vec3& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return Rect::MinMax(lo, hi);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Rect parent = ParentRectNow();
    Sync();
    glm::vec2 sizeDelta = _sizeDelta;
    // Removes what the anchors already contribute: for a size of 300 in a parent of 800 with
    // anchors at 0.25 and 0.75, sizeDelta is 300 - 400 = -100.
    sizeDelta[i] = size - parent.size[i] * (_anchorMax[i] - _anchorMin[i]);
    NoteIfChanged(_anchorMin, _anchorMax, _pivot, sizeDelta, _anchoredPosition);
    _sizeDelta = sizeDelta;
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Left || edge == Edge::Right) ? 0 : 1;
    const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    Sync();
    const float anchor = fromEnd ? 1.0f : 0.0f;
    glm::vec2 anchorMin = _anchorMin;
    glm::vec2 anchorMax = _anchorMax;
    glm::vec2 sizeDelta = _sizeDelta;
    glm::vec2 anchoredPosition = _anchoredPosition;
    anchorMin[axis] = anchor;
    anchorMax[axis] = anchor;
    sizeDelta[axis] = size;
    // Places the pivot so that the near edge lands at the inset. For the right edge, inset 10,
    // size 100 and pivot 0.5 give -10 - 50 = -60, so the rectangle's right side sits at -10. The
    // other axis keeps its values.
    anchoredPosition[axis] =
        fromEnd ? -inset - size * (1.0f - _pivot[axis]) : inset + size * _pivot[axis];
    NoteIfChanged(anchorMin, anchorMax, _pivot, sizeDelta, anchoredPosition);
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _sizeDelta = sizeDelta;
    _anchoredPosition = anchoredPosition;
    Sync();
}

void RectTransform::Stretch() {
    Sync();
    // The pivot is kept; with zero offsets the rectangle fills the parent whatever the pivot is.
    NoteIfChanged(glm::vec2(0.0f), glm::vec2(1.0f), _pivot, glm::vec2(0.0f), glm::vec2(0.0f));
    _anchorMin = glm::vec2(0.0f);
    _anchorMax = glm::vec2(1.0f);
    _sizeDelta = glm::vec2(0.0f);
    _anchoredPosition = glm::vec2(0.0f);
    Sync();
}

}  // namespace engine
