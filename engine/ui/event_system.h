#pragma once
// EventSystem: turns the first touch into pointer events on UI components. Each frame, at the
// input phase right after Input::BeginFrame, the frame loop calls Process(): it lays out the
// canvases, finds what is under the touch (topmost first: higher canvas sortOrder, then later in
// drawing order; graphics that are disabled, inactive, not ray targets, under a canvas group that
// does not block rays, or outside a mask are skipped) and sends, to the nearest handler from the
// hit object up:
// - pointer down when the touch begins, pointer up when it ends;
// - click when it ends over the object that took the press, without a drag in between;
// - begin drag once the touch has moved pixelDragThreshold pixels from where it began, then drag
//   while it moves, end drag when it ends (and drop to the object under it). A drag takes over the
//   press: the pressed object gets its pointer up then and no click;
// - pointer enter and exit as the touch moves over objects; a lifted touch exits everything.
// A cancelled touch ends like a release but gives no click and no drop.
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/pointer_event_data.h"

namespace engine {

class EventSystem {
public:
    EventSystem();  // becomes the current one when there is none
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* Current() { return _current; }
    static void SetCurrent(EventSystem* system) { _current = system; }
    // The frame step: processes the current event system, if any.
    static void Step();

    float pixelDragThreshold = 10.0f;

    void Process();

    // Every ray-target UI element under a screen point, topmost first.
    void RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& out) const;
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint) const;
    // Whether this frame's touch is over UI (so world input should leave it alone).
    bool IsPointerOverUI() const { return _pointerOverUI; }
    bool IsPointerOverUI(glm::vec2 screenPoint) const;

    const PointerEventData& pointerEventData() const { return _data; }

private:
    void ProcessPress(GameObject* hit);
    void ProcessDrag();
    void ProcessRelease(GameObject* hit, bool canceled);
    void HandleEnterExit(GameObject* target);
    void ExitAll();

    PointerEventData _data;
    mutable std::vector<RaycastResult> _scratchHits;
    std::vector<Ref<GameObject>> _scratchChain;
    bool _touching = false;
    bool _pointerOverUI = false;
    static inline EventSystem* _current = nullptr;
};

}  // namespace engine
