/*
 * Turns a played session into plain text and back, one fact to a line. The text is a format line,
 * header lines, frame entries in frame order and an end line; ReplayHeaderText, ReplayEntryText
 * and ReplayEndText write these parts and ParseReplay reads them back. Reading gives each line its
 * own LineReader, which hands out words from the left and keeps the first failure, while
 * ReplayReading carries what has to last from line to line. The first failure stops the parse with
 * an error naming the file. Writer and reader share the name tables and must agree on the order of
 * the fields, so a change to one needs the same change to the other.
 */
#include "app/replay/replay.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/plain_file.h"
#include "engine/platform/save_exchange.h"

namespace {

// Far more than an hour of a window session with a finger always on the glass.
constexpr std::size_t kMaxReplayBytes = 64u << 20;
// Frame numbers stay below this and the end line's count may equal it, so a last frame of
// 999999999 with a count of 1000000000 still fits. The value also fits a 32-bit long.
constexpr long kMaxFrames = 1'000'000'000;

// The position in this list is the key's value in engine::Key, so the order must follow that enum;
// the check below catches a missing name but not two swapped ones. Renaming a key here makes
// replays that use the old name unreadable.
constexpr std::array<const char*, static_cast<size_t>(engine::Key::Count)> kKeyNames = {
    "F1", "F2", "F3", "F4", "Escape", "Space", "Enter", "Left", "Right", "Up", "Down", "P"};
// A key added to the input without a name here would be written as nothing and read back as a
// crash.
static_assert(std::ranges::none_of(kKeyNames, [](const char* name) { return name == nullptr; }),
              "every key needs its name in a replay");

// Indexed by TextEdit::Kind when writing, and the position found when reading is cast back to the
// kind, so the order must match the enum.
constexpr std::array<const char*, 4> kEditNames = {"insert", "replace", "backspace", "submit"};
// This compares counts only, and relies on Submit being the last kind.
static_assert(kEditNames.size() == static_cast<size_t>(engine::TextEdit::Kind::Submit) + 1,
              "every kind of text edit needs its name in a replay");

// Both directions ask this, so an entry carries quoted text exactly when the reader looks for it.
bool EditHasText(engine::TextEdit::Kind kind) {
    return kind == engine::TextEdit::Kind::Insert || kind == engine::TextEdit::Kind::Replace;
}

// Typed text keeps every byte: blanks at either end, control bytes and broken UTF-8 included.
std::string QuoteText(const std::string& text) {
    // The quotes protect blanks at either end: Rest skips blanks before the opening quote, but
    // those inside are kept.
    std::string quoted = "\"";
    for (const char c : text) {
        // Unsigned, because a plain char may be negative; bytes from 0x80 up would then count as
        // below 0x20 and be escaped with a negative index.
        const auto byte = static_cast<unsigned char>(c);
        // These two would otherwise be read as the start of an escape or as a quote out of place.
        if (c == '\\' || c == '"') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            // Control bytes must not reach the file raw: a newline would split the entry in two,
            // as ParseReplay reads line by line. A newline is byte 0x0a, so its high half gives
            // '0' and its low half 'a', written as \x0a.
            constexpr const char* kHex = "0123456789abcdef";
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xf];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// Gives 0 to 15, or -1 for a character that is no hex digit. Capitals are read too, though
// QuoteText writes small letters.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "" when `quoted` is well formed, else what is wrong with it.
std::string UnquoteText(const std::string& quoted, std::string& text) {
    // The size check comes first: a single quote character is both front and back, and front or
    // back on an empty string is undefined.
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
        return "expected the typed text in double quotes";
    }
    text.clear();
    // Runs over what lies between the outer quotes; the last index is the closing quote and is
    // never taken as text.
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        const char c = quoted[i];
        if (c == '"') return "a quote inside the typed text must be written \\\"";
        if (c != '\\') {
            text += c;
            continue;
        }
        // True when the backslash stands right before the closing quote. For the three characters
        // "\" the size is 3 and i is 1, so 1 + 2 reaches the size and there is nothing left to
        // escape.
        if (i + 2 >= quoted.size()) return "the typed text ends in a lone backslash";
        const char next = quoted[++i];
        if (next == '\\' || next == '"') {
            // The \x case below needs both digits before the closing quote: with i on the x they
            // sit at i + 1 and i + 2, and i + 3 may at most be the closing quote itself.
            text += next;
        } else if (next == 'x' && i + 3 < quoted.size() && HexDigit(quoted[i + 1]) >= 0 &&
                   HexDigit(quoted[i + 2]) >= 0) {
            // For \x0a this is 0 * 16 + 10, the newline byte again.
            text += static_cast<char>(HexDigit(quoted[i + 1]) * 16 + HexDigit(quoted[i + 2]));
            // Skips the two digits; the loop's own step then moves past the second one.
            i += 2;
        } else {
            return "unknown escape \\" + std::string(1, next) +
                   R"( in the typed text (\\, \" and \xHH are known))";
        }
    }
    return "";
}

