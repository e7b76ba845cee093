/*
 * Works out whether a touch aimed at a scene object would reach it, and words the reason when it
 * would not. Find, Names and Elements pick objects from the loaded scenes and pass them to Check,
 * which refuses inactive ones and then sends those with a RectTransform to CheckUI and the rest to
 * CheckWorld. Both end by casting a ray through the current EventSystem, so whatever lies on top
 * at that moment counts. Point runs the same tests without the ray and keeps just the position.
 * Results are computed from the live world on each call and nothing is cached.
 */
#include "engine/ui/tappable.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace {

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

// Rounds to whole pixels: (640.4, 359.6) becomes "(640, 360)". A text too long for the buffer is
// cut by snprintf, not overrun.
std::string PointText(glm::vec2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", static_cast<double>(p.x),
                  static_cast<double>(p.y));
    return text;
}

// `point` is left out when there is no usable spot to touch, and Tappable::Point then returns
// nothing for the object.
TapTarget Refused(TapStatus status, std::string why, std::optional<glm::vec2> point = {}) {
    return TapTarget{status, point, std::move(why)};
}

// Press, click, drag and drop handlers; hover alone does not make a thing tappable.
bool TakesPointer(const Component& c) {
    // A switched-off component does not count, so an object whose sole handler is disabled reads
    // as taking no pointer events.
    if (!c.isActiveAndEnabled()) return false;
    // The handler interfaces are unrelated to Component, so each cast goes sideways through the
    // object's real type and gives null when that type lacks the interface.
    const Component* p = &c;
    return dynamic_cast<const IPointerDownHandler*>(p) ||
           dynamic_cast<const IPointerUpHandler*>(p) ||
           dynamic_cast<const IPointerClickHandler*>(p) ||
           dynamic_cast<const IBeginDragHandler*>(p) || dynamic_cast<const IDragHandler*>(p) ||
           dynamic_cast<const IDropHandler*>(p);
}

bool HasRayTarget(const GameObject& object) {
    const auto* g = object.GetComponent<Graphic>();
    return g && g->isActiveAndEnabled() && g->raycastTarget;
}

// The nearest object from this one up that is switched off itself.
const GameObject* InactiveAncestor(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (!t->gameObject().activeSelf()) return &t->gameObject();
    }
    // Reached when no object on the way up is switched off itself; the result is therefore never
    // null and callers can dereference it.
    return &object;
}

// The nearest enabled canvas group, from the object up, that switches `flag` off; the walk stops
// after a group that ignores its parents, as the effective values do.
const GameObject* GroupSwitchingOff(const GameObject& object, bool CanvasGroup::*flag) {
    // `flag` is a member pointer, so one walk serves both `interactable` and `blocksRaycasts`.
    // Disabled groups neither switch anything off nor stop the walk.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool cutOff = false;
        for (const CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!(group->*flag)) return &t->gameObject();
            cutOff = cutOff || group->ignoreParentGroups;
        }
        // Tested after the inner loop, so every group on this object is looked at before its
        // parents are cut off.
        if (cutOff) break;
    }
    return nullptr;
}

// An object counts as inside itself.
bool IsInside(const GameObject& object, const GameObject& root) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (&t->gameObject() == &root) return true;
    }
    return false;
}

// The screen's edges count as on screen.
bool OnScreen(glm::vec2 p, glm::vec2 screen) {
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= screen.x && p.y <= screen.y;
}

bool HandlesPointer(const GameObject& object) {
    return std::any_of(object.components().begin(), object.components().end(),
                       [](const auto& c) { return TakesPointer(*c); });
}

