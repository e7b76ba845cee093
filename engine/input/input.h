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

// One world's pointer, keyboard and screen state (World::State), what Input reports while that
// world is the current one.
struct InputState {
    std::vector<Touch> touches;
    int screenWidth = 1080;
    int screenHeight = 1920;
    float dpi = 160.0f;
    bool fedDown = false;
    bool wasDown = false;
    bool fedCancel = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    glm::vec2 fedPosition{0.0f};
    glm::vec2 lastPosition{0.0f};
    std::array<bool, static_cast<size_t>(Key::Count)> keysDown{};
    std::array<bool, static_cast<size_t>(Key::Count)> fedKeys{};
    std::vector<TextEdit> textEdits;
    std::vector<TextEdit> fedTextEdits;
    bool focusLost = false;
    bool fedFocusLost = false;
};

// The current world's input. With no world nothing is fed and nothing reads: reads give a
// default screen without touches and feeds are dropped.
class Input {
public:
    static int touchCount() { return static_cast<int>(Read().touches.size()); }
    static const Touch& GetTouch(int index) {
        return Read().touches.at(static_cast<size_t>(index));
    }
    static const std::vector<Touch>& touches() { return Read().touches; }

    static int screenWidth() { return Read().screenWidth; }
    static int screenHeight() { return Read().screenHeight; }
    // Dots per inch the screen reports; 0 when it does not know.
    static float screenDpi() { return Read().dpi; }

    static bool GetKeyDown(Key key) { return Read().keysDown[static_cast<size_t>(key)]; }
    static const std::vector<TextEdit>& textEdits() { return Read().textEdits; }
    // The window lost the focus since the last frame (another window came in front).
    static bool focusLost() { return Read().focusLost; }

    // Fed by backends, once per frame before the frame runs.
    static void SetScreen(int width, int height, float dpi);
    // Raw pointer samples for this frame: down/up edges and position. The first finger only;
    // further fingers are ignored like the game ignores them.
    static void FeedPointer(bool down, glm::vec2 position);
    static void FeedCancel();
    static void FeedKeyDown(Key key);
    static void FeedTextEdit(TextEdit edit);
    static void FeedFocusLost();
    static FedInput PendingFeed();
    static void RestoreFeed(const FedInput& fed);
    // Turns the fed samples into this frame's touches. Called by the frame loop.
    static void BeginFrame();
    static void Reset();

private:
    static const InputState& Read();
    static InputState* Write();
};

}  // namespace engine