// For floating point, to_chars gives the shortest text that reads back as the very same value,
// whatever the locale, so 0.1f is written as 0.1 and a replay loses no precision. The shortest
// form of a float or double fits well inside the buffer.
template <typename T>
std::string Number(T value) {
    std::array<char, 64> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    (void)ec;
    return std::string(buffer.data(), end);
}

// Quotes a piece of the input for an error message, cut after 40 bytes so that a huge line does
// not flood it.
std::string Cut(const std::string& text) {
    constexpr size_t kShown = 40;
    return text.size() <= kShown ? "'" + text + "'" : "'" + text.substr(0, kShown) + "...'";
}

// Reads one line from left to right; each call goes on where the last one stopped. Failing calls
// return false and leave their reason in error(), so checks can be chained with && and ||.
class LineReader {
public:
    LineReader(std::string fileName, int line, const std::string& text)
        : _fileName(std::move(fileName)), _line(line), _in(text) {}

    // The next run of characters without blanks, or an empty string at the end of the line, which
    // callers use to tell a missing word from a wrong one.
    std::string Word() {
        std::string word;
        _in >> word;
        return word;
    }
    // Takes what is left of the line with its inner and trailing blanks, for values that may
    // contain blanks themselves. Afterwards nothing remains for End to find.
    std::string Rest() {
        std::string rest;
        std::getline(_in >> std::ws, rest);
        return rest;
    }
    // Accepts a word only when the number uses it up: 12x parses as 12 but ptr stops at the x, so
    // it is refused. A value too large for T fails through ec.
    template <typename T>
    bool Read(T& value, const char* what) {
        const std::string word = Word();
        const char* end = word.data() + word.size();
        auto [ptr, ec] = std::from_chars(word.data(), end, value);
        if (word.empty() || ec != std::errc() || ptr != end) {
            return Fail(std::string("expected ") + what + ", found " +
                        (word.empty() ? "the end of the line" : Cut(word)));
        }
        if constexpr (std::is_floating_point_v<T>) {
            // from_chars takes "inf" and "nan" as numbers. Refusing them here lets callers check
            // ranges with plain comparisons, which NaN would slip past when they test for being
            // too small or too large.
            if (!std::isfinite(value)) return Fail(std::string(what) + " is not a finite number");
        }
        return true;
    }
    // Read as an int first, so that 2 gets its own message. The writer prints flags as 1 or 0.
    bool Flag(bool& value, const char* what) {
        int number = 0;
        if (!Read(number, what)) return false;
        if (number != 0 && number != 1) return Fail(std::string(what) + " must be 0 or 1");
        value = number == 1;
        return true;
    }
    // Call this after a line's last field: it makes leftover words an error instead of dropping
    // them silently.
    bool End() {
        const std::string extra = Word();
        return extra.empty() || Fail("unexpected " + Cut(extra) + " at the end of the line");
    }
    // Always returns false, so a check can end in "|| Fail(...)". The first message stays, since a
    // later failure on the same line is likely just a consequence of it.
    bool Fail(const std::string& what) {
        if (_error.empty()) _error = _fileName + ":" + std::to_string(_line) + ": " + what;
        return false;
    }
    const std::string& error() const { return _error; }

private:
    std::string _fileName;
    int _line;
    std::istringstream _in;
    std::string _error;
};

// Keys are one word joined by commas, such as F1,Space, or - for none. The dash keeps the field
// present, so an empty word means that the line was cut short.
bool ReadKeys(LineReader& reader, engine::FedInput& fed) {
    const std::string list = reader.Word();
    if (list.empty()) return reader.Fail("expected the keys pressed, or -");
    if (list == "-") return true;
    std::istringstream names(list);
    std::string name;
    while (std::getline(names, name, ',')) {
        bool known = false;
        for (size_t i = 0; i < kKeyNames.size(); ++i) {
            if (name == kKeyNames[i]) {
                fed.keys[i] = true;
                known = true;
            }
        }
        if (!known) return reader.Fail("unknown key " + Cut(name));
    }
    return true;
}

