/*
 * Checks scripts that play a pointer without a screen, from text to touches. The parser turns
 * lines into commands or gives an error starting with file and line; the loader first refuses
 * paths that are not regular files of bounded size. The player takes the commands and two
 * callbacks, one finding elements by name and one running actions. Each Step feeds touches into
 * Input, and they can be read only after Input::BeginFrame, so the tests call the two in that
 * order for each frame. A command that cannot be carried out ends the script with an error.
 */
#include "engine/backend/headless/pointer_script.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {
namespace {

TEST(PointerScriptParse, ReadsEveryCommand) {
    auto r = ParsePointerScript(
        "# a comment\n"
        "wait 1.5\n"
        "tap 10 20\n"
        "tap buyButton   # trailing comment\n"
        "drag islot0 tslot3 0.5\n"
        "drag 1 2 3 4\n"
        "down 5 6\nmove 7 8\nup\n"
        "action NextLevel\n",
        "s.txt");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 9u);
    EXPECT_FLOAT_EQ(r.commands[0].seconds, 1.5f);
    EXPECT_EQ(*r.commands[1].from.pixels, glm::vec2(10, 20));
    EXPECT_EQ(r.commands[2].from.name, "buyButton");
    EXPECT_EQ(r.commands[2].line, 4);
    EXPECT_EQ(r.commands[3].to.name, "tslot3");
    EXPECT_FLOAT_EQ(r.commands[3].seconds, 0.5f);
    EXPECT_EQ(*r.commands[4].to.pixels, glm::vec2(3, 4));
    EXPECT_EQ(r.commands[8].action, "NextLevel");
}

// A damaged or wrong file may hold megabytes on one line: what is echoed is cut.
TEST(PointerScriptParse, AnUnknownWordIsEchoedCut) {
    const std::string word(1 << 20, 'x');
    auto r = ParsePointerScript(word + "\n", "s.txt");
    EXPECT_FALSE(r.ok());
    EXPECT_LT(r.error.size(), 200u);
    // The message gives the full length of the word, 1 << 20 = 1048576, though it echoes only a
    // part of it.
    EXPECT_NE(r.error.find("(1048576 characters)"), std::string::npos) << r.error.substr(0, 200);
}

