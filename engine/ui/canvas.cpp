/*
 * Lays out, draws and hit-tests UI trees by recursive walks that hand each node's rectangle and
 * matrix down to its children. Collecting draw items brings the layout up to date first, while
 * Raycast does no layout and relies on an earlier pass. Enabled canvases register in a per-world
 * list, from which the root ones are picked and sorted for each pass over the whole world. A
 * layout pass is skipped while the world's stamp, the screen size and the scale are those of the
 * last settled pass.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Passed by value down the draw walk, so a group or mask changes it for its own subtree and
// siblings still start from their parent's state.
struct DrawState {
    CanvasGroup::Effective group;
    bool clipped = false;
    // Screen-space bounds, meaningful only while clipped is true.
    Rect clip;
};

// Matrices act from right to left: scale first, then rotation, then translation.
glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.0f), t.localScale());
}

// Where the line through a screen point along the screen normal meets the rectangle's plane, in
// its local space; false when the plane is edge-on or collapsed.
bool LocalPoint(const glm::mat4& world, glm::vec2 screen, glm::vec2& local) {
    // A collapsed matrix, such as one with zero scale, has no finite inverse; the checks below
    // turn that into a miss.
    const glm::mat4 inverse = glm::inverse(world);
    const glm::vec4 origin = inverse * glm::vec4(screen, 0.0f, 1.0f);
    const glm::vec4 along = inverse * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
    // The negated comparison also rejects NaN, which a plain less-than test would let through.
    if (!(std::abs(along.z) > 1e-9f)) return false;
    // Solves origin.z + t * along.z = 0: with 6 and 2, t is -3 and the point lands on the local
    // plane z = 0.
    const float t = -origin.z / along.z;
    local = glm::vec2(origin) + t * glm::vec2(along);
    return std::isfinite(local.x) && std::isfinite(local.y);
}

// RectTransform is final, so a type compare finds it without a cast; it is nearly always the
// object's second component. The compare is by address: type_info's own operator== falls back to
// comparing the mangled names, a string compare per component per walk, and the game is one
// executable in which every type has one type_info.
const RectTransform* RectOf(const GameObject& go) {
    const std::type_info& wanted = typeid(RectTransform);
    for (const auto& c : go.components()) {
        const Component& component = *c;
        if (&typeid(component) == &wanted) return static_cast<const RectTransform*>(&component);
    }
    return nullptr;
}

// An early failure in LocalPoint leaves local unset, so the rectangle test must stay second.
bool Contains(const glm::mat4& world, const Rect& rect, glm::vec2 screen) {
    glm::vec2 local;
    return LocalPoint(world, screen, local) && rect.Contains(local);
}

}  // namespace

// The canvas walks, top-down: each node's rectangle and world matrix come from its parent's, so a
// walk costs one step per object.
struct CanvasWalk {
    struct Node {
        Rect rect;
        glm::mat4 world{1.0f};
        RectTransform::Parts parts;
        const RectTransform* rt = nullptr;
    };

    // The rectangle and the UI parts, without the world matrix: layout needs no matrices.
    static Node EnterRect(Transform& t, const Rect& parentRect, bool root) {
        // Without a RectTransform the node keeps its default rectangle, and its children are
        // measured against that.
        Node n;
        n.rt = RectOf(t.gameObject());
        if (n.rt) {
            // The root's rectangle does not come from a parent, so the Rect{} its callers pass is
            // only a placeholder.
            n.rect = root ? n.rt->rect() : n.rt->RectFromParent(parentRect);
            n.parts = n.rt->parts();
        }
        return n;
    }

    static Node Enter(Transform& t, const Rect& parentRect, const glm::mat4& parentWorld,
                      bool root) {
        Node n = EnterRect(t, parentRect, root);
        // The root's full matrix already includes everything above it; below the root, each level
        // multiplies in just its own local part.
        n.world = root ? t.localToWorldMatrix() : parentWorld * LocalMatrix(t);
        return n;
    }

    // Gives one node's group values folded into the inherited ones. The group comes from the
    // rectangle's parts, which spares a component scan; only objects without a RectTransform need
    // CanvasGroup::Apply. The folding rules must match the ones there.
    static CanvasGroup::Effective Group(const GameObject& go, const Node& n,
                                        CanvasGroup::Effective inherited) {
        if (!n.rt) return CanvasGroup::Apply(go, inherited);
        if (!n.parts.group) return inherited;
        const CanvasGroup& g = *n.parts.group;
        // The reset comes before this group's own values are folded in, so those still count: 0.5
        // inherited and 0.8 here gives 0.8, not 0.4.
        if (g.ignoreParentGroups) inherited = CanvasGroup::Effective{};
        inherited.alpha *= std::clamp(g.alpha, 0.0f, 1.0f);
        inherited.interactable = inherited.interactable && g.interactable;
        inherited.blocksRaycasts = inherited.blocksRaycasts && g.blocksRaycasts;
        return inherited;
    }

    static void Layout(Transform& t, const Rect& parentRect, bool root) {
        if (!t.gameObject().activeInHierarchy()) return;
        const Node n = EnterRect(t, parentRect, root);
        // The group must place its children before the loop visits them, because each child's
        // rectangle is computed on entry.
        if (n.parts.layout) n.parts.layout->ApplyLayout();
        for (Transform* child : t.children()) Layout(*child, n.rect, false);
    }

    static void Draw(Transform& t, const Rect& parentRect, const glm::mat4& parentWorld,
                     DrawState state, bool root, const Canvas& canvas,
                     std::vector<UIDrawItem>& out) {
        GameObject& go = t.gameObject();
        if (!go.activeInHierarchy()) return;
        const Node n = Enter(t, parentRect, parentWorld, root);
        state.group = Group(go, n, state.group);
        // Hiding the graphic skips only its own item; the node's clipping and its children carry
        // on below.
        if (const Graphic* g = n.parts.graphic; g && !n.parts.hidesOwnGraphic) {
            glm::vec4 color = g->color * g->tint();
            color.w *= state.group.alpha;
            // A fully transparent graphic adds no item, but its children are still walked.
            if (color.w > 0.0f) {
                UIDrawItem& item = out.emplace_back();
                item.graphic = g;
                item.canvas = &canvas;
                item.canvasSortOrder = canvas.sortOrder;
                const Rect& r = n.rect;
                // Corners run round the edge from the minimum: a 4 by 2 rectangle at the origin
                // gives (0,0), (0,2), (4,2), (4,0).
                const glm::vec2 local[4] = {
                    r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
                for (int i = 0; i < 4; ++i) {
                    item.corners[i] = glm::vec2(n.world * glm::vec4(local[i], 0.0f, 1.0f));
                }
                // The first column is where the local x axis points on screen; (0, 2) gives 90
                // degrees, whatever its length.
                const glm::vec2 right(n.world[0]);
                item.rotationDegrees = glm::degrees(std::atan2(right.y, right.x));
                // Screen pixels per local unit along y: 2 for an unrotated node scaled by 2.
                item.pixelScale = glm::length(glm::vec2(n.world[1]));
                item.color = color;
                item.material = g->materialName;
                item.clipped = state.clipped;
                // The item takes the clip set by its ancestors; a mask's own bounds are added
                // further down, so they never cut its own graphic.
                item.clipRect = state.clip;
                // Runs last, when the shared fields are already filled in.
                g->FillDrawItem(item);
            }
        }
        if (n.parts.clips) {
            // The bounds start inside out so that the first corner sets both.
            glm::vec2 lo(std::numeric_limits<float>::max());
            glm::vec2 hi(std::numeric_limits<float>::lowest());
            for (const glm::vec2 c :
                 {n.rect.min(), n.rect.max(), glm::vec2(n.rect.xMin(), n.rect.yMax()),
                  glm::vec2(n.rect.xMax(), n.rect.yMin())}) {
                const glm::vec2 p(n.world * glm::vec4(c, 0.0f, 1.0f));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            // Clipping uses the upright box around the corners, so a 2 by 2 mask turned 45 degrees
            // clips to about 2.83 by 2.83. Raycast tests the turned rectangle itself.
            const Rect bounds = Rect::MinMax(lo, hi);
            // Nested masks can only narrow the area.
            state.clip = state.clipped ? state.clip.Intersect(bounds) : bounds;
            state.clipped = true;
        }
        for (Transform* child : t.children())
            Draw(*child, n.rect, n.world, state, false, canvas, out);
    }

    // Visits nodes in drawing order. The depth counter is shared by reference across the whole
    // tree, while group is a copy that affects only the subtree.
    static void Raycast(Transform& t, const Rect& parentRect, const glm::mat4& parentWorld,
                        CanvasGroup::Effective group, bool root, glm::vec2 point, Canvas& canvas,
                        int& depth, std::vector<RaycastResult>& out) {
        GameObject& go = t.gameObject();
        if (!go.activeInHierarchy()) return;
        const Node n = Enter(t, parentRect, parentWorld, root);
        group = Group(go, n, group);
        if (Graphic* g = n.parts.graphic) {
            // Graphics that are missed count too, so depth gives the place in the walk and not the
            // number of hits.
            ++depth;
            if (g->raycastTarget && group.blocksRaycasts && Contains(n.world, n.rect, point)) {
                RaycastResult& hit = out.emplace_back();
                hit.gameObject = &go;
                hit.graphic = g;
                hit.canvas = &canvas;
                hit.sortOrder = canvas.sortOrder;
                hit.depth = depth;
                hit.screenPosition = point;
            }
        }
        // Outside a mask nothing below it can be hit.
        if (n.parts.clips && !Contains(n.world, n.rect, point)) return;
        for (Transform* child : t.children()) {
            Raycast(*child, n.rect, n.world, group, false, point, canvas, depth, out);
        }
    }
};

// Makes sure a RectTransform exists, which rectTransform() later dereferences without a check, and
// links it back to this canvas.
void Canvas::Awake() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = &gameObject().AddComponent<RectTransform>();
    rt->_drivingCanvas = this;
}

struct Canvas::Lists {
    std::vector<Canvas*> enabled;
    // Rebuilt by each RootCanvasesInDrawOrder call and returned by reference, so a result holds
    // only until the next call.
    std::vector<Canvas*> sorted;
    // Only counts up, so a canvas that is enabled again moves on top of others with the same
    // sortOrder.
    int nextSequence = 0;
    // Zero in either direction means no override.
    glm::vec2 screenOverride{0.0f};
};

Canvas::Lists& Canvas::lists() const { return gameObject().scene().world().State<Lists>(); }

void Canvas::OnEnable() {
    // Forces a pass even if the stamp, screen and scale still match the last one.
    _layoutSettled = false;
    Lists& l = lists();
    _enableSequence = ++l.nextSequence;
    l.enabled.push_back(this);
}

void Canvas::OnDisable() { std::erase(lists().enabled, this); }

void Canvas::OnDestroy() {
    std::erase(lists().enabled, this);
    // Clears the link only if it still points here, so another canvas's link survives.
    if (RectTransform* rt = GetComponent<RectTransform>(); rt && rt->_drivingCanvas == this) {
        rt->_drivingCanvas = nullptr;
    }
}

// A nested canvas is laid out by its root's walk.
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
        // Keeps overwriting on the way up, so the topmost canvas wins.
        if (auto* c = p->gameObject().GetComponent<Canvas>()) root = c;
    }
    return *root;
}

glm::vec2 Canvas::screenSize() const {
    const glm::vec2 over = lists().screenOverride;
    if (over.x > 0.0f && over.y > 0.0f) return over;
    return {static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())};
}

float Canvas::scaleFactor() const {
    if (const auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        return scaler->ComputeScaleFactor(screenSize());
    }
    return 1.0f;
}

// Sizes the root in canvas units and places it in pixels: a 540 by 960 screen at scale 0.5 gives a
// 1080 by 1920 rectangle centred at (270, 480). The division needs a non-zero scale.
void Canvas::DriveRootRect() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const glm::vec2 screen = glm::max(screenSize(), glm::vec2(0.0f));
    const float scale = scaleFactor();
    rt->DriveAsRoot(screen / scale, screen * 0.5f, scale);
}

void Canvas::UpdateLayout() {
    World& world = gameObject().scene().world();
    const glm::vec2 screen = screenSize();
    const float scale = scaleFactor();
    // Read before the walk, so that changes the walk itself makes show up as a different stamp
    // afterwards.
    const uint64_t stamp = world.layoutStamp();
    if (_layoutSettled && stamp == _laidOutStamp && screen == _laidOutScreen &&
        scale == _laidOutScale) {
        return;
    }
    CanvasWalk::Layout(transform(), Rect{}, true);
    // A group that moved its children asks for one more pass, as a pass every frame would have
    // given them, until a pass changes nothing.
    _layoutSettled = world.layoutStamp() == stamp;
    // This is the stamp from before the pass. If the pass moved it, the cleared flag alone makes
    // the next call run again.
    _laidOutStamp = stamp;
    _laidOutScreen = screen;
    _laidOutScale = scale;
}

void Canvas::CollectDrawItems(std::vector<UIDrawItem>& out) {
    if (!isRootCanvas() || !isActiveAndEnabled()) return;
    UpdateLayout();
    CanvasWalk::Draw(transform(), Rect{}, glm::mat4(1.0f), DrawState{}, true, *this, out);
}

void Canvas::CollectAllDrawItems(std::vector<UIDrawItem>& out) {
    out.clear();
    for (Canvas* c : RootCanvasesInDrawOrder()) c->CollectDrawItems(out);
}

void Canvas::Raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& out) {
    if (!isRootCanvas() || !isActiveAndEnabled()) return;
    // Marks where this canvas's hits begin, so earlier entries stay put: A already there, then B
    // and C found, ends as A, C, B.
    const size_t first = out.size();
    int depth = 0;
    CanvasWalk::Raycast(transform(), Rect{}, glm::mat4(1.0f), CanvasGroup::Effective{}, true,
                        screenPoint, *this, depth, out);
    // The walk finds them back to front; rays want the topmost first.
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvasesInDrawOrder()) c->UpdateLayout();
}

void Canvas::SetScreenSizeOverride(glm::vec2 size) {
    if (World* w = World::Current()) w->State<Lists>().screenOverride = size;
}

const std::vector<Canvas*>& Canvas::RootCanvasesInDrawOrder() {
    // Static, so that a reference to it stays valid after the return.
    static const std::vector<Canvas*> kNone;
    World* w = World::Current();
    if (!w) return kNone;
    Lists& l = w->State<Lists>();
    l.sorted.clear();
    for (Canvas* c : l.enabled) {
        // Tested on each call, because reparenting can change which canvases are roots.
        if (c->isRootCanvas()) l.sorted.push_back(c);
    }
    // std::sort is not stable; the enable sequence settles ties and keeps equal orders from
    // swapping between frames.
    std::sort(l.sorted.begin(), l.sorted.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->_enableSequence < b->_enableSequence;
    });
    return l.sorted;
}

}  // namespace engine