// Shared by the header's screen line and the frame entries' screen changes, so both keep the same
// limits. A dots per inch of 0 is accepted.
bool ReadScreen(LineReader& reader, ReplayScreen& screen) {
    if (!reader.Read(screen.width, "the screen width") ||
        !reader.Read(screen.height, "the screen height") ||
        !reader.Read(screen.dpi, "the screen's dots per inch")) {
        return false;
    }
    if (screen.width < 1 || screen.height < 1 || screen.width > 16384 || screen.height > 16384 ||
        screen.dpi < 0.0f) {
        return reader.Fail("the screen must be 1 to 16384 pixels each way with dots per inch >= 0");
    }
    return true;
}

bool ReadHash(LineReader& reader, uint64_t& hash) {
    const std::string word = reader.Word();
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, hash, 16);
    // The length is checked as well as the digits, because HashText pads with zeros: a shorter
    // word is a damaged hash, not a small one.
    return (word.size() == 16 && ec == std::errc() && ptr == end) ||
           reader.Fail("expected a state hash of 16 hexadecimal digits, found " +
                       (word.empty() ? std::string("the end of the line") : Cut(word)));
}

// Reads what follows the word "frame": the number, the kind and that kind's fields. Trailing words
// are left for ReadFrameLine to refuse through End.
bool ReadEntry(LineReader& reader, long lastFrame, ReplayEntry& entry) {
    if (!reader.Read(entry.frame, "a frame number")) return false;
    if (entry.frame < 0 || entry.frame >= kMaxFrames) return reader.Fail("frame out of range");
    // Equal numbers are fine, as one frame can have several entries, for example dt and then feed.
    // Only going backwards is refused.
    if (entry.frame < lastFrame) {
        return reader.Fail("frame " + std::to_string(entry.frame) + " comes after frame " +
                           std::to_string(lastFrame));
    }
    const std::string kind = reader.Word();
    if (kind == "feed") {
        entry.kind = ReplayEntry::Kind::Feed;
        // && evaluates from left to right, so the fields are read in the order ReplayEntryText
        // writes them, and reading stops at the first bad one.
        return reader.Flag(entry.fed.down, "down") && reader.Flag(entry.fed.pressed, "pressed") &&
               reader.Flag(entry.fed.released, "released") &&
               reader.Flag(entry.fed.cancel, "cancel") &&
               reader.Read(entry.fed.position.x, "the pointer's x") &&
               reader.Read(entry.fed.position.y, "the pointer's y") && ReadKeys(reader, entry.fed);
    }
    if (kind == "text") {
        entry.kind = ReplayEntry::Kind::Text;
        const std::string name = reader.Word();
        const auto* const known = std::ranges::find_if(
            kEditNames, [&](const char* editName) { return name == editName; });
        if (known == kEditNames.end()) {
            return reader.Fail("expected insert, replace, backspace or submit, found " +
                               (name.empty() ? std::string("the end of the line") : Cut(name)));
        }
        // The distance from the start of the table is the kind's value: "backspace" is at index 2.
        entry.edit.kind = static_cast<engine::TextEdit::Kind>(known - kEditNames.begin());
        if (!EditHasText(entry.edit.kind)) return true;
        // Rest rather than Word, since the quoted text may contain blanks.
        const std::string problem = UnquoteText(reader.Rest(), entry.edit.utf8);
        return problem.empty() || reader.Fail(problem);
    }
    if (kind == "focus-lost") {
        entry.kind = ReplayEntry::Kind::FocusLost;
        return true;
    }
    if (kind == "dt") {
        entry.kind = ReplayEntry::Kind::Dt;
        if (!reader.Read(entry.dt, "the frame's seconds")) return false;
        // Written as what is accepted, with both ends included; a frame of 0 seconds is valid.
        return (entry.dt >= 0.0f && entry.dt <= 10.0f) ||
               reader.Fail("a frame lasts from 0 to 10 seconds");
    }
    if (kind == "screen") {
        entry.kind = ReplayEntry::Kind::Screen;
        return ReadScreen(reader, entry.screen);
    }
    if (kind == "hash") {
        entry.kind = ReplayEntry::Kind::Hash;
        return ReadHash(reader, entry.hash);
    }
    if (kind == "action") {
        entry.kind = ReplayEntry::Kind::Action;
        // An action is a single word. A name with a blank in it would be written whole but refused
        // when read, as End finds the second word.
        entry.action = reader.Word();
        return !entry.action.empty() || reader.Fail("expected an action name");
    }
    return reader.Fail("unknown frame entry " + Cut(kind) +
                       " (expected feed, text, focus-lost, dt, screen, action or hash)");
}