// The UI element a touch at the point meets first; null when it meets none.
const GameObject* TopUIHit(glm::vec2 point) {
    const EventSystem* events = EventSystem::Current();
    if (!events) return nullptr;
    const std::vector<RaycastResult> hits = events->RaycastAll(point);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

// Named in a "covers it" message: the element that takes a touch meeting `top` (a button rather
// than its label), else `top` itself.
std::string CoverName(const GameObject& top) {
    // The walk starts at `top` itself: a touch that meets a label without handlers on a button
    // named Play gives 'Play'.
    for (const Transform* t = &top.transform(); t; t = t->parent()) {
        if (HandlesPointer(t->gameObject())) return Quoted(t->gameObject().name());
    }
    return Quoted(top.name());
}

template <typename Visit>
void ForEachObject(const Transform& t, Visit& visit) {
    // Parents are visited before their children, and inactive objects are visited too; visitors
    // filter for themselves.
    visit(t.gameObject());
    for (const Transform* child : t.children()) ForEachObject(*child, visit);
}

template <typename Visit>
void ForEachObject(Visit&& visit) {
    const World* world = World::Current();
    if (!world) return;
    for (const Scene* scene : world->LoadedScenes()) {
        for (const GameObject* root : scene->GetRootGameObjects())
            ForEachObject(root->transform(), visit);
    }
}

}  // namespace

TapTarget Tappable::Find(std::string_view name) const {
    // Most names belong to one object: the world's flat lookup answers without a walk, and the
    // walk over every object only runs for a name it finds out of reach.
    const World* world = World::Current();
    const GameObject* first = world ? world->Find(name) : nullptr;
    if (!first) return Refused(TapStatus::Unknown, "no object of the loaded scenes has this name");
    TapTarget best = Check(*first);
    if (best.tappable()) return best;
    ForEachObject([&](const GameObject& object) {
        if (best.tappable() || &object == first || object.name() != name) return;
        TapTarget target = Check(object);
        // Relies on the declared order of TapStatus: an earlier status is a better answer. The
        // strict comparison keeps the first object found on a tie.
        if (target.status < best.status) best = std::move(target);
    });
    return best;
}

TapTarget Tappable::Check(const GameObject& object) const {
    if (!object.activeInHierarchy()) {
        const GameObject* off = InactiveAncestor(object);
        return Refused(TapStatus::Hidden,
                       off == &object ? "it is hidden (inactive)"
                                      : "it is hidden (" + Quoted(off->name()) + " is inactive)");
    }
    return object.GetComponent<RectTransform>() ? CheckUI(object, true) : CheckWorld(object, true);
}

std::optional<glm::vec2> Tappable::Point(const GameObject& object) const {
    if (!object.activeInHierarchy()) return std::nullopt;
    return (object.GetComponent<RectTransform>() ? CheckUI(object, false)
                                                 : CheckWorld(object, false))
        .point;
}

TapTarget Tappable::CheckUI(const GameObject& object, bool rays) const {
    const glm::vec2 centre = object.GetComponent<RectTransform>()->ScreenBounds().center();
    // An object without handlers still passes when it sits on a drop layer and its graphic takes
    // rays.
    if (!HandlesPointer(object) && !(dropLayers.Contains(object.layer()) && HasRayTarget(object))) {
        return Refused(TapStatus::NotInteractable, "it takes no pointer events", centre);
    }
    const auto* selectable = object.GetComponent<Selectable>();
    // The own flag is tested apart from the groups, so that the message can say which of them is
    // to blame.
    if (selectable && !selectable->interactable) {
        return Refused(TapStatus::NotInteractable, "it is not interactable", centre);
    }
    // A group's `interactable` matters to Selectables alone; a plain handler is held back just by
    // `blocksRaycasts` below.
    if (selectable) {
        if (const GameObject* g = GroupSwitchingOff(object, &CanvasGroup::interactable)) {
            return Refused(TapStatus::NotInteractable,
                           "the canvas group on " + Quoted(g->name()) + " is not interactable",
                           centre);
        }
    }
    if (const GameObject* g = GroupSwitchingOff(object, &CanvasGroup::blocksRaycasts)) {
        return Refused(TapStatus::NotInteractable,
                       "the canvas group on " + Quoted(g->name()) + " lets the pointer through",
                       centre);
    }
    Canvas* canvas = object.GetComponentInParent<Canvas>();
    if (!canvas) return Refused(TapStatus::NotInteractable, "it is on no canvas", centre);
    const glm::vec2 screen = canvas->rootCanvas().screenSize();
    if (!OnScreen(centre, screen)) {
        // No point is passed here, unlike the other refusals that know the centre, so Point gives
        // nothing for an off-screen element.
        return Refused(TapStatus::OffScreen, "it is off screen, at " + PointText(centre));
    }
    // Without an EventSystem no ray can be cast, and the element passes on the checks above.
    if (!rays || !EventSystem::Current()) return TapTarget{TapStatus::Tappable, centre, {}};
    const GameObject* top = TopUIHit(centre);
    if (!top) {
        return Refused(TapStatus::NotInteractable,
                       "the pointer passes through it (no ray target at its centre)", centre);
    }
    // A hit on a descendant counts as a hit on the object, as when a button's own label lies over
    // its centre.
    if (!IsInside(*top, object)) {
        return Refused(TapStatus::Covered, CoverName(*top) + " covers it at " + PointText(centre),
                       centre);
    }
    return TapTarget{TapStatus::Tappable, centre, {}};
}

