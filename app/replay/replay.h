#pragma once
// A replay: the seed and the settings that change how a run plays, the save it started from, and
// per frame what the input devices fed, the frame's length when it changes, a screen that changed
// size and the named actions a script took. Playing it feeds the same frames and so reaches the
// same state. The text form has one entry a line, so a damaged file is reported by line:
//
//   merge-defence replay 2
//   build 0.1.0 0123abcd                 (who made it; not checked)
//   seed 7 / dt 0.016666666666666666 / clock 2026-06-01T10:00:00 / clock-speed 1
//   language - / offline 0 / debug 0 / assets - / screen 540 960 160
//   level-type - / show-hand 0           (- : the level type the assets choose)
//   save fresh                           (or the save document, one line of JSON)
//   frame 12 feed 1 1 0 0 270.5 480 -    (down pressed released cancel x y keys)
//   frame 12 text insert "Zoë Smith"    (an edit of the focused text field, in feed order;
//   frame 13 text backspace              the text of insert and replace is quoted, with \\, \"
//   frame 13 text submit                 and \xHH for control bytes, other bytes as they are)
//   frame 20 focus-lost                  (the window lost the focus)
//   frame 12 dt 0.0171 / frame 40 screen 600 1000 96 / frame 90 action NextLevel
//   frame 299 hash 89ab01cd89ab01cd      (the game's state after the frame, every few seconds of
//                                         game time; a replay that reaches another state stops)
//   end 7200 0123456789abcdef            (frames played and the state hash at the end; missing
//                                         when the run was cut short, and then the replay fails)
//
// Format 1 had no text edits, no lost focus and neither level-type nor show-hand; it still plays,
// with the level type the assets choose and no hand. Formats 1 and 2 have no state hashes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/input/input.h"

struct ReplayScreen {
    int width = 540;
    int height = 960;
    float dpi = 160.0f;
    bool operator==(const ReplayScreen&) const = default;
};

struct ReplayEntry {
    enum class Kind { Feed, Text, FocusLost, Dt, Screen, Action, Hash };
    long frame = 0;
    int line = 0;  // in the file it was read from
    Kind kind = Kind::Feed;
    // Feed: the pointer and the keys; its text edits and lost focus come as entries of their own.
    engine::FedInput fed;
    engine::TextEdit edit;
    float dt = 0.0f;
    ReplayScreen screen;
    std::string action;
    uint64_t hash = 0;  // Hash: the state after the frame ran
};

// The save document's destructor gathers nested values on a vector, which the check takes for a
// throw out of the struct's implicit members.
struct Replay {  // NOLINT(bugprone-exception-escape)
    static constexpr int kFormat = 3;
    // Game seconds between state hashes.
    static constexpr double kHashEvery = 5.0;

    int format = kFormat;
    std::string build;
    unsigned long long seed = 1;
    double dt = 1.0 / 60.0;
    std::string clock;  // the fake clock's start, local ISO 8601
    double clockSpeed = 1.0;
    std::string language;   // empty: the device's
    std::string assetsDir;  // empty: the game's own
    bool offline = false;
    bool debug = false;
    ReplayScreen screen;
    std::string levelType;  // empty: the assets' choice; else "scene" or "runner"
    bool showHand = false;
    nlohmann::json save;               // null: a fresh save
    std::vector<ReplayEntry> entries;  // in frame order
    std::optional<long> frames;
    std::optional<uint64_t> endHash;
    int endLine = 0;
};

struct ReplayParseResult {
    std::optional<Replay> replay;
    std::string error;  // "FILE:LINE: what", or one line for a replay this build cannot play
};

// The feed without its text edits and lost focus: what a feed line holds.
engine::FedInput PointerAndKeys(engine::FedInput fed);

// Header lines up to the save; the entries and the end line are written as the run goes.
std::string ReplayHeaderText(const Replay& replay);
std::string ReplayEntryText(const ReplayEntry& entry);
// The last line: the frames played and, from format 3 on, the state's hash after the last one.
std::string ReplayEndText(long frames, std::optional<uint64_t> hash);
ReplayParseResult ParseReplay(const std::string& text, const std::string& fileName);
ReplayParseResult LoadReplay(const std::string& path);
// The 64-bit FNV-1a hash of the text, as a replay records a state (the game's state in the
// state dump's words).
uint64_t StateHash(std::string_view text);
std::string HashText(uint64_t hash);