// Stores one header value. Lines may come in any order, a missing one leaves the Replay's own
// default, and a repeated one replaces the earlier value. A lone - stands for an empty text, so
// the word is never missing.
bool ReadHeader(LineReader& reader, const std::string& key, Replay& replay) {
    if (key == "build") {
        replay.build = reader.Rest();
        return true;
    }
    if (key == "seed") return reader.Read(replay.seed, "the seed");
    if (key == "dt") {
        if (!reader.Read(replay.dt, "the seconds per frame")) return false;
        return (replay.dt >= 0.0001 && replay.dt <= 1.0) ||
               reader.Fail("the seconds per frame must be from 0.0001 to 1");
    }
    if (key == "clock") {
        replay.clock = reader.Word();
        if (replay.clock == "-") replay.clock.clear();
        return true;
    }
    if (key == "clock-speed") {
        if (!reader.Read(replay.clockSpeed, "the clock's speed")) return false;
        return (replay.clockSpeed >= 0.0 && replay.clockSpeed <= 1.0e6) ||
               reader.Fail("the clock's speed must be from 0 to 1000000");
    }
    if (key == "language") {
        replay.language = reader.Word();
        if (replay.language == "-") replay.language.clear();
        return replay.language.empty() || replay.language == "en" || replay.language == "de" ||
               replay.language == "fr" || reader.Fail("the language must be en, de, fr or -");
    }
    if (key == "assets") {
        replay.assetsDir = reader.Rest();
        if (replay.assetsDir == "-") replay.assetsDir.clear();
        return true;
    }
    if (key == "offline") return reader.Flag(replay.offline, "offline");
    if (key == "debug") return reader.Flag(replay.debug, "debug");
    if (key == "screen") return ReadScreen(reader, replay.screen);
    if (key == "level-type") {
        replay.levelType = reader.Word();
        if (replay.levelType == "-") replay.levelType.clear();
        return replay.levelType.empty() || replay.levelType == "scene" ||
               replay.levelType == "runner" ||
               reader.Fail("the level type must be scene, runner or -");
    }
    if (key == "show-hand") return reader.Flag(replay.showHand, "show-hand");
    if (key == "save") {
        const std::string rest = reader.Rest();
        // A null document stands for a fresh start, and ReplayHeaderText writes null back as the
        // word fresh.
        if (rest == "fresh") {
            replay.save = nullptr;
            return true;
        }
        // Parsed within a save document's bounds: nesting past them would take the stack.
        engine::SaveExchange::Parsed parsed = engine::SaveExchange::Parse(rest);
        if (!parsed.document) return reader.Fail("the save is not readable: " + parsed.problem);
        replay.save = std::move(*parsed.document);
        return true;
    }
    return reader.Fail("unknown entry " + Cut(key));
}

}  // namespace

// Drops the typed text and the loss of focus, which a feed entry has no fields for; they have the
// entry kinds text and focus-lost. It works on its own copy, so the caller's input stays as it
// was.
engine::FedInput PointerAndKeys(engine::FedInput fed) {
    fed.textEdits.clear();
    fed.focusLost = false;
    return fed;
}

// Pass a hash exactly when the replay's format is 3 or later: ReadEndLine demands one from then on
// and refuses it as an extra word before. The count is the number of frames played, not the last
// frame's number.
std::string ReplayEndText(long frames, std::optional<uint64_t> hash) {
    std::string text = "end " + std::to_string(frames);
    if (hash) text += " " + HashText(*hash);
    return text + "\n";
}