// A script is a regular file of bounded size: a device, a pipe nobody writes to or a folder is
// refused at once, without reading (or waiting on) it.
TEST(PointerScriptLoad, OnlyARegularFileWithinTheLimitIsRead) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/md-script-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    // Nobody ever writes to this pipe. A plain open for reading would block, and the test would
    // hang instead of failing.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    std::filesystem::create_directory(dir / "folder");
    std::ofstream(dir / "empty.txt").close();
    std::filesystem::resize_file(dir / "empty.txt", 0);
    std::ofstream(dir / "huge.txt").close();
    // One byte over the limit, the smallest size that must be refused. Growing the file by
    // resizing avoids writing 4 MiB of data.
    std::filesystem::resize_file(dir / "huge.txt", kMaxScriptBytes + 1);
    // The link is judged by what it points to, so a link to a device is refused like the device
    // itself.
    std::filesystem::create_symlink("/dev/zero", dir / "zero-link");
    struct Case {
        std::filesystem::path path;
        const char* says;  // nullptr: read as an empty script
    };
    const Case cases[] = {
        {"/dev/zero", "found a device, pipe or socket"},
        {dir / "zero-link", "found a device, pipe or socket"},
        {dir / "pipe", "found a device, pipe or socket"},
        {dir / "folder", "found a folder"},
        {dir / "huge.txt", "at most 4194304 bytes"},
        {"/no/such/script.txt", "found none"},
        {dir / "empty.txt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        auto r = LoadPointerScript(c.path.string());
        if (c.says == nullptr) {
            // An empty script is valid and simply has no commands; it is not treated as a failed
            // load.
            EXPECT_TRUE(r.ok()) << r.error;
            EXPECT_TRUE(r.commands.empty());
        } else {
            EXPECT_FALSE(r.ok());
            EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
            EXPECT_NE(r.error.find(c.path.string()), std::string::npos) << r.error;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(PointerScriptParse, AByteOrderMarkBeforeTheFirstLineIsNotPartOfIt) {
    // The hex escape ends before the 'w' because that is not a hex digit; a letter from a to f
    // there would be read as part of the last byte.
    auto r = ParsePointerScript("\xEF\xBB\xBFwait 1.5\ntap 10 20\n", "s.txt");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.commands.size(), 2u);
    // Only at the very start: elsewhere it is a word the script does not know.
    EXPECT_FALSE(ParsePointerScript("wait 1\n\xEF\xBB\xBFwait 1\n", "s.txt").ok());
}

TEST(PointerScriptParse, BadLinesNameTheirLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"wait\n", "s.txt:1: 'wait' takes one number"},
        {"wait -1\n", "s.txt:1: 'wait' takes one number"},
        {"\n\ntap 10\n", "s.txt:3: 'tap' takes a point"},
        {"jump 1 2\n", "s.txt:1: unknown command 'jump'"},
        {"drag a\n", "s.txt:1: 'drag' takes two points"},
        {"drag a b x\n", "s.txt:1: 'drag' duration"},
        {"up now\n", "s.txt:1: 'up' takes nothing"},
        {"action\n", "s.txt:1: 'action' takes one action name"},
        {"wait nan\n", "s.txt:1: 'wait' takes one number"},
        {"wait inf\n", "s.txt:1: 'wait' takes one number"},
        {"wait 1e99\n", "s.txt:1: 'wait' takes one number"},
        {"tap inf -inf\n",
         "s.txt:1: 'tap' takes a point: two finite numbers or an element name; "
         "coordinate 'inf' is not a finite number"},
        {"tap 10 nan\n", "s.txt:1: 'tap' takes a point"},
        {"drag a b nan\n", "s.txt:1: 'drag' duration"},
        {"drag 1 2 3 1e40\n", "s.txt:1: 'drag' takes two points"},
    };
    for (const Case& c : cases) {
        auto r = ParsePointerScript(c.text, "s.txt");
        EXPECT_FALSE(r.ok()) << c.text;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(r.error.rfind(c.expected, 0), 0u) << "got: " << r.error;
    }
}

// Gives each test a fresh world, a table of elements in different states, and helpers that build a
// player and run it frame by frame. The elements are only entries in the map, so no scene is
// needed.
class PlayerTest : public ::testing::Test {
protected:
    World world;  // whose input the scripts feed
    static TapTarget At(glm::vec2 p) { return {TapStatus::Tappable, p, {}}; }
    // Covered and non-interactable elements have a point, hidden and off-screen ones have none.
    // Forced presses depend on this: they can override the state but still need a place to land.
    std::map<std::string, TapTarget> elements{
        {"button", At({100, 200})},
        {"slot", At({300, 400})},
        {"panelButton", {TapStatus::Hidden, std::nullopt, "it is hidden ('panel' is inactive)"}},
        {"greyButton", {TapStatus::NotInteractable, glm::vec2(50, 60), "it is not interactable"}},
        {"underFade", {TapStatus::Covered, glm::vec2(70, 80), "'fade' covers it at (70, 80)"}},
        {"farAway", {TapStatus::OffScreen, std::nullopt, "it is off screen, at (-5, 10)"}},
    };

