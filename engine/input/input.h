#pragma once
// The pointer and keyboard state of the current frame, as the device reports it. A backend (the
// SDL window or the headless script player) feeds it before each frame; the game reads it.
// Positions are in pixels with the origin at the bottom left, y up.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { F1 = 0, F2, F3, F4, Escape, Space, Enter, Left, Right, Up, Down, P, Count };

// What the keyboard (or a phone's on-screen keyboard, or a script) did to the text being edited
// this frame, in the order it happened. The focused text field takes them.
struct TextEdit {
    enum class Kind { Insert = 0, Replace = 1, Backspace = 2, Submit = 3 };
    Kind kind = Kind::Insert;
    std::string utf8;  // Insert: the typed text; Replace: the field's whole new text
    bool operator==(const TextEdit&) const = default;
};

// What the backends fed since the last frame began, before BeginFrame turns it into touches.
// Replays save it per frame and put it back, so a played-back frame sees the same samples.
struct FedInput {
    bool down = false;
    bool pressed = false;
    bool released = false;
    bool cancel = false;
    glm::vec2 position{0.0f};
    std::array<bool, static_cast<size_t>(Key::Count)> keys{};
    std::vector<TextEdit> textEdits;
    bool focusLost = false;
    bool operator==(const FedInput&) const = default;
};

class Input {
public:
    static int touchCount() { return static_cast<int>(_touches.size()); }
    static const Touch& GetTouch(int index) { return _touches.at(static_cast<size_t>(index)); }
    static const std::vector<Touch>& touches() { return _touches; }

    static int screenWidth() { return _screenWidth; }
    static int screenHeight() { return _screenHeight; }
    // Dots per inch the screen reports; 0 when it does not know.
    static float screenDpi() { return _dpi; }

    static bool GetKeyDown(Key key) { return _keysDown[static_cast<size_t>(key)]; }
    static const std::vector<TextEdit>& textEdits() { return _textEdits; }
    // The window lost the focus since the last frame (another window came in front).
    static bool focusLost() { return _focusLost; }

    // Fed by backends, once per frame before the frame runs.
    static void SetScreen(int width, int height, float dpi);
    // Raw pointer samples for this frame: down/up edges and position. The first finger only;
    // further fingers are ignored like the game ignores them.
    static void FeedPointer(bool down, glm::vec2 position);
    static void FeedCancel();
    static void FeedKeyDown(Key key);
    static void FeedTextEdit(TextEdit edit);
    static void FeedFocusLost() { _fedFocusLost = true; }
    static FedInput PendingFeed();
    static void RestoreFeed(const FedInput& fed);
    // Turns the fed samples into this frame's touches. Called by the frame loop.
    static void BeginFrame();
    static void Reset();

private:
    static inline std::vector<Touch> _touches;
    static inline int _screenWidth = 1080;
    static inline int _screenHeight = 1920;
    static inline float _dpi = 160.0f;
    static inline bool _fedDown = false;
    static inline bool _wasDown = false;
    static inline bool _fedCancel = false;
    static inline bool _pressedThisFrame = false;
    static inline bool _releasedThisFrame = false;
    static inline glm::vec2 _fedPosition{0.0f};
    static inline glm::vec2 _lastPosition{0.0f};
    static inline std::array<bool, static_cast<size_t>(Key::Count)> _keysDown{};
    static inline std::array<bool, static_cast<size_t>(Key::Count)> _fedKeys{};
    static inline std::vector<TextEdit> _textEdits;
    static inline std::vector<TextEdit> _fedTextEdits;
    static inline bool _focusLost = false;
    static inline bool _fedFocusLost = false;
};

}  // namespace engine
