#pragma once
// RectTransform: the 2D layout of a UI object, a component beside the object's Transform.
//
// The model: the Transform's local position is where the pivot sits in the parent's local space,
// and the parent's local origin is the parent's own pivot. anchorMin/anchorMax pick a box inside
// the parent's rectangle (fractions of it); anchoredPosition is the pivot's offset from the point
// of that box given by the pivot fractions; the size is the box's size plus sizeDelta. Rotation
// and scale stay on the Transform and apply about the pivot.
//
// The RectTransform writes the Transform's local position whenever it is read or changed, so
// world positions read from the Transform follow the layout. A move made directly on the
// Transform (a tween, SetPosition, SetParent keeping the world position) is picked up the next
// time the RectTransform is read: the move shifts anchoredPosition by the same amount, or, after
// a change of parent, anchoredPosition is derived afresh from the new local position.
//
// A root canvas drives its own RectTransform to cover the screen (see Canvas), and every canvas
// places its root at the screen centre with its scale factor, so UI world space is screen space:
// pixels, origin at the bottom left, y up.
#include <array>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class LayoutGroup;
class Mask;
class RectMask2D;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    glm::vec2 anchorMin() const { return _anchorMin; }
    glm::vec2 anchorMax() const { return _anchorMax; }
    glm::vec2 pivot() const { return _pivot; }
    glm::vec2 sizeDelta() const { return _sizeDelta; }
    glm::vec2 anchoredPosition() const;
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    // The pivot point stays at anchoredPosition; the rectangle moves around it.
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);

    // Edges relative to the anchor box corners: offsetMin is the bottom-left corner's offset from
    // anchorMin's point, offsetMax the top-right corner's offset from anchorMax's point.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);

    // The rectangle in this object's own local space (origin at the pivot).
    Rect rect() const;
    // The rectangle's bottom-left corner and size in the parent's local space (before this
    // object's rotation and scale).
    Rect rectInParent() const;
    // Corners in world (= screen) space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    std::array<glm::vec3, 4> GetLocalCorners() const;
    // Axis-aligned bounds of the world corners, in screen pixels.
    Rect ScreenBounds() const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors both ends of the axis to one parent edge, then places the rectangle inset from it.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors to the parent's corners with no offsets: fills the parent.
    void Stretch();

    // Shown or hidden, the object enters or leaves its canvas's layout.
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

    RectTransform* parentRect() const;
    // Brings the Transform's local position in line with the layout. Reads do this themselves;
    // the canvas's layout pass does it top-down so that objects nobody reads stay current.
    void Sync() const;

private:
    friend class Canvas;
    friend struct CanvasWalk;
    // The UI components on this object, found once and looked up again only when the object's
    // components change, so the canvas walks need no casts. One graphic and one canvas group per
    // object count.
    struct Parts {
        Graphic* graphic = nullptr;
        CanvasGroup* group = nullptr;
        LayoutGroup* layout = nullptr;
        bool clips = false;
        bool hidesOwnGraphic = false;
    };
    Parts parts() const;
    void RefreshParts() const;
    // Syncs against a parent rectangle the caller already knows and returns the own rectangle.
    Rect RectFromParent(const Rect& parentRect) const;
    void SyncWithParentRect(const Rect& parentRect) const;
    Rect ParentRectNow() const;
    // A root canvas sets the rectangle and places the object itself.
    void DriveAsRoot(glm::vec2 size, glm::vec2 center, float scale);
    // Tells the canvases that a layout input changed, when one did.
    void NoteLayoutChange() const;
    void NoteIfChanged(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                       glm::vec2 sizeDelta, glm::vec2 anchoredPosition) const;

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _sizeDelta{100.0f};
    mutable glm::vec2 _anchoredPosition{0.0f};
    mutable glm::vec2 _writtenLocal{0.0f};
    mutable ObjectId _writtenParent;
    mutable bool _hasWritten = false;
    Canvas* _drivingCanvas = nullptr;  // set by a Canvas on the same object
    mutable size_t _partsCount = static_cast<size_t>(-1);
    mutable Ref<Graphic> _graphic;
    mutable Ref<CanvasGroup> _group;
    mutable Ref<LayoutGroup> _layout;
    mutable Ref<Mask> _mask;
    mutable Ref<RectMask2D> _rectMask;
};

}  // namespace engine
