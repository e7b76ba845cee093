/*
 * Parses JSON text under limits and words each refusal as a single line with its place.
 * ParseAssetJson checks the size, scans for depth, string length and number range, and only then
 * calls the parser, whose error offset is turned into a line, a column and a cut piece of the
 * text. The remaining helpers build parts of such messages for callers that check the parsed value
 * themselves.
 */
#include "engine/platform/asset_json.h"

#include "engine/core/plain_file.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace {

// Where a byte offset is in the text, 1-based, as an editor shows it.
std::string Place(std::string_view text, size_t offset) {
    size_t line = 1;
    size_t column = 1;
    const size_t end = offset < text.size() ? offset : text.size();
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library reports where it stopped reading, the end of the bad token; a person looks for its
// start. Steps back over the token (a few dozen characters at most).
size_t TokenStart(std::string_view text, size_t at) {
    // Quotes are not breaks, so a string without spaces or punctuation counts as one token
    // together with its quotes.
    auto isBreak = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '{' || c == '}' ||
               c == '[' || c == ']' || c == ',' || c == ':';
    };
    if (at >= text.size()) return at;
    // The parser may stop on the delimiter behind the bad token; this steps onto the token's last
    // character. In "[1, tru]" offset 7 is the "]", so the walk starts at 6 and ends at 4, the
    // "t".
    if (at > 0 && isBreak(text[at]) && !isBreak(text[at - 1])) --at;
    for (int steps = 0; steps < 64 && at > 0 && !isBreak(text[at]) && !isBreak(text[at - 1]);
         ++steps) {
        --at;
    }
    return at;
}

bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

constexpr size_t kMaxNumberChars = 64;

// Depth, string length and number range, found without recursion. Syntax is left to the parser:
// this scan only has to be right about the text the parser would accept.
std::optional<std::string> ScanLimits(std::string_view text, const AssetJsonLimits& limits) {
    // Walks the text once and reports the first limit broken, in text order. Strings are skipped
    // whole, so brackets and digits inside them count for nothing.
    int depth = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            const size_t start = i;
            ++i;
            while (i < text.size() && text[i] != '"') {
                // A backslash takes the next byte with it, so an escaped quote does not end the
                // string. This can carry i one past the end of the text, which the length below
                // allows for.
                i += text[i] == '\\' ? 2 : 1;
            }
            // The length is that of the raw bytes between the quotes: an escape such as \n counts
            // as two.
            const size_t length = (i < text.size() ? i : text.size()) - start - 1;
            if (length > limits.maxStringBytes) {
                // The excerpt takes 41 bytes, one more than CutForMessage keeps by default, so
                // that its "..." appears.
                return Place(text, start) + ": expected a text of at most " +
                       std::to_string(limits.maxStringBytes) + " bytes, found one of " +
                       std::to_string(length) + " bytes starting " +
                       CutForMessage(text.substr(start, 41));
            }
            ++i;
            continue;
        }
        if (c == '[' || c == '{') {
            // With the default limit of 16, the seventeenth bracket open at once is refused.
            if (++depth > limits.maxDepth) {
                return Place(text, i) + ": expected lists and objects nested at most " +
                       std::to_string(limits.maxDepth) + " deep, found deeper";
            }
        } else if (c == ']' || c == '}') {
            // A stray closer must not take the depth below zero, or the openers after it could
            // nest past the limit uncounted.
            depth = depth > 0 ? depth - 1 : 0;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            // Takes the longest run of number characters without judging its form; "1-2" is one
            // run here and is left for the parser to refuse.
            const size_t start = i;
            while (i < text.size() && IsNumberChar(text[i])) ++i;
            const std::string_view number = text.substr(start, i - start);
            if (number.size() > kMaxNumberChars) {
                return Place(text, start) + ": expected a number of at most " +
                       std::to_string(kMaxNumberChars) + " characters, found " +
                       CutForMessage(number);
            }
            // strtod needs a terminated string, which a view does not give. The length check above
            // keeps this copy small.
            const std::string copy(number);
            char* end = nullptr;
            const double value = std::strtod(copy.c_str(), &end);
            // 1e400 becomes infinity and is refused, while a number too small for a double comes
            // out finite and passes. A lone "-" converts nothing and is left to the parser.
            if (end != copy.c_str() && !std::isfinite(value)) {
                return Place(text, start) + ": expected a number that fits a double, found " + copy;
            }
            // i already stands behind the number, so the step at the bottom of the loop must be
            // skipped or it would jump over a bracket or quote.
            continue;
        }
        ++i;
    }
    return std::nullopt;
}

}  // namespace