// Writes the format line and then each header, with values in the form ReadHeader expects. It
// belongs at the top of the file, as headers after a frame entry are refused.
std::string ReplayHeaderText(const Replay& replay) {
    std::ostringstream out;
    // A replay read in an older format writes back in it: its lines have that format's shape.
    out << "merge-defence replay " << replay.format << "\n";
    out << "build " << replay.build << "\n";
    out << "seed " << replay.seed << "\n";
    out << "dt " << Number(replay.dt) << "\n";
    out << "clock " << (replay.clock.empty() ? "-" : replay.clock) << "\n";
    out << "clock-speed " << Number(replay.clockSpeed) << "\n";
    out << "language " << (replay.language.empty() ? "-" : replay.language) << "\n";
    out << "offline " << (replay.offline ? 1 : 0) << "\n";
    out << "debug " << (replay.debug ? 1 : 0) << "\n";
    out << "assets " << (replay.assetsDir.empty() ? "-" : replay.assetsDir) << "\n";
    out << "screen " << replay.screen.width << " " << replay.screen.height << " "
        << Number(replay.screen.dpi) << "\n";
    out << "level-type " << (replay.levelType.empty() ? "-" : replay.levelType) << "\n";
    out << "show-hand " << (replay.showHand ? 1 : 0) << "\n";
    out << "save " << (replay.save.is_null() ? "fresh" : replay.save.dump()) << "\n";
    return out.str();
}

// Gives one whole line with its newline, the counterpart of ReadEntry. Entries must be written in
// order of their frame, or the result cannot be read back.
std::string ReplayEntryText(const ReplayEntry& entry) {
    std::ostringstream out;
    out << "frame " << entry.frame << " ";
    switch (entry.kind) {
        case ReplayEntry::Kind::Feed: {
            const engine::FedInput& f = entry.fed;
            out << "feed " << f.down << " " << f.pressed << " " << f.released << " " << f.cancel
                << " " << Number(f.position.x) << " " << Number(f.position.y) << " ";
            std::string keys;
            for (size_t i = 0; i < kKeyNames.size(); ++i) {
                // The comma goes before each name but the first, so there is none left at the end.
                if (f.keys[i]) keys += (keys.empty() ? "" : ",") + std::string(kKeyNames[i]);
            }
            out << (keys.empty() ? "-" : keys);
            break;
        }
        case ReplayEntry::Kind::Text:
            out << "text " << kEditNames[static_cast<size_t>(entry.edit.kind)];
            if (EditHasText(entry.edit.kind)) out << " " << QuoteText(entry.edit.utf8);
            break;
        case ReplayEntry::Kind::FocusLost:
            out << "focus-lost";
            break;
        case ReplayEntry::Kind::Dt:
            out << "dt " << Number(entry.dt);
            break;
        case ReplayEntry::Kind::Screen:
            out << "screen " << entry.screen.width << " " << entry.screen.height << " "
                << Number(entry.screen.dpi);
            break;
        case ReplayEntry::Kind::Action:
            out << "action " << entry.action;
            break;
        case ReplayEntry::Kind::Hash:
            out << "hash " << HashText(entry.hash);
            break;
    }
    out << "\n";
    return out.str();
}