TapTarget Tappable::CheckWorld(const GameObject& object, bool rays) const {
    std::optional<TapTarget> target = worldCheck ? worldCheck(object) : std::nullopt;
    if (!target) return Refused(TapStatus::NotInteractable, "it takes no pointer events");
    // A refusal from worldCheck, or a target without a point, is handed on unchanged; there is no
    // position to test further.
    if (!target->tappable() || !target->point) return std::move(*target);
    const glm::vec2 point = *target->point;
    const glm::vec2 screen(static_cast<float>(Input::screenWidth()),
                           static_cast<float>(Input::screenHeight()));
    if (!OnScreen(point, screen)) {
        return Refused(TapStatus::OffScreen, "it is off screen, at " + PointText(point));
    }
    if (!rays) return TapTarget{TapStatus::Tappable, point, {}};
    // Any UI hit at the point covers a world object, since no hit can belong to it.
    if (const GameObject* top = TopUIHit(point)) {
        return Refused(TapStatus::Covered, CoverName(*top) + " covers it at " + PointText(point),
                       point);
    }
    return TapTarget{TapStatus::Tappable, point, {}};
}

std::vector<std::string> Tappable::Names() const {
    std::vector<std::string> names;
    ForEachObject([&](const GameObject& object) {
        if (object.name().empty() || !object.activeInHierarchy()) return;
        if (Check(object).tappable()) names.push_back(object.name());
    });
    // std::unique drops only neighbouring duplicates, hence the sort first: Play, Back, Play ends
    // as Back, Play.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<Tappable::Element> Tappable::Elements() const {
    std::vector<Element> out;
    ForEachObject([&](const GameObject& object) {
        // Unlike Names, this keeps hidden and refused objects, and objects sharing a name each get
        // an entry, in walk order.
        if (object.name().empty()) return;
        const auto* rect = object.GetComponent<RectTransform>();
        if (rect) {
            if (!HandlesPointer(object) &&
                !(dropLayers.Contains(object.layer()) && HasRayTarget(object))) {
                return;
            }
        } else if (!worldCheck || !worldCheck(object)) {
            return;
        }
        Element e;
        e.name = object.name();
        e.target = Check(object);
        // The size keeps its default for world objects and for inactive ones.
        if (rect && object.activeInHierarchy()) e.size = rect->ScreenBounds().size;
        switch (e.target.status) {
            case TapStatus::Tappable:
                break;
            case TapStatus::Covered:
                // Cuts the name out of the message built by CheckUI or CheckWorld: "'Shade' covers
                // it at (640, 360)" becomes "covered by 'Shade'". The searched words must match
                // theirs; when they are not found, the whole message is kept.
                e.reason = e.target.why.substr(0, e.target.why.find(" covers it"));
                e.reason = "covered by " + e.reason;
                break;
            case TapStatus::NotInteractable:
                e.reason = "not interactable";
                break;
            case TapStatus::OffScreen:
                e.reason = "off screen";
                break;
            case TapStatus::Hidden:
            case TapStatus::Unknown:
                e.reason = "hidden";
                break;
        }
        out.push_back(std::move(e));
    });
    return out;
}

}  // namespace engine