    // Both callbacks capture the fixture, so the player must not outlive it. Names are looked up
    // in the map while the script runs, not here, so a test may change an element after making the
    // player.
    PointerScriptPlayer Make(const std::string& text) {
        auto r = ParsePointerScript(text, "s.txt");
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function must
        // return a player.
        EXPECT_TRUE(r.ok()) << r.error;
        return PointerScriptPlayer(
            r.commands, "s.txt",
            [this](const std::string& n) -> TapTarget {
                auto it = elements.find(n);
                if (it == elements.end()) return TapTarget{TapStatus::Unknown, {}, "no such name"};
                return it->second;
            },
            [this](const std::string& a) {
                // Recorded before the answer is given, so the list also shows actions that turn
                // out to be unknown.
                actions.push_back(a);
                return a == "Known";
            });
    }
    // Runs frames of 0.1 s and collects the phase of the first touch. Frames without a touch add
    // nothing, so the result can be shorter than the number of frames, and lastPosition keeps its
    // earlier value.
    std::vector<TouchPhase> Phases(PointerScriptPlayer& p, int frames) {
        std::vector<TouchPhase> out;
        for (int i = 0; i < frames; ++i) {
            p.Step(0.1f);
            Input::BeginFrame();
            if (Input::touchCount() > 0) {
                out.push_back(Input::GetTouch(0).phase);
                lastPosition = Input::GetTouch(0).position;
            }
        }
        return out;
    }
    // Stays at -1 until a touch has been seen, which no element in the table uses as its point.
    glm::vec2 lastPosition{-1.0f};
    std::vector<std::string> actions;
};

TEST_F(PlayerTest, TapAtANamedElementBeginsAndEnds) {
    auto p = Make("tap button\n");
    p.Step(0.1f);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 200));
    // A tap needs two frames: the press shows in the first and the release in the second, and only
    // then is the script finished.
    p.Step(0.1f);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(p.finished());
}

TEST_F(PlayerTest, DragMovesFromOneElementToTheOther) {
    auto p = Make("drag button slot 0.2\n");
    auto phases = Phases(p, 5);
    // 0.2 s is two steps of 0.1 s. The exact number of moves is left open; only the first two
    // phases, the last one and the end point are fixed.
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(phases.front(), TouchPhase::Began);
    EXPECT_EQ(phases[1], TouchPhase::Moved);
    EXPECT_EQ(phases.back(), TouchPhase::Ended);
    EXPECT_EQ(lastPosition, glm::vec2(300, 400));
}

TEST_F(PlayerTest, WaitHoldsTheNextCommandBack) {
    auto p = Make("wait 0.35\ntap 1 1\n");
    // Three frames add up to 0.3 s, short of 0.35. The fourth reaches 0.4 s and lets the tap
    // begin.
    auto phases = Phases(p, 3);
    EXPECT_TRUE(phases.empty());
    phases = Phases(p, 2);
    ASSERT_FALSE(phases.empty());
    EXPECT_EQ(phases.front(), TouchPhase::Began);
}

// A press needs an element a tap reaches; the end of a move or a drag only needs it on screen.
TEST_F(PlayerTest, UnreachableElementsStopTheScriptNamingLineElementAndReason) {
    struct Case {
        const char* script;
        const char* error;  // empty: the script runs to its end
    };
    // The error names the line of the command that failed, counting blank ones, and the verb tells
    // which kind of command it was. For a drag it names the end that could not be used. The last
    // three scripts end on covered or disabled elements and must run through.
    const Case cases[] = {
        {"wait 0\n\ntap nowhere\ntap button\n", "s.txt:3: cannot tap 'nowhere': no such name"},
        {"tap panelButton\n",
         "s.txt:1: cannot tap 'panelButton': it is hidden ('panel' is inactive)"},
        {"tap greyButton\n", "s.txt:1: cannot tap 'greyButton': it is not interactable"},
        {"tap underFade\n", "s.txt:1: cannot tap 'underFade': 'fade' covers it at (70, 80)"},
        {"tap farAway\n", "s.txt:1: cannot tap 'farAway': it is off screen, at (-5, 10)"},
        {"down greyButton\n", "s.txt:1: cannot press 'greyButton': it is not interactable"},
        {"drag underFade slot\n", "s.txt:1: cannot drag 'underFade': 'fade' covers it at (70, 80)"},
        {"tap button\ndrag button panelButton\n",
         "s.txt:2: cannot drag 'panelButton': it is hidden ('panel' is inactive)"},
        {"down button\nmove farAway\n",
         "s.txt:2: cannot move to 'farAway': it is off screen, at (-5, 10)"},
        {"drag button underFade\n", ""},
        {"drag button greyButton\n", ""},
        {"down button\nmove underFade\nup\n", ""},
    };
    for (const Case& c : cases) {
        auto p = Make(c.script);
        // Twelve frames, or 1.2 s, are enough for the longest script here, a drag of default
        // length.
        Phases(p, 12);
        EXPECT_EQ(p.error(), c.error) << c.script;
        // A script stopped by an error also counts as finished, so a caller looping until the end
        // does not wait forever.
        EXPECT_TRUE(p.finished()) << c.script;
    }
}

