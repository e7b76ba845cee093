#include "engine/backend/headless/pointer_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/core/plain_file.h"
#include "engine/core/time.h"
#include "engine/core/utf8.h"
#include "engine/input/input.h"
#include "engine/ui/input_field.h"

namespace engine {
namespace {

// A word echoed in an error is cut: one line of a damaged file can be megabytes long.
std::string Shown(const std::string& word) {
    constexpr size_t kShown = 40;
    if (word.size() <= kShown) return "'" + word + "'";
    return "'" + word.substr(0, kShown) + "...' (" + std::to_string(word.size()) + " characters)";
}

constexpr float kAwaitSeconds = 10.0f;

std::string SecondsText(float seconds) {
    std::ostringstream out;
    out << seconds;
    return out.str();
}

enum class Number { Ok, NotANumber, NotFinite };

// The whole word must be a number: "12px" is NotANumber, since parsing stops before its end. A
// number too large for a float, such as 1e99, and the words inf and nan give NotFinite, so they
// are reported instead of being taken for element names.
Number ParseFloat(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    if (ec == std::errc::result_out_of_range && ptr == end) return Number::NotFinite;
    if (ec != std::errc() || ptr != end) return Number::NotANumber;
    return std::isfinite(out) ? Number::Ok : Number::NotFinite;
}

// A point is either two numbers or one name. `error` is set for a number that is not finite.
bool ParsePoint(const std::vector<std::string>& words, size_t& i, ScriptPoint& out,
                std::string& error) {
    // The index moves on only on success, by two words for a pair and one for a name. A number
    // with no number after it fails with the error left empty, so "12 button" is no point, while
    // "2nd" is a name.
    if (i >= words.size()) return false;
    float x = 0.0f;
    const Number first = ParseFloat(words[i], x);
    if (first == Number::NotFinite) {
        error = "coordinate " + Shown(words[i]) + " is not a finite number";
        return false;
    }
    if (first == Number::Ok) {
        float y = 0.0f;
        if (i + 1 >= words.size()) return false;
        const Number second = ParseFloat(words[i + 1], y);
        if (second == Number::NotFinite) {
            error = "coordinate " + Shown(words[i + 1]) + " is not a finite number";
            return false;
        }
        if (second != Number::Ok) return false;
        out.pixels = glm::vec2(x, y);
        i += 2;
        return true;
    }
    out.name = words[i++];
    return true;
}

// A duration: a finite number of seconds, at least 0.
bool ParseSeconds(const std::string& word, float& out) {
    return ParseFloat(word, out) == Number::Ok && out >= 0.0f;
}

const char* VerbOf(ScriptCommand::Kind kind) {
    switch (kind) {
        case ScriptCommand::Kind::Tap:
            return "tap";
        case ScriptCommand::Kind::Drag:
            return "drag";
        case ScriptCommand::Kind::Down:
            return "press";
        case ScriptCommand::Kind::Move:
            return "move to";
        case ScriptCommand::Kind::Wait:
        case ScriptCommand::Kind::Up:
        case ScriptCommand::Kind::Action:
        case ScriptCommand::Kind::Type:
        case ScriptCommand::Kind::Await:
            break;
    }
    return "reach";
}

}  // namespace

ScriptParseResult LoadPointerScript(const std::string& path) {
    ScriptParseResult result;
    PlainFileText file = ReadPlainFile(path, kMaxScriptBytes);
    if (!file.text) {
        result.error = "cannot read the script " + path + ": " + file.error;
        return result;
    }
    return ParsePointerScript(*file.text, path);
}

namespace {

// 'tap', 'down' and 'move': one point, and 'force' after it for a press.
std::string ParsePress(std::vector<std::string>& w, ScriptCommand& c) {
    const std::string& verb = w[0];
    c.kind = verb == "tap"    ? ScriptCommand::Kind::Tap
             : verb == "down" ? ScriptCommand::Kind::Down
                              : ScriptCommand::Kind::Move;
    if (verb != "move" && w.size() > 2 && w.back() == "force") {
        c.force = true;
        w.pop_back();
    }
    size_t i = 1;
    std::string why;
    if (!ParsePoint(w, i, c.from, why) || i != w.size()) {
        return "'" + verb + "' takes a point: two finite numbers or an element name" +
               (why.empty() ? "" : "; " + why);
    }
    return "";
}

std::string ParseDrag(std::vector<std::string>& w, ScriptCommand& c) {
    c.kind = ScriptCommand::Kind::Drag;
    c.seconds = 0.3f;
    if (w.size() > 3 && w.back() == "force") {
        c.force = true;
        w.pop_back();
    }
    size_t i = 1;
    std::string why;
    if (!ParsePoint(w, i, c.from, why) || !ParsePoint(w, i, c.to, why)) {
        return "'drag' takes two points and an optional duration" + (why.empty() ? "" : "; " + why);
    }
    if (i < w.size() && !ParseSeconds(w[i++], c.seconds)) {
        return "'drag' duration must be a finite number of seconds, at least 0";
    }
    if (i != w.size()) return "'drag' has extra words";
    return "";
}

// One command from its words; empty, else what is wrong with the line.
std::string ParseCommand(std::vector<std::string>& w, ScriptCommand& c) {
    const std::string& verb = w[0];
    if (verb == "wait") {
        c.kind = ScriptCommand::Kind::Wait;
        if (w.size() != 2 || !ParseSeconds(w[1], c.seconds)) {
            return "'wait' takes one number of seconds, finite and at least 0";
        }
    } else if (verb == "tap" || verb == "down" || verb == "move") {
        return ParsePress(w, c);
    } else if (verb == "drag") {
        return ParseDrag(w, c);
    } else if (verb == "await") {
        c.kind = ScriptCommand::Kind::Await;
        c.seconds = kAwaitSeconds;
        if (w.size() < 2 || w.size() > 3 || !ParseSeconds(w.size() == 3 ? w[2] : "10", c.seconds)) {
            return "'await' takes an element name and an optional timeout, a finite number of "
                   "seconds of game time (10 without one)";
        }
        c.from.name = w[1];
    } else if (verb == "up") {
        c.kind = ScriptCommand::Kind::Up;
        if (w.size() != 1) return "'up' takes nothing";
    } else if (verb == "action") {
        c.kind = ScriptCommand::Kind::Action;
        if (w.size() != 2) return "'action' takes one action name";
        c.action = w[1];
    } else {
        return "unknown command " + Shown(verb) +
               " (wait, await, tap, drag, down, move, up, action, type)";
    }
    return "";
}

// Typed text is taken whole: a name may hold '#' or blanks at either end. False when the line
// is no 'type' line.
bool IsTypeLine(const std::string& raw, size_t& start) {
    start = std::min(raw.find_first_not_of(" \t"), raw.size());
    return raw.compare(start, 4, "type") == 0 && (raw.size() == start + 4 || raw[start + 4] == ' ');
}

}  // namespace

ScriptParseResult ParsePointerScript(const std::string& text, const std::string& fileName) {
    ScriptParseResult result;
    if (text.size() > kMaxScriptBytes) {
        result.error = fileName + ": a script is at most " + std::to_string(kMaxScriptBytes >> 20) +
                       " MB; this one is larger";
        return result;
    }
    // An editor may start the file with a byte-order mark; it is not part of the first line.
    const bool marked = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    std::istringstream in(marked ? text.substr(3) : text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        result.error = fileName + ":" + std::to_string(lineNo) + ": " + what;
        result.commands.clear();
        return result;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        ScriptCommand c;
        c.line = lineNo;
        if (size_t start = 0; IsTypeLine(raw, start)) {
            c.kind = ScriptCommand::Kind::Type;
            c.text = raw.size() > start + 5 ? raw.substr(start + 5) : std::string();
            if (!IsUtf8(c.text)) return fail("'type' takes UTF-8 text; this line is not UTF-8");
            result.commands.push_back(std::move(c));
            continue;
        }
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        if (const std::string problem = ParseCommand(w, c); !problem.empty()) return fail(problem);
        result.commands.push_back(std::move(c));
    }
    return result;
}

PointerScriptPlayer::PointerScriptPlayer(std::vector<ScriptCommand> commands, std::string fileName,
                                         ElementResolver resolver, ActionRunner actions)
    : _commands(std::move(commands)),
      _fileName(std::move(fileName)),
      _resolver(std::move(resolver)),
      _actions(std::move(actions)) {}

// Moving the index to the end and resetting the phase drops the rest of the script. Step also runs
// nothing while an error is set, so the first error is kept.
void PointerScriptPlayer::Fail(int line, const std::string& what) {
    _error = _fileName + ":" + std::to_string(line) + ": " + what;
    _index = _commands.size();
    _phase = Phase::Idle;
}

bool PointerScriptPlayer::Resolve(const ScriptPoint& p, const ScriptCommand& c, bool press,
                                  glm::vec2& out) {
    if (p.pixels) {
        out = *p.pixels;
        return true;
    }
    TapTarget found;
    found.why = "the game names no elements";
    if (_resolver) found = _resolver(p.name);
    // A forced press needs only a point: whatever takes a touch there gets it.
    if (press && !c.force ? !found.tappable() || !found.point : !found.point) {
        Fail(c.line, "cannot " + std::string(c.force ? "force " : "") + VerbOf(c.kind) + " " +
                         Shown(p.name) + ": " + found.why);
        return false;
    }
    out = *found.point;
    return true;
}

void PointerScriptPlayer::Step(float realDelta) {
    // Each frame either continues the gesture in progress or starts the next command; several
    // instant commands (raw down/move/up, actions) may run in one frame.
    for (int guard = 0; guard < 64 && _error.empty(); ++guard) {
        const Flow flow = Continue(realDelta);
        if (flow == Flow::EndFrame) return;
        if (flow == Flow::Again) continue;
        if (_index >= _commands.size()) {
            if (_down) Input::FeedPointer(true, _pointer);
            return;
        }
        if (Start(_commands[_index++]) == Flow::EndFrame) return;
    }
}

PointerScriptPlayer::Flow PointerScriptPlayer::Continue(float& realDelta) {
    switch (_phase) {
        case Phase::Waiting:
            _timer += realDelta;
            if (_timer + 1e-6f < _duration) return Flow::EndFrame;
            _phase = Phase::Idle;
            realDelta = 0.0f;
            return Flow::Again;
        case Phase::TapUp:
            Input::FeedPointer(false, _a);
            _down = false;
            _phase = Phase::Idle;
            return Flow::EndFrame;
        case Phase::Dragging: {
            _timer += realDelta;
            const float t = _duration <= 0.0f ? 1.0f : std::min(1.0f, _timer / _duration);
            _pointer = _a + (_b - _a) * t;
            Input::FeedPointer(true, _pointer);
            if (t >= 1.0f) _phase = Phase::DragRelease;
            return Flow::EndFrame;
        }
        case Phase::DragRelease:
            Input::FeedPointer(false, _b);
            _down = false;
            _phase = Phase::Idle;
            return Flow::EndFrame;
        case Phase::Awaiting:
            return ContinueAwait(realDelta);
        case Phase::Idle:
            break;
    }
    return Flow::Idle;
}

PointerScriptPlayer::Flow PointerScriptPlayer::ContinueAwait(float realDelta) {
    const ScriptCommand& c = _commands[_index - 1];
    TapTarget found;
    found.why = "the game names no elements";
    if (_resolver) found = _resolver(c.from.name);
    if (found.tappable() && found.point) {
        _phase = Phase::Idle;
        return Flow::Again;
    }
    // Game time: what the coming frame adds at the battle's speed.
    if (_timer + 1e-6f >= _duration) {
        Fail(c.line, Shown(c.from.name) + " was not tappable within " + SecondsText(_duration) +
                         " s of game time: " + found.why);
        return Flow::EndFrame;
    }
    _timer += realDelta * Time::timeScale();
    if (_down) Input::FeedPointer(true, _pointer);
    return Flow::EndFrame;
}

PointerScriptPlayer::Flow PointerScriptPlayer::Start(const ScriptCommand& c) {
    switch (c.kind) {
        case ScriptCommand::Kind::Wait:
            _phase = Phase::Waiting;
            _timer = 0.0f;
            _duration = c.seconds;
            if (_down) Input::FeedPointer(true, _pointer);
            return Flow::Again;
        case ScriptCommand::Kind::Tap:
            if (!Resolve(c.from, c, true, _a)) return Flow::EndFrame;
            _pointer = _a;
            _down = true;
            _phase = Phase::TapUp;
            Input::FeedPointer(true, _a);
            return Flow::EndFrame;
        case ScriptCommand::Kind::Drag:
            if (!Resolve(c.from, c, true, _a) || !Resolve(c.to, c, false, _b))
                return Flow::EndFrame;
            _timer = 0.0f;
            _duration = c.seconds;
            _pointer = _a;
            _down = true;
            _phase = Phase::Dragging;
            Input::FeedPointer(true, _a);
            return Flow::EndFrame;
        case ScriptCommand::Kind::Down:
            if (!Resolve(c.from, c, true, _pointer)) return Flow::EndFrame;
            _down = true;
            Input::FeedPointer(true, _pointer);
            return Flow::EndFrame;
        case ScriptCommand::Kind::Move:
            if (!Resolve(c.from, c, false, _pointer)) return Flow::EndFrame;
            Input::FeedPointer(_down, _pointer);
            return Flow::EndFrame;
        case ScriptCommand::Kind::Up:
            _down = false;
            Input::FeedPointer(false, _pointer);
            return Flow::EndFrame;
        case ScriptCommand::Kind::Action:
            if (!_actions || !_actions(c.action)) {
                Fail(c.line, "unknown action " + Shown(c.action));
                return Flow::EndFrame;
            }
            return Flow::Again;
        case ScriptCommand::Kind::Await:
            _phase = Phase::Awaiting;
            _timer = 0.0f;
            _duration = c.seconds;
            return Flow::Again;
        case ScriptCommand::Kind::Type:
            if (!InputField::Focused()) {
                Fail(c.line, "cannot type: no text field has focus (tap one first)");
                return Flow::EndFrame;
            }
            // The keyboard's path: the field takes it in the coming frame.
            Input::FeedTextEdit({TextEdit::Kind::Replace, c.text});
            return Flow::Again;
    }
    return Flow::EndFrame;
}

}  // namespace engine
