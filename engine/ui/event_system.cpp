/*
 * Runs a small state machine over one shared PointerEventData, _data, which is passed by reference
 * to the handlers. Process applies text edits, brings the layout up to date, casts a ray and picks
 * its steps by touch phase. ProcessPress records the press and drag targets, ProcessDrag may turn
 * the press into a drag, and ProcessRelease settles both and clears them. Hovering is tracked
 * apart from that, as a chain of objects in _data.hovered. _touching spans press to release, so a
 * touch that is lost or replaced can still be closed off.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/input_field.h"

namespace engine {

using ExecuteEvents::Execute;
using ExecuteEvents::ExecuteHierarchy;
using ExecuteEvents::GetEventHandler;

EventSystem::EventSystem() {
    // The first system built becomes current; a later one has to be chosen with SetCurrent.
    if (!_current) _current = this;
    _data.raycastResults.reserve(32);
    _scratchHits.reserve(32);
}

EventSystem::~EventSystem() {
    // Another system that is current stays so; otherwise Step does nothing until one is set.
    if (_current == this) _current = nullptr;
}

void EventSystem::Step() {
    if (_current) _current->Process();
}

void EventSystem::RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& out) const {
    out.clear();
    const std::vector<Canvas*>& canvases = Canvas::RootCanvasesInDrawOrder();
    // Canvases come in drawing order, so walking them backwards puts the hits of the topmost
    // canvas at the front, where Process takes its target.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) (*it)->Raycast(screenPoint, out);
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPoint) const {
    std::vector<RaycastResult> out;
    RaycastAll(screenPoint, out);
    return out;
}

bool EventSystem::IsPointerOverUI(glm::vec2 screenPoint) const {
    // Uses its own buffer so that a query from game code leaves the touch's results in _data
    // alone.
    RaycastAll(screenPoint, _scratchHits);
    return !_scratchHits.empty();
}

void EventSystem::Process() {
    // Typing reaches the field focused by the taps of earlier frames.
    InputField::ApplyTextEdits(Input::textEdits());
    const std::vector<Touch>& touches = Input::touches();
    // The layout the rays and handlers see; a frame without a pointer needs none before the
    // LateUpdate pass.
    if (!touches.empty() || _touching) Canvas::ForceUpdateCanvases();
    if (touches.empty()) {
        _pointerOverUI = false;
        _data.raycastResults.clear();
        _data.pointerCurrentRaycast = {};
        // A touch that vanished without ending (the backend lost it) ends as cancelled.
        if (_touching) ProcessRelease(nullptr, true);
        ExitAll();
        return;
    }
    const Touch& touch = touches.front();
    const bool began = touch.phase == TouchPhase::Began;
    // Must come before the position is overwritten. On a new touch the stored position belongs to
    // the previous one, so the delta is zero instead of a jump.
    _data.delta = began ? glm::vec2(0.0f) : touch.position - _data.position;
    _data.position = touch.position;
    RaycastAll(_data.position, _data.raycastResults);
    _data.pointerCurrentRaycast =
        _data.raycastResults.empty() ? RaycastResult{} : _data.raycastResults.front();
    _pointerOverUI = !_data.raycastResults.empty();
    GameObject* hit = _data.pointerCurrentRaycast.gameObject.Get();

    switch (touch.phase) {
        case TouchPhase::Began:
            // A new touch while one is still open means the old one's end was never seen, so it is
            // cancelled before its targets are replaced.
            if (_touching) ProcessRelease(nullptr, true);
            HandleEnterExit(hit);
            ProcessPress(hit);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            HandleEnterExit(hit);
            ProcessDrag();
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            // Delivers the last movement before the release. If that movement first crosses the
            // threshold, the touch ends as a drag and gives no click.
            ProcessDrag();
            ProcessRelease(hit, touch.phase == TouchPhase::Canceled);
            ExitAll();
            break;
    }
}

void EventSystem::ProcessPress(GameObject* hit) {
    _touching = true;
    _data.pressPosition = _data.position;
    _data.pointerPressRaycast = _data.pointerCurrentRaycast;
    _data.eligibleForClick = true;
    _data.dragging = false;
    // Set before the down event goes out, so a handler that clears it in OnPointerDown lets the
    // drag begin without the distance test.
    _data.useDragThreshold = true;

    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
    // Pressing anywhere but the focused field ends its editing.
    if (InputField* field = InputField::Focused(); field && clickHandler != &field->gameObject()) {
        field->DeactivateInputField();
    }
    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(_data); });
    // An object with a click handler but no down handler on its chain still has to count as
    // pressed, or ProcessRelease could not click it.
    if (!pressed) pressed = clickHandler;
    _data.pointerPress = pressed;
    _data.rawPointerPress = hit;
    // Chosen once at the press; the drag stays with this object even when the touch moves off it.
    _data.pointerDrag = GetEventHandler<IDragHandler>(hit);
}

void EventSystem::ProcessDrag() {
    if (!_touching || !_data.pointerDrag.Get()) return;
    if (!_data.dragging) {
        const float moved = glm::length(_data.position - _data.pressPosition);
        // With a threshold of 10, a move of (6, 7) is about 9.2 pixels and waits, while (6, 8) is
        // exactly 10 and starts the drag.
        if (_data.useDragThreshold && moved < pixelDragThreshold) return;
        Execute<IBeginDragHandler>(_data.pointerDrag.Get(),
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
        _data.dragging = true;
        _data.eligibleForClick = false;
        GameObject* press = _data.pointerPress.Get();
        // A different pressed object, such as a button inside a scroll area, gets its pointer up
        // now. Clearing the refs keeps ProcessRelease from sending a second one. When the same
        // object takes both, its pointer up waits for the release.
        if (press && press != _data.pointerDrag.Get()) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
            _data.pointerPress.Reset();
            _data.rawPointerPress.Reset();
        }
    }
    // The frame that begins the drag also reaches this, so its movement is not lost; a still frame
    // sends nothing.
    if (_data.delta != glm::vec2(0.0f)) {
        Execute<IDragHandler>(_data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(_data); });
    }
}

// Sends up, click, drop and end drag in that order and resets the state last, so the handlers can
// still read the targets and the dragging flag.
void EventSystem::ProcessRelease(GameObject* hit, bool canceled) {
    GameObject* press = _data.pointerPress.Get();
    if (press)
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
    // The nearest click handler under the release point must be the very object that took the
    // press, so sliding off one button onto another clicks neither.
    if (!canceled && press && _data.eligibleForClick &&
        GetEventHandler<IPointerClickHandler>(hit) == press) {
        Execute<IPointerClickHandler>(press,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(_data); });
    }
    if (!canceled && _data.dragging && hit) {
        ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(_data); });
    }
    if (_data.dragging) {
        Execute<IEndDragHandler>(_data.pointerDrag.Get(),
                                 [&](IEndDragHandler& h) { h.OnEndDrag(_data); });
    }
    _data.pointerPress.Reset();
    _data.rawPointerPress.Reset();
    _data.pointerDrag.Reset();
    _data.dragging = false;
    _data.eligibleForClick = false;
    _touching = false;
}

// Compares the old and new parent chains and notifies only the difference. Moving from A to B
// inside the same panel exits A and enters B, while the panel and its parents hear nothing.
void EventSystem::HandleEnterExit(GameObject* target) {
    if (!target) {
        ExitAll();
        return;
    }
    if (_data.pointerEnter.Get() == target) return;
    // The new chain, innermost last, as hovered is kept.
    _scratchChain.clear();
    for (Transform* t = &target->transform(); t; t = t->parent()) {
        _scratchChain.emplace_back(&t->gameObject());
    }
    std::reverse(_scratchChain.begin(), _scratchChain.end());
    auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& go) {
        return std::find(list.begin(), list.end(), go) != list.end();
    };
    for (auto it = _data.hovered.rbegin(); it != _data.hovered.rend(); ++it) {
        if (contains(_scratchChain, *it)) continue;
        Execute<IPointerExitHandler>(it->Get(),
                                     [&](IPointerExitHandler& h) { h.OnPointerExit(_data); });
    }
    for (auto it = _scratchChain.rbegin(); it != _scratchChain.rend(); ++it) {
        if (contains(_data.hovered, *it)) continue;
        Execute<IPointerEnterHandler>(it->Get(),
                                      [&](IPointerEnterHandler& h) { h.OnPointerEnter(_data); });
    }
    // Swapping keeps both buffers allocated; the old chain left in the scratch list is cleared at
    // the next change of target.
    _data.hovered.swap(_scratchChain);
    _data.pointerEnter = target;
}

// Innermost objects exit first. With nothing hovered it sends no events, so Process can call it on
// each frame without a touch.
void EventSystem::ExitAll() {
    for (auto it = _data.hovered.rbegin(); it != _data.hovered.rend(); ++it) {
        Execute<IPointerExitHandler>(it->Get(),
                                     [&](IPointerExitHandler& h) { h.OnPointerExit(_data); });
    }
    _data.hovered.clear();
    _data.pointerEnter.Reset();
}

}  // namespace engine