TEST_F(PlayerTest, ActionsRunAndUnknownActionsFail) {
    auto p = Make("action Known\naction Other\n");
    p.Step(0.1f);
    // Actions take no game time, so both run in a single step. The unknown one does reach the
    // callback, whose false return is what raises the error.
    EXPECT_EQ(actions, (std::vector<std::string>{"Known", "Other"}));
    EXPECT_EQ(p.error(), "s.txt:2: unknown action 'Other'");
}

TEST(PointerScriptParse, TypeTakesTheRestOfTheLineWholeAndOnlyUtf8) {
    struct Case {
        const char* line;
        const char* text;
    };
    // Blanks before the command are dropped and one space separates it from its text; from there a
    // '#' is text and trailing spaces are kept. A carriage return at the end of the line is not
    // part of the text.
    for (const Case c :
         {Case{"type Zo\xC3\xAB'); DROP TABLE prefs;--", "Zo\xC3\xAB'); DROP TABLE prefs;--"},
          Case{"  type #1 fan  ", "#1 fan  "}, Case{"type", ""}, Case{"type \r", ""}}) {
        SCOPED_TRACE(c.line);
        auto r = ParsePointerScript(std::string(c.line) + "\n", "s.txt");
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_EQ(r.commands.size(), 1u);
        EXPECT_EQ(r.commands[0].kind, ScriptCommand::Kind::Type);
        EXPECT_EQ(r.commands[0].text, c.text);
    }
    // In order: a lead byte with nothing after it, an overlong form of '/', a UTF-16 surrogate,
    // and a byte that never occurs in UTF-8. The good first line shows that the error counts
    // lines.
    for (const char* bad : {"type \xC3", "type \xC0\xAF", "type \xED\xA0\x80", "type \xFF"}) {
        auto r = ParsePointerScript(std::string("wait 1\n") + bad + "\n", "s.txt");
        EXPECT_EQ(r.error, "s.txt:2: 'type' takes UTF-8 text; this line is not UTF-8") << bad;
    }
    // The command word must match whole; starting with "type" is not enough.
    EXPECT_FALSE(ParsePointerScript("typewriter 3\n", "s.txt").ok());
}