AssetTextResult ReadAssetText(const std::filesystem::path& path, size_t maxBytes) {
    PlainFileText read = ReadPlainFile(path, maxBytes);
    return {std::move(read.text), std::move(read.error)};
}

AssetJsonResult ParseAssetJson(std::string_view text, const AssetJsonLimits& limits) {
    // Checked here as well, since the text need not come from ReadAssetText.
    if (text.size() > limits.maxFileBytes) {
        return {std::nullopt, "expected at most " + std::to_string(limits.maxFileBytes) +
                                  " bytes of JSON, found " + std::to_string(text.size())};
    }
    if (std::optional<std::string> error = ScanLimits(text, limits)) {
        return {std::nullopt, std::move(*error)};
    }
    try {
        return {nlohmann::json::parse(text.begin(), text.end()), {}};
    } catch (const nlohmann::json::parse_error& e) {
        // The library counts bytes from 1 and uses 0 for no position, hence the shift to an offset
        // from 0.
        const size_t at = TokenStart(text, e.byte == 0 ? 0 : e.byte - 1);
        if (at >= text.size()) {
            return {std::nullopt, Place(text, text.size()) + ": expected more JSON, found the end"};
        }
        std::string_view rest = text.substr(at);
        // The excerpt ends with its line; without a line break find_first_of gives npos and the
        // whole rest stays.
        rest = rest.substr(0, rest.find_first_of("\r\n"));
        // parse_error derives from exception, so its handler has to stay first. The other kinds
        // carry no byte offset, which is why the message below names no place.
        return {std::nullopt, Place(text, at) + ": expected JSON, found " + CutForMessage(rest)};
    } catch (const nlohmann::json::exception& e) {
        return {std::nullopt, std::string("expected JSON, found ") +
                                  CutForMessage(std::string_view(e.what()), 80)};
    }
}

std::string CutForMessage(std::string_view text, size_t maxChars) {
    // A cut never splits a UTF-8 sequence, so the message stays valid text.
    size_t cut = text.size();
    if (cut > maxChars) {
        // maxChars counts bytes. With 40 and a two-byte character at bytes 39 and 40, text[40] is
        // a continuation byte, so the cut moves back to 39 and drops the character whole.
        cut = maxChars;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    }
    // One line: control characters (a newline in a bad value) show as '?'.
    std::string out(text.substr(0, cut));
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return cut < text.size() ? out + "..." : out;
}

std::string JsonTypeName(const nlohmann::json& value) {
    if (value.is_boolean()) return "a boolean";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a string";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    return "null";
}

// The whole value is written out before the cut, so the cost follows the value's size, not
// maxChars. Invalid UTF-8 is replaced, because the default handler would throw while an error is
// being reported.
std::string CutValueForMessage(const nlohmann::json& value, size_t maxChars) {
    return CutForMessage(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         maxChars);
}

// The key "a/b~c" gives "/a~1b~0c". The limit of 60 applies to the key's own bytes, before
// escaping, so an escape pair is never halved and the result can be longer than 60.
std::string PointerStep(std::string_view key) {
    std::string out = "/";
    for (char c : key.substr(0, 60)) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            out += '?';  // a key may hold a newline; the message stays one line
        else
            out += c;
    }
    if (key.size() > 60) out += "...";
    return out;
}

std::optional<std::string> UnknownKey(const nlohmann::json& object,
                                      std::initializer_list<std::string_view> known) {
    // Something that is not an object has no keys to refuse; the caller has to check the type
    // itself.
    if (!object.is_object()) return std::nullopt;
    // nlohmann::json keeps object keys sorted by default, so with several unknown keys the one
    // returned is first in key order, not in file order.
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (std::string_view k : known) found = found || key == k;
        if (!found) return key;
    }
    return std::nullopt;
}

}  // namespace engine
