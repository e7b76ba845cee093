/*
 * Checks the helpers that read tuning values from JSON: the exact text of their refusals, the
 * values they return, and what happens when the text or the file is bad. A reader passed to Read
 * or Parse calls the helpers with a parent path and a key, and the first failure ends it and comes
 * back as one error with file, path and message. Read returns an optional error, while Parse and
 * Load return a result holding either the value or the error.
 */
#include "core/tuning_json.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace TJ = Game::TuningJson;
using nlohmann::json;

// Runs each small document through one helper that must refuse it. Paths are written like
// /rows/name, with the parent path passed in by the reader, and a failure at the root prints as a
// single slash.
TEST(TuningJsonTest, EachRefusalNamesTheFileThePathAndWhatWasExpected) {
    struct Case {
        const char* what;
        const char* text;
        std::function<void(const json&)> read;
        // Null where the wording comes from the JSON library; such a case checks the file and the
        // empty path only.
        const char* message;
    };
    const std::vector<Case> cases = {
        {"an unknown key", R"({"a": 1, "b": 2})",
         [](const json& r) { TJ::RequireObject(r, "", {"a"}); }, "f.json: /b: unknown key"},
        {"a list for an object", R"({"a": [1]})",
         [](const json& r) { TJ::RequireObject(TJ::Require(r, "", "a"), "/a", {}); },
         "f.json: /a: expected an object, found an array"},
        {"a missing key", R"({"rows": {}})",
         [](const json& r) { TJ::Require(r["rows"], "/rows", "name"); },
         "f.json: /rows/name: missing required key"},
        {"a number for a string", R"({"name": 3})", [](const json& r) { TJ::Text(r, "", "name"); },
         "f.json: /name: expected a string, found a number"},
        {"an empty string", R"({"name": ""})", [](const json& r) { TJ::String(r, "", "name"); },
         "f.json: /name: expected a non-empty string"},
        {"a string past its bound", R"({"name": "abcde"})",
         [](const json& r) { TJ::String(r, "", "name", 4); },
         "f.json: /name: expected a text of 1 to 4 bytes, found 5"},
        {"an empty string with a bound", R"({"name": ""})",
         [](const json& r) { TJ::String(r, "", "name", 4); },
         "f.json: /name: expected a text of 1 to 4 bytes, found 0"},
        {"a number out of range, with its unit", R"({"rate": 100.5})",
         [](const json& r) { TJ::Number(r, "", "rate", -100.0f, 100.0f, "percent"); },
         "f.json: /rate: expected a number in [-100, 100] (percent), found 100.5"},
        {"text for a number", R"({"rate": "1"})",
         [](const json& r) { TJ::Number(r, "", "rate", 0.0f, 1.0f); },
         "f.json: /rate: expected a number, found a string"},
        {"an optional number out of range", R"({"hours": 0})",
         [](const json& r) { TJ::NumberOr(r, "", "hours", 0.01f, 100.0f, 20.0f); },
         "f.json: /hours: expected a number in [0.01, 100], found 0"},
        {"a fraction for a whole number", R"({"n": 2.5})",
         [](const json& r) { TJ::Integer(r, "", "n", 1, 10); },
         "f.json: /n: expected a whole number in [1, 10], found 2.5"},
        {"a whole number past an int", R"({"n": 3000000000})",
         [](const json& r) { TJ::Integer(r, "", "n", INT_MIN, INT_MAX); },
         "f.json: /n: expected a whole number in [-2147483648, 2147483647], found 3000000000"},
        {"a name outside the enumeration", R"({"type": "Gems"})",
         [](const json& r) {
             // The allowed names appear in the message in the order given here.
             TJ::Enum(r, "", "type", {"Gem", "Gold"});
         },
         "f.json: /type: expected one of Gem, Gold, found \"Gems\""},
        {"a failure at the root", "{}", [](const json&) { TJ::Fail("", "expected rows"); },
         "f.json: /: expected rows"},
        {"a reader's own slip on a value", R"({"n": "x"})",
         [](const json& r) { static_cast<void>(r.at("n").get<int>()); }, nullptr},
    };
    for (const Case& c : cases) {
        const auto error = TJ::Read(c.text, "f.json", c.read);
        // Stops the test here when no error came back, since the lines below dereference it.
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->file, "f.json") << c.what;
        if (c.message)
            EXPECT_EQ(error->ToString(), c.message) << c.what;
        else
            EXPECT_EQ(error->path, "") << c.what << ": " << error->ToString();
    }
}

TEST(TuningJsonTest, TextThatIsNotJsonIsTheWholeFilesError) {
    // The text breaks off after the colon, so parsing fails before the reader can run.
    const auto error = TJ::Read(R"({"a": )", "f.json", [](const json&) { FAIL() << "read ran"; });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->path, "");
    // rfind with position 0 matches only at the start, so this is a prefix check that leaves the
    // column and the remaining wording open.
    EXPECT_EQ(error->message.rfind("line 1, column ", 0), 0u) << error->message;
}

TEST(TuningJsonTest, GoodValuesReadBackAndOptionalOnesFallBack) {
    struct Values {
        std::string note;
        float hours = 0.0f;
        float rate = 0.0f;
        // Starts at -1, which is not a valid index, so a value that was never read cannot pass for
        // the first name.
        int type = -1;
    };
    const auto parsed = TJ::Parse<Values>(
        R"({"note": "", "rate": -100, "type": "Gold"})", "f.json", [](const json& r) {
            // hours is absent and falls back to 20. rate sits exactly on its lower bound of -100,
            // which is included. Enum returns the position in the list, so Gold gives 1. Text
            // accepts the empty note that String would refuse.
            return Values{TJ::Text(r, "", "note"), TJ::NumberOr(r, "", "hours", 1.0f, 48.0f, 20.0f),
                          TJ::Number(r, "", "rate", -100.0f, 100.0f),
                          TJ::Enum(r, "", "type", {"Gem", "Gold"})};
        });
    ASSERT_TRUE(parsed.ok()) << parsed.error().ToString();
    EXPECT_EQ(parsed.value().note, "");
    EXPECT_FLOAT_EQ(parsed.value().hours, 20.0f);
    EXPECT_FLOAT_EQ(parsed.value().rate, -100.0f);
    EXPECT_EQ(parsed.value().type, 1);
}

TEST(TuningJsonTest, AMissingFileIsOneErrorNamingItAndParseNeverRuns) {
    const auto loaded =
        TJ::Load("/nonexistent-assets/x.json", [](std::string_view, const std::string&) {
            // ADD_FAILURE is used because FAIL returns without a value, which does not compile in
            // a lambda that must return a result.
            ADD_FAILURE() << "parse ran";
            return Game::TuningResult<int>(0);
        });
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().ToString(), "/nonexistent-assets/x.json: expected a file, found none");
}

}  // namespace
