#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

namespace {

struct DrawState {
    CanvasGroup::Effective group;
    bool clipped = false;
    Rect clip;
};

struct MaskInfo {
    bool clips = false;
    bool hidesOwnGraphic = false;
};

MaskInfo MaskOf(const GameObject& go) {
    MaskInfo info;
    for (const auto& c : go.components()) {
        if (!c->enabled()) continue;
        if (const auto* mask = dynamic_cast<const Mask*>(c.get())) {
            info.clips = true;
            info.hidesOwnGraphic = info.hidesOwnGraphic || !mask->showMaskGraphic;
        } else if (dynamic_cast<const RectMask2D*>(c.get())) {
            info.clips = true;
        }
    }
    return info;
}

void VisitLayout(Transform& t) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    if (const RectTransform* rt = go.GetComponent<RectTransform>()) rt->Sync();
    for (const auto& c : go.components()) {
        auto* group = dynamic_cast<LayoutGroup*>(c.get());
        if (group && group->isActiveAndEnabled()) group->ApplyLayout();
    }
    for (Transform* child : t.children()) VisitLayout(*child);
}

void VisitDraw(Transform& t, DrawState state, const Canvas& canvas, std::vector<UIDrawItem>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    state.group = CanvasGroup::Apply(go, state.group);
    const RectTransform* rt = go.GetComponent<RectTransform>();
    const MaskInfo mask = MaskOf(go);
    if (rt && !mask.hidesOwnGraphic) {
        for (const auto& c : go.components()) {
            const auto* g = dynamic_cast<const Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            glm::vec4 color = g->color * g->tint();
            color.w *= state.group.alpha;
            if (color.w <= 0.0f) continue;  // nothing to see
            UIDrawItem& item = out.emplace_back();
            item.graphic = g;
            item.canvas = &canvas;
            item.canvasSortOrder = canvas.sortOrder;
            const auto corners = rt->GetWorldCorners();
            for (int i = 0; i < 4; ++i) item.corners[i] = glm::vec2(corners[i]);
            const glm::vec2 right = item.corners[3] - item.corners[0];
            item.rotationDegrees = glm::degrees(std::atan2(right.y, right.x));
            const glm::vec3 up = t.TransformDirection({0.0f, 1.0f, 0.0f}) * t.lossyScale().y;
            item.pixelScale = glm::length(glm::vec2(up));
            item.color = color;
            item.material = g->materialName;
            item.clipped = state.clipped;
            item.clipRect = state.clip;
            g->FillDrawItem(item);
        }
    }
    if (rt && mask.clips) {
        const Rect bounds = rt->ScreenBounds();
        state.clip = state.clipped ? state.clip.Intersect(bounds) : bounds;
        state.clipped = true;
    }
    for (Transform* child : t.children()) VisitDraw(*child, state, canvas, out);
}

void VisitRaycast(Transform& t, CanvasGroup::Effective group, glm::vec2 point, Canvas& canvas,
                  int& depth, std::vector<RaycastResult>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    group = CanvasGroup::Apply(go, group);
    const RectTransform* rt = go.GetComponent<RectTransform>();
    for (const auto& c : go.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        ++depth;
        if (!g->raycastTarget || !group.blocksRaycasts || !g->HitTest(point)) continue;
        RaycastResult& hit = out.emplace_back();
        hit.gameObject = &go;
        hit.graphic = g;
        hit.canvas = &canvas;
        hit.sortOrder = canvas.sortOrder;
        hit.depth = depth;
        hit.screenPosition = point;
    }
    // Outside a mask nothing below it can be hit.
    if (rt && MaskOf(go).clips && !RectTransformUtility::RectangleContainsScreenPoint(*rt, point)) {
        return;
    }
    for (Transform* child : t.children()) VisitRaycast(*child, group, point, canvas, depth, out);
}

}  // namespace

void Canvas::Awake() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = &gameObject().AddComponent<RectTransform>();
    rt->_drivingCanvas = this;
}

void Canvas::OnEnable() {
    _enableSequence = ++_nextSequence;
    _enabled.push_back(this);
}

void Canvas::OnDisable() { std::erase(_enabled, this); }

void Canvas::OnDestroy() {
    std::erase(_enabled, this);
    if (RectTransform* rt = GetComponent<RectTransform>(); rt && rt->_drivingCanvas == this) {
        rt->_drivingCanvas = nullptr;
    }
}

void Canvas::LateUpdate() {
    if (isRootCanvas()) UpdateLayout();
}

RectTransform& Canvas::rectTransform() const { return *GetComponent<RectTransform>(); }

bool Canvas::isRootCanvas() const {
    for (const Transform* p = transform().parent(); p; p = p->parent()) {
        if (p->gameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    for (const Transform* p = transform().parent(); p; p = p->parent()) {
        if (auto* c = p->gameObject().GetComponent<Canvas>()) root = c;
    }
    return *root;
}

glm::vec2 Canvas::screenSize() const {
    if (_screenOverride.x > 0.0f && _screenOverride.y > 0.0f) return _screenOverride;
    return {static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())};
}

float Canvas::scaleFactor() const {
    if (const auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        return scaler->ComputeScaleFactor(screenSize());
    }
    return 1.0f;
}

void Canvas::DriveRootRect() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const glm::vec2 screen = glm::max(screenSize(), glm::vec2(0.0f));
    const float scale = scaleFactor();
    rt->DriveAsRoot(screen / scale, screen * 0.5f, scale);
}

void Canvas::UpdateLayout() { VisitLayout(transform()); }

void Canvas::CollectDrawItems(std::vector<UIDrawItem>& out) {
    if (!isRootCanvas() || !isActiveAndEnabled()) return;
    UpdateLayout();
    VisitDraw(transform(), DrawState{}, *this, out);
}

void Canvas::CollectAllDrawItems(std::vector<UIDrawItem>& out) {
    out.clear();
    for (Canvas* c : RootCanvasesInDrawOrder()) c->CollectDrawItems(out);
}

void Canvas::Raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& out) {
    if (!isRootCanvas() || !isActiveAndEnabled()) return;
    const size_t first = out.size();
    int depth = 0;
    VisitRaycast(transform(), CanvasGroup::Effective{}, screenPoint, *this, depth, out);
    // The walk finds them back to front; rays want the topmost first.
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvasesInDrawOrder()) c->UpdateLayout();
}

const std::vector<Canvas*>& Canvas::RootCanvasesInDrawOrder() {
    _sorted.clear();
    for (Canvas* c : _enabled) {
        if (c->isRootCanvas()) _sorted.push_back(c);
    }
    std::sort(_sorted.begin(), _sorted.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->_enableSequence < b->_enableSequence;
    });
    return _sorted;
}

}  // namespace engine