namespace {

// The first line: "merge-defence replay <format>", a format this build plays. Empty, else why
// the file cannot be played.
std::string ReadFormatLine(LineReader& reader, const std::string& fileName, Replay& replay) {
    // Stays 0 unless the line really gives a number. The failures here return their own text, so
    // what the reader noted in its error() is not used.
    int format = 0;
    if (reader.Word() != "merge-defence" || reader.Word() != "replay" ||
        !reader.Read(format, "the replay format")) {
        return fileName + ":1: not a replay of this game";
    }
    // Checked before anything else in the file is read, so a newer file is reported as newer
    // instead of failing on some line this build does not know.
    if (format > Replay::kFormat) {
        return fileName + ": made by a newer build of the game (replay format " +
               std::to_string(format) + "; this build plays formats up to " +
               std::to_string(Replay::kFormat) + "), so it cannot be played here";
    }
    if (format < 1) {
        return fileName + ":1: replay format " + std::to_string(format) + " does not exist";
    }
    replay.format = format;
    return "";
}

// Where the reading of the lines after the first stands.
struct ReplayReading {
    // Refers to the replay that ParseReplay owns, which must outlive this.
    Replay& replay;
    long lastFrame = 0;
    bool sawEnd = false;
    bool sawFrame = false;
};

bool ReadFrameLine(LineReader& reader, int number, ReplayReading& r) {
    ReplayEntry entry;
    // The line's place in the file travels with the entry, so that it can still be traced to the
    // text after parsing.
    entry.line = number;
    bool ok = ReadEntry(reader, r.lastFrame, entry) && reader.End();
    // Hashes came into the entries with format 3; in an older file one is an error even if it is
    // well formed.
    if (ok && entry.kind == ReplayEntry::Kind::Hash && r.replay.format < 3) {
        ok = reader.Fail("replay format " + std::to_string(r.replay.format) +
                         " has no state hashes");
    }
    if (ok) {
        // State moves on only for an accepted entry, since the next line's order check and the end
        // line's count rest on it.
        r.lastFrame = entry.frame;
        r.sawFrame = true;
        r.replay.entries.push_back(std::move(entry));
    }
    return ok;
}

bool ReadEndLine(LineReader& reader, int number, ReplayReading& r) {
    long frames = 0;
    bool ok = reader.Read(frames, "the number of frames played");
    // Older formats end with the count alone; there End refuses a hash as an unexpected word.
    if (ok && r.replay.format >= 3) {
        uint64_t hash = 0;
        ok = ReadHash(reader, hash);
        r.replay.endHash = hash;
    }
    ok = ok && reader.End();
    r.replay.endLine = number;
    // Frames count from 0, so with a last entry at frame 120 the count must be at least 121.
    // Without any entry it must still be at least 1.
    if (ok && (frames < 1 || frames > kMaxFrames || (r.sawFrame && frames <= r.lastFrame))) {
        ok = reader.Fail("the number of frames played must cover every frame entry");
    }
    r.replay.frames = frames;
    r.sawEnd = true;
    return ok;
}

// A line after the first: a frame entry, the end line, or (before the first frame) a header.
bool ReadLine(LineReader& reader, int number, ReplayReading& r) {
    if (r.sawEnd) return reader.Fail("nothing may follow the end line");
    const std::string key = reader.Word();
    if (key == "frame") return ReadFrameLine(reader, number, r);
    if (key == "end") return ReadEndLine(reader, number, r);
    if (r.sawFrame) return reader.Fail(Cut(key) + " belongs before the first frame entry");
    // Build, assets and save take the whole rest of the line, so they have nothing left to check;
    // every other header must end after its value.
    return ReadHeader(reader, key, r.replay) &&
           (key == "build" || key == "assets" || key == "save" || reader.End());
}

}  // namespace

ReplayParseResult ParseReplay(const std::string& text, const std::string& fileName) {
    ReplayParseResult result;
    Replay replay;
    ReplayReading reading{replay};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank lines are counted too, so the number in an error matches the line a text editor
        // shows.
        ++number;
        while (!line.empty() && line.back() == '\r') line.pop_back();
        LineReader reader(fileName, number, line);
        if (number == 1) {
            result.error = ReadFormatLine(reader, fileName, replay);
            if (!result.error.empty()) return result;
            continue;
        }
        // Skipped before ReadLine, so blank lines may stand anywhere after the first line, even
        // behind the end line.
        if (line.empty()) continue;
        if (!ReadLine(reader, number, reading)) {
            result.error = reader.error();
            return result;
        }
    }
    // Not a single line was read, so the check of the format line never ran.
    if (number == 0) {
        result.error = fileName + ": the file is empty, not a replay";
        return result;
    }
    // Handed over only after every line was accepted, so a failed parse never gives out a
    // half-filled replay.
    result.replay = std::move(replay);
    return result;
}

// Mixes in one byte at a time, so the order of the bytes matters as well as their values. The
// multiplication wraps at 64 bits, which is well defined for unsigned numbers. Changing either
// constant would make the hashes in recorded replays stop matching.
uint64_t StateHash(std::string_view text) {
    uint64_t hash = 1469598103934665603ULL;
    // As unsigned char, so a byte from 0x80 up changes the low eight bits alone instead of being
    // sign-extended over the whole hash.
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

// Always 16 small hex digits, padded with zeros as ReadHash requires: 255 becomes
// 00000000000000ff. The buffer's seventeenth byte is for the terminator.
std::string HashText(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// A file that cannot be read and one that does not parse both come back as an error text; the path
// serves as the file name in the parser's messages.
ReplayParseResult LoadReplay(const std::string& path) {
    engine::PlainFileText file = engine::ReadPlainFile(path, kMaxReplayBytes);
    if (!file.text) return {std::nullopt, "cannot read the replay " + path + ": " + file.error};
    return ParseReplay(*file.text, path);
}
