/*
 * Gathers raw pointer, key and text samples as they arrive and turns them, once per frame, into at
 * most one touch plus that frame's keys and edits. The feeding methods write pending fields;
 * BeginFrame moves these into the fields the getters read, so feeds must come before it. fedDown
 * holds the latest raw pointer state and wasDown whether a touch is open across frames; comparing
 * the two picks the phase.
 */
#include "engine/input/input.h"

#include <utility>

#include "engine/core/world.h"

namespace engine {

const InputState& Input::Read() { return World::CurrentStateOrDefault<InputState>(); }

InputState* Input::Write() { return World::CurrentState<InputState>(); }

void Input::SetScreen(int width, int height, float dpi) {
    InputState* state = Write();
    if (!state) return;
    InputState& s = *state;
    s.screenWidth = width;
    s.screenHeight = height;
    s.dpi = dpi;
}

void Input::FeedPointer(bool down, glm::vec2 position) {
    InputState* state = Write();
    if (!state) return;
    InputState& s = *state;
    // A press and release inside one frame still makes a tap: remember both edges.
    if (down && !s.fedDown) s.pressedThisFrame = true;
    // Kept apart from fedDown so that a release followed by a new press before the next frame
    // still ends the old touch.
    if (!down && s.fedDown) s.releasedThisFrame = true;
    s.fedDown = down;
    s.fedPosition = position;
}

void Input::FeedCancel() {
    if (InputState* s = Write()) s->fedCancel = true;
}

void Input::FeedKeyDown(Key key) {
    if (InputState* s = Write()) s->fedKeys[static_cast<size_t>(key)] = true;
}

void Input::FeedTextEdit(TextEdit edit) {
    if (InputState* s = Write()) s->fedTextEdits.push_back(std::move(edit));
}

void Input::FeedFocusLost() {
    if (InputState* s = Write()) s->fedFocusLost = true;
}

FedInput Input::PendingFeed() {
    const InputState& s = Read();
    // Positional: the order must match the members of FedInput. The feed is copied, not consumed.
    return {s.fedDown,     s.pressedThisFrame, s.releasedThisFrame, s.fedCancel,
            s.fedPosition, s.fedKeys,          s.fedTextEdits,      s.fedFocusLost};
}

// Replaces only the pending samples; wasDown and lastPosition stay, so an open touch carries on
// from its own state.
void Input::RestoreFeed(const FedInput& fed) {
    InputState* state = Write();
    if (!state) return;
    InputState& s = *state;
    s.fedDown = fed.down;
    s.pressedThisFrame = fed.pressed;
    s.releasedThisFrame = fed.released;
    s.fedCancel = fed.cancel;
    s.fedPosition = fed.position;
    s.fedKeys = fed.keys;
    s.fedTextEdits = fed.textEdits;
    s.fedFocusLost = fed.focusLost;
}

void Input::BeginFrame() {
    InputState* state = Write();
    if (!state) return;
    InputState& s = *state;
    s.touches.clear();
    s.textEdits.swap(s.fedTextEdits);
    s.fedTextEdits.clear();
    s.keysDown = s.fedKeys;
    s.fedKeys = {};
    s.focusLost = s.fedFocusLost;
    s.fedFocusLost = false;
    Touch t;
    t.position = s.fedPosition;
    if (s.fedCancel && s.wasDown) {
        t.phase = TouchPhase::Canceled;
        t.deltaPosition = s.fedPosition - s.lastPosition;
        s.touches.push_back(t);
        s.wasDown = false;
        // Otherwise the next frame would find the pointer down with no open touch and begin a new
        // one.
        s.fedDown = false;
    } else if (!s.wasDown && (s.pressedThisFrame || s.fedDown)) {
        // Began this frame; a release in the same frame ends it on the next one.
        t.phase = TouchPhase::Began;
        s.touches.push_back(t);
        s.wasDown = true;
        if (!s.fedDown) s.releasedThisFrame = true;
        s.pressedThisFrame = false;
        s.lastPosition = s.fedPosition;
        s.fedCancel = false;
        // Returns before the resets below, so a pending release survives to end this touch next
        // frame.
        return;
    } else if (s.wasDown && (s.releasedThisFrame || !s.fedDown)) {
        t.phase = TouchPhase::Ended;
        t.deltaPosition = s.fedPosition - s.lastPosition;
        s.touches.push_back(t);
        s.wasDown = false;
        // Pressed again after the release in this frame: begins next frame.
        if (s.fedDown) s.pressedThisFrame = true;
    } else if (s.wasDown) {
        t.deltaPosition = s.fedPosition - s.lastPosition;
        t.phase = (t.deltaPosition == glm::vec2(0.0f)) ? TouchPhase::Stationary : TouchPhase::Moved;
        s.touches.push_back(t);
    }
    s.releasedThisFrame = false;
    // A press stays pending if the pointer is down with no open touch, as after a release and new
    // press; once the pointer is up it is dropped.
    if (!(s.fedDown && !s.wasDown)) s.pressedThisFrame = s.pressedThisFrame && s.fedDown;
    s.lastPosition = s.fedPosition;
    s.fedCancel = false;
}

void Input::Reset() {
    // Screen size and dpi also fall back to their defaults until SetScreen runs again.
    if (InputState* s = Write()) *s = InputState{};
}

}  // namespace engine
