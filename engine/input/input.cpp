/*
 * Collects raw pointer, key and text samples between frames and turns them into the state the game
 * reads during a frame. The feed calls only record values and press or release edges; BeginFrame
 * then consumes them, comparing with _wasDown and _lastPosition to report at most one touch.
 * Samples fed after BeginFrame wait for the next one.
 */
#include "engine/input/input.h"

#include <utility>

namespace engine {

void Input::SetScreen(int width, int height, float dpi) {
    _screenWidth = width;
    _screenHeight = height;
    _dpi = dpi;
}

void Input::FeedPointer(bool down, glm::vec2 position) {
    // A press and release inside one frame still makes a tap: remember both edges.
    if (down && !_fedDown) _pressedThisFrame = true;
    if (!down && _fedDown) _releasedThisFrame = true;
    _fedDown = down;
    _fedPosition = position;
}

// Ignored unless a touch is running when BeginFrame next runs; the flag is dropped there either
// way.
void Input::FeedCancel() { _fedCancel = true; }

void Input::FeedKeyDown(Key key) { _fedKeys[static_cast<size_t>(key)] = true; }

void Input::FeedTextEdit(TextEdit edit) { _fedTextEdits.push_back(std::move(edit)); }

FedInput Input::PendingFeed() {
    return {_fedDown,     _pressedThisFrame, _releasedThisFrame, _fedCancel,
            _fedPosition, _fedKeys,          _fedTextEdits,      _fedFocusLost};
}

// Leaves _wasDown and _lastPosition alone, so replayed samples give the same touches only if those
// already match.
void Input::RestoreFeed(const FedInput& fed) {
    _fedDown = fed.down;
    _pressedThisFrame = fed.pressed;
    _releasedThisFrame = fed.released;
    _fedCancel = fed.cancel;
    _fedPosition = fed.position;
    _fedKeys = fed.keys;
    _fedTextEdits = fed.textEdits;
    _fedFocusLost = fed.focusLost;
}

void Input::BeginFrame() {
    _touches.clear();
    // The swap leaves last frame's edits in the fed list, so the clear discards them.
    _textEdits.swap(_fedTextEdits);
    _fedTextEdits.clear();
    _keysDown = _fedKeys;
    _fedKeys = {};
    _focusLost = _fedFocusLost;
    _fedFocusLost = false;
    Touch t;
    t.position = _fedPosition;
    if (_fedCancel && _wasDown) {
        t.phase = TouchPhase::Canceled;
        t.deltaPosition = _fedPosition - _lastPosition;
        _touches.push_back(t);
        _wasDown = false;
        _fedDown = false;
    } else if (!_wasDown && (_pressedThisFrame || _fedDown)) {
        // Began this frame; a release in the same frame ends it on the next one.
        t.phase = TouchPhase::Began;
        _touches.push_back(t);
        _wasDown = true;
        if (!_fedDown) _releasedThisFrame = true;
        _pressedThisFrame = false;
        _lastPosition = _fedPosition;
        _fedCancel = false;
        // Returning here skips the resets below, so the release edge survives: a tap within one
        // frame gives Began now and Ended next.
        return;
    } else if (_wasDown && (_releasedThisFrame || !_fedDown)) {
        t.phase = TouchPhase::Ended;
        t.deltaPosition = _fedPosition - _lastPosition;
        _touches.push_back(t);
        _wasDown = false;
        // Pressed again after the release in this frame: begins next frame.
        if (_fedDown) _pressedThisFrame = true;
    } else if (_wasDown) {
        t.deltaPosition = _fedPosition - _lastPosition;
        t.phase = (t.deltaPosition == glm::vec2(0.0f)) ? TouchPhase::Stationary : TouchPhase::Moved;
        _touches.push_back(t);
    }
    _releasedThisFrame = false;
    // Keeps the press for a new Began when the pointer is down after an Ended; with the pointer up
    // it is dropped.
    if (!(_fedDown && !_wasDown)) _pressedThisFrame = _pressedThisFrame && _fedDown;
    _lastPosition = _fedPosition;
    _fedCancel = false;
}

void Input::Reset() {
    _touches.clear();
    _fedDown = _wasDown = _fedCancel = _pressedThisFrame = _releasedThisFrame = false;
    _fedPosition = _lastPosition = glm::vec2(0.0f);
    _keysDown = {};
    _fedKeys = {};
    _textEdits.clear();
    _fedTextEdits.clear();
    _focusLost = _fedFocusLost = false;
    _screenWidth = 1080;
    _screenHeight = 1920;
    _dpi = 160.0f;
}

}  // namespace engine
