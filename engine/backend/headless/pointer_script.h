#pragma once
// A pointer script: timed taps, drags, presses and waits that a headless run plays as if a
// person touched the screen. One command a line; '#' starts a comment.
//
//   wait 2.5                 let 2.5 seconds of real time pass
//   tap 540 960              press and release at a screen point (pixels, origin bottom left)
//   tap buyButton            ... or at a named element (its object name in the scene)
//   drag islot0 tslot3 0.4   press on one, slide to the other over 0.4 s, release
//   down 100 200 / move 120 220 / up     raw pointer steps
//   tap buyButton force      press at the element's point whatever it is (covered, disabled):
//                            whatever takes a touch there gets it, as under a finger (also for
//                            down and drag: drag islot0 tslot3 0.4 force)
//   await buyButton 5        wait until the element is tappable, at most 5 s of game time (10
//                            without a number); past that the script stops and says why not
//   action NextLevel         a named action the game offers (debug entries, for example)
//   type Zoë Smith           replaces the focused text field's text, as selecting all and typing
//                            would; the text is the rest of the line after one blank, kept as it
//                            is ('#' included), and a field must have focus (tap it first)
//
// Named elements and actions are looked up when the line runs, through the resolver the game
// gives (engine::Tappable answers for the game's scenes). A press (tap, down, the start of a
// drag) needs an element a tap would reach; a point the pointer only moves to (move, the end of a
// drag) needs an element on screen. Otherwise the script stops with an error naming the line, the
// element and why: no such name, hidden, not interactable, covered by another element, or off
// screen.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/tappable.h"

namespace engine {

struct ScriptPoint {
    std::optional<glm::vec2> pixels;  // given as numbers
    std::string name;                 // given as an element name
};

struct ScriptCommand {
    enum class Kind { Wait, Tap, Drag, Down, Move, Up, Action, Type, Await };
    Kind kind = Kind::Wait;
    int line = 0;
    float seconds = 0.0f;
    ScriptPoint from;
    ScriptPoint to;
    std::string action;
    std::string text;    // Type: UTF-8, may be empty
    bool force = false;  // Tap, Down, Drag: press wherever the element shows, tappable or not
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error;  // "script.txt:4: ..." when the text is not a script
    bool ok() const { return error.empty(); }
};

// Far more than any hand-written or recorded script; a bigger file is a mistake (a device, a log).
inline constexpr std::size_t kMaxScriptBytes = 4u << 20;

// Numbers must be finite; a word echoed in an error is cut to a few dozen characters.
ScriptParseResult ParsePointerScript(const std::string& text, const std::string& fileName);
// Reads a regular file of at most kMaxScriptBytes; a pipe, a device or a folder is refused.
ScriptParseResult LoadPointerScript(const std::string& path);

class PointerScriptPlayer {
public:
    using ElementResolver = std::function<TapTarget(const std::string& name)>;
    using ActionRunner = std::function<bool(const std::string& action)>;

    PointerScriptPlayer(std::vector<ScriptCommand> commands, std::string fileName,
                        ElementResolver resolver, ActionRunner actions);

    // Feeds engine::Input for the coming frame. Call once per frame before Engine::Tick.
    void Step(float realDelta);
    bool finished() const { return _index >= _commands.size() && _phase == Phase::Idle; }
    // Set when a line named something it cannot reach or an unknown action; the script stops there.
    const std::string& error() const { return _error; }

private:
    enum class Phase { Idle, Waiting, TapUp, Dragging, DragRelease, Awaiting };
    // `press`: the pointer goes down there, so a tap must reach the element.
    bool Resolve(const ScriptPoint& p, const ScriptCommand& c, bool press, glm::vec2& out);
    // What a step does next: end this frame, go on in it, or (the gesture done) start the next
    // command.
    enum class Flow { EndFrame, Again, Idle };
    // The gesture in progress; a wait that ends passes the rest of the frame on as no time.
    Flow Continue(float& realDelta);
    Flow ContinueAwait(float realDelta);
    Flow Start(const ScriptCommand& c);
    void Fail(int line, const std::string& what);

    std::vector<ScriptCommand> _commands;
    std::string _fileName;
    ElementResolver _resolver;
    ActionRunner _actions;
    size_t _index = 0;
    Phase _phase = Phase::Idle;
    float _timer = 0.0f;
    float _duration = 0.0f;
    glm::vec2 _a{0.0f};
    glm::vec2 _b{0.0f};
    glm::vec2 _pointer{0.0f};
    bool _down = false;
    std::string _error;
};

}  // namespace engine
