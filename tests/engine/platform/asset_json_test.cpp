/*
 * Checks the guards between an asset file on disk and the JSON built from it. ReadAssetText turns
 * a path into text or an error, ParseAssetJson turns text into a value or an error, and the tests
 * feed both with tables of refused input as well as input that passes. The remaining tests cover
 * the helpers that cut, escape and name things for messages. Error texts are compared in full, so
 * a change of wording or of a limit has to be made here as well.
 */
#include "engine/platform/asset_json.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {

// Nested(2) is "[[]]": valid JSON whose depth is exactly the argument, so a test can sit right on
// the limit.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Every refusal is one short line: no newline, no long echo of the input.
void ExpectOneShortLine(const std::string& message) {
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_LE(message.size(), 200u) << message;
}

TEST(AssetJson, TextBeyondALimitIsRefusedWithItsPlaceBeforeParsing) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // Columns count from 1 and point at the offending character. In DeepNesting the object is
    // level 1, so 15 brackets still fit in 16 levels; the 16th follows two spaces and stands at
    // column 18. In Truncated the text is 11 characters long, so the place is column 12, one past
    // its end.
    const Case cases[] = {
        {"DeepNesting", "{\"a\":\n  " + Nested(100000) + "}",
         "line 2, column 18: expected lists and objects nested at most 16 deep, found deeper"},
        {"DeepObjects", std::string(40, '{'),
         "line 1, column 17: expected lists and objects nested at most 16 deep, found deeper"},
        {"BracketsInAStringDoNotCount", "[\"" + std::string(50, '[') + "\", 1e400]",
         "line 1, column 56: expected a number that fits a double, found 1e400"},
        {"NegativeOverflow", "{\"x\": -1e309}",
         "line 1, column 7: expected a number that fits a double, found -1e309"},
        {"LongNumber", "[" + std::string(70, '1') + "]",
         "line 1, column 2: expected a number of at most 64 characters, found "
         "1111111111111111111111111111111111111111..."},
        {"LongString", "[\"" + std::string(5000, 'x') + "\"]",
         "line 1, column 2: expected a text of at most 4096 bytes, found one of 5000 bytes "
         "starting \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."},
        {"BadToken", "{\n \"a\": tru\n}", "line 2, column 7: expected JSON, found tru"},
        {"TrailingText", "{} " + std::string(10000, 'z'),
         "line 1, column 4: expected JSON, found zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz..."},
        {"Truncated", "{\"a\": [1, 2", "line 1, column 12: expected more JSON, found the end"},
        {"Empty", "", "line 1, column 1: expected more JSON, found the end"},
        {"ControlCharacterEchoedSafely", "[\x01\x02]",
         "line 1, column 2: expected JSON, found ??]"},
    };
    for (const Case& c : cases) {
        AssetJsonResult r = ParseAssetJson(c.text);
        EXPECT_FALSE(r.value.has_value()) << c.name;
        EXPECT_EQ(r.error, c.expected) << c.name;
        ExpectOneShortLine(r.error);
    }
}

TEST(AssetJson, TextWithinTheLimitsParses) {
    struct Case {
        std::string text;
        nlohmann::json expected;
    };
    // The limits are inclusive: 16 levels and 4096 bytes pass. A single value in braces becomes a
    // one-element json array, so {0.0} stands for [0.0]. A number too small for a double rounds to
    // zero, while one too large is refused.
    const Case cases[] = {
        {Nested(16), nlohmann::json::parse(Nested(16))},
        {"{\"a\": [1.5e300, -2, \"[{\\\"\"]}", {{"a", {1.5e300, -2, "[{\""}}}},
        {"[\"" + std::string(4096, 'y') + "\"]", {std::string(4096, 'y')}},
        {"[1e-400]", {0.0}},
    };
    for (const Case& c : cases) {
        AssetJsonResult r = ParseAssetJson(c.text);
        ASSERT_TRUE(r.value.has_value()) << r.error;
        EXPECT_EQ(*r.value, c.expected);
    }
}

TEST(AssetJson, AFileThatIsNoAssetIsRefusedWithoutReadingIt) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "folder.json");
    { std::ofstream(dir / "big.json") << std::string(2000, ' '); }
    { std::ofstream(dir / "fine.json") << "{}"; }
    struct Case {
        std::filesystem::path path;
        size_t maxBytes;
        std::string expected;
    };
    // /dev/zero never ends, so the kind of file has to be settled before reading; a check of the
    // reported size would not stop it.
    const Case cases[] = {
        {dir / "folder.json", 1000, "expected a file, found a folder"},
        {dir / "missing.json", 1000, "expected a file, found none"},
        {dir / "big.json", 1000, "expected a file of at most 1000 bytes, found 2000 bytes"},
        {"/dev/zero", 1000, "expected a regular file, found a device, pipe or socket"},
    };
    for (const Case& c : cases) {
        AssetTextResult r = ReadAssetText(c.path, c.maxBytes);
        EXPECT_FALSE(r.text.has_value()) << c.path;
        EXPECT_EQ(r.error, c.expected) << c.path;
    }
    AssetTextResult fine = ReadAssetText(dir / "fine.json", 1000);
    ASSERT_TRUE(fine.text.has_value()) << fine.error;
    EXPECT_EQ(*fine.text, "{}");
}

TEST(AssetJson, CutsKeepMessagesShortAndValidText) {
    EXPECT_EQ(CutForMessage("short"), "short");
    EXPECT_EQ(CutForMessage(std::string(50, 'a'), 10), "aaaaaaaaaa...");
    // "é" is two bytes: a cut through it moves back to before it.
    EXPECT_EQ(CutForMessage("abcdefghi\xC3\xA9xyz", 10), "abcdefghi...");
    EXPECT_EQ(CutForMessage("a\nb\tc"), "a?b?c");
    // 43 is the default cut of 40 bytes plus the three dots.
    EXPECT_EQ(CutValueForMessage(nlohmann::json(std::string(100, 'q'))).size(), 43u);
    // JSON Pointer escaping: "~" has to be replaced before "/", or the "~" of a fresh "~1" would
    // be escaped again.
    EXPECT_EQ(PointerStep("a/b~c"), "/a~1b~0c");
    EXPECT_EQ(PointerStep("line\nbreak"), "/line?break");
    EXPECT_EQ(PointerStep(std::string(100, 'k')), "/" + std::string(60, 'k') + "...");
}

TEST(AssetJson, UnknownKeyNamesTheFirstKeyNotExpected) {
    EXPECT_EQ(UnknownKey(nlohmann::json{{"a", 1}, {"b", 2}}, {"a", "b"}), std::nullopt);
    // Keys are compared whole, so "bb" is unknown although "b" is expected.
    EXPECT_EQ(UnknownKey(nlohmann::json{{"a", 1}, {"bb", 2}}, {"a", "b"}), "bb");
    EXPECT_EQ(UnknownKey(nlohmann::json::array(), {"a"}), std::nullopt);
}

}  // namespace
}  // namespace engine