TEST_F(PlayerTest, TypingWithNoFocusedFieldStopsTheScript) {
    auto p = Make("type Ada\n");
    p.Step(0.1f);
    Input::BeginFrame();
    EXPECT_EQ(p.error(), "s.txt:1: cannot type: no text field has focus (tap one first)");
    // The text is refused before it gets into Input, so no edit is left for a later frame.
    EXPECT_TRUE(Input::textEdits().empty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A forced press lands at the element's point whatever covers or disables it, as a finger
// would; it still needs a point, so a hidden or off-screen element stops the script.
TEST_F(PlayerTest, AForcedPressLandsWhereTheElementShows) {
    struct Case {
        const char* script;
        const char* error;
        glm::vec2 at;
    };
    // The point is where the last touch was seen: for a tap its target, for a drag its far end,
    // for a script that is stopped the untouched -1. The word force comes last, after the duration
    // if one is given.
    const Case cases[] = {
        {"tap greyButton force\n", "", {50, 60}},
        {"tap underFade force\n", "", {70, 80}},
        {"down greyButton force\nup\n", "", {50, 60}},
        {"drag underFade slot 0.1 force\n", "", {300, 400}},
        {"drag greyButton slot force\n", "", {300, 400}},
        {"tap panelButton force\n",
         "s.txt:1: cannot force tap 'panelButton': it is hidden ('panel' is inactive)",
         {-1, -1}},
        {"tap farAway force\n",
         "s.txt:1: cannot force tap 'farAway': it is off screen, at (-5, 10)",
         {-1, -1}},
    };
    for (const Case& c : cases) {
        // Must be reset for each script, or one that never touches would show the point of the
        // script before it.
        lastPosition = glm::vec2(-1.0f);
        auto p = Make(c.script);
        const auto phases = Phases(p, 12);
        EXPECT_EQ(p.error(), c.error) << c.script;
        EXPECT_EQ(lastPosition, c.at) << c.script;
        if (*c.error == '\0') {
            ASSERT_FALSE(phases.empty()) << c.script;
            EXPECT_EQ(phases.front(), TouchPhase::Began) << c.script;
        }
    }
    const auto parsed = ParsePointerScript("tap a force\ndrag a b force\nmove a\n", "s.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_TRUE(parsed.commands[0].force);
    EXPECT_TRUE(parsed.commands[1].force);
    // With no duration given a drag takes 0.3 s; force in that place is not mistaken for a bad
    // number.
    EXPECT_FLOAT_EQ(parsed.commands[1].seconds, 0.3f);
    EXPECT_FALSE(ParsePointerScript("move a force\n", "s.txt").ok()) << "a move presses nothing";
}

TEST_F(PlayerTest, AwaitGoesOnOnceTappableAndStopsAtItsTimeoutSayingWhy) {
    // Tappable at once: the tap follows in the same frame.
    auto now = Make("await button\ntap button\n");
    ASSERT_EQ(Phases(now, 1), (std::vector<TouchPhase>{TouchPhase::Began}));

    // Becomes tappable after half a second.
    Input::Reset();
    // Covered to begin with, so the await has to keep asking; the entry is replaced below while
    // the player is already running.
    elements["later"] = {TapStatus::Covered, glm::vec2(5, 5), "'fade' covers it at (5, 5)"};
    auto later = Make("await later 2\ntap later\n");
    // Five frames are 0.5 s, well inside the timeout of 2 s, so neither a touch nor an error is
    // due yet.
    EXPECT_TRUE(Phases(later, 5).empty());
    elements["later"] = At({5, 5});
    EXPECT_EQ(Phases(later, 1), (std::vector<TouchPhase>{TouchPhase::Began}));
    EXPECT_EQ(later.error(), "");

    struct Case {
        const char* script;
        int frames;  // of 0.1 s
        const char* error;
    };
    // The frame counts stand clear of each limit, so rounding in the summed steps cannot tip a
    // case. At 0.5 s, 4 frames are 0.4 s and 8 are 0.8 s; at the default of 10 s, 99 are 9.9 s and
    // 103 are 10.3 s.
    const Case cases[] = {
        {"await underFade 0.5\n", 4, ""},
        {"await underFade 0.5\n", 8,
         "s.txt:1: 'underFade' was not tappable within 0.5 s of game time: 'fade' covers it at "
         "(70, 80)"},
        {"wait 0\nawait greyButton\n", 99, ""},
        {"wait 0\nawait greyButton\n", 103,
         "s.txt:2: 'greyButton' was not tappable within 10 s of game time: it is not "
         "interactable"},
    };
    for (const Case& c : cases) {
        // Input is shared between players, so what an earlier script left behind is cleared first.
        Input::Reset();
        auto p = Make(c.script);
        Phases(p, c.frames);
        EXPECT_EQ(p.error(), c.error) << c.script << " after " << c.frames;
    }
    for (const char* bad : {"await\n", "await a b\n", "await a -1\n", "await a 1 2\n"}) {
        const auto r = ParsePointerScript(bad, "s.txt");
        // One message serves for a missing name, a second word that is not a number, a negative
        // timeout and a word too many.
        EXPECT_EQ(r.error.rfind("s.txt:1: 'await' takes an element name", 0), 0u) << r.error;
    }
}

}  // namespace
}  // namespace engine
