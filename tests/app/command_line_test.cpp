/*
 * Feeds argument lists to ParseCommandLine and checks the outcome, which holds either options to
 * run with or a message and an exit code: 0 for help, version and the manual page, 2 for refused
 * input. Refusals are matched by a part of their text, so the wording around that part can change
 * freely. The manual page is taken apart as roff text and held against the help, so an option
 * listed on the page must appear in both.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Puts the program name in front as argv[0], so tests list only the real arguments. The vector is
// taken by value: the insertion leaves a caller's table as it was, and args[0] there still names
// the flag.
ParseOutcome Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "merge-defence");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, HeadlessRunOptions) {
    auto r = Parse({"--headless", "--seconds", "600", "--seed", "7", "--dt", "0.02", "--autoplay",
                    "--until-level", "2", "--offline", "--clock", "2026-06-01T10:00:00",
                    "--clock-speed", "60"});
    // A refusal carries no options, so the test must stop here before they are read; the message
    // then gives the parser's reason.
    ASSERT_TRUE(r.options) << r.message;
    EXPECT_TRUE(r.options->headless);
    EXPECT_DOUBLE_EQ(*r.options->seconds, 600.0);
    EXPECT_EQ(r.options->seed, 7u);
    EXPECT_DOUBLE_EQ(r.options->dt, 0.02);
    EXPECT_TRUE(r.options->autoplay);
    EXPECT_EQ(*r.options->untilLevel, 2);
    EXPECT_TRUE(r.options->offline);
    EXPECT_EQ(r.options->clock, "2026-06-01T10:00:00");
    EXPECT_DOUBLE_EQ(r.options->clockSpeed, 60.0);
}

TEST(CommandLine, LanguageIsOneOfTheShippedOnes) {
    for (const char* language : {"de", "fr", "en"}) {
        auto r = Parse({"--headless", "--language", language});
        ASSERT_TRUE(r.options) << r.message;
        EXPECT_EQ(r.options->language, language);
    }
}

TEST(CommandLine, LevelTypeIsSceneOrRunnerForTheRun) {
    for (const char* type : {"scene", "runner"}) {
        auto r = Parse({"--headless", "--level-type", type});
        ASSERT_TRUE(r.options) << r.message;
        EXPECT_EQ(r.options->levelType, type);
    }
    auto r = Parse({"--headless"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->levelType, "") << "without the flag the assets choose";
}

TEST(CommandLine, DefaultsWithoutArguments) {
    auto r = Parse({});
    ASSERT_TRUE(r.options);
    // Empty stands for no language given, which is accepted; an empty value passed with the flag
    // is refused.
    EXPECT_EQ(r.options->language, "");
    EXPECT_FALSE(r.options->headless);
    EXPECT_DOUBLE_EQ(r.options->dt, 1.0 / 60.0);
    EXPECT_EQ(r.options->windowWidth, 540);
    EXPECT_EQ(r.options->windowHeight, 960);
}

TEST(CommandLine, BadArgumentsExitWithTwoAndSayWhy) {
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    };
    // Covers an unknown flag, values that are malformed or out of range, pairs that exclude each
    // other, and flags whose value is left out. "DE" and "Runner" show that upper and lower case
    // matter. /dev/null can be opened, so that row is refused for the pair and not for a missing
    // script.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--seconds", "abc"}, "--seconds"},
        {{"--seconds", "-3"}, "--seconds"},
        {{"--seconds", "1", "--frames", "5"}, "excludes"},
        {{"--dt", "0"}, "--dt"},
        {{"--script", "/no/such/file.txt"}, "--script"},
        {{"--autoplay", "--script", "/dev/null"}, "cannot be used together"},
        {{"--language", "es"}, "--language"},
        {{"--language", "German"}, "--language"},
        {{"--language", "DE"}, "--language"},
        {{"--language", ""}, "--language"},
        {{"--language"}, "--language"},
        {{"--level-type", "tower"}, "--level-type: tower not in {scene,runner}"},
        {{"--level-type", "Runner"}, "--level-type"},
        {{"--level-type", ""}, "--level-type"},
        {{"--level-type"}, "--level-type"},
    };
    for (const Case& c : cases) {
        auto r = Parse(c.args);
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        EXPECT_NE(r.message.find(c.mentions), std::string::npos) << r.message;
    }
}

// Values that once ran forever, exited 0 or printed a 309-digit bound: each is refused in words,
// and a long value is not echoed whole.
TEST(CommandLine, NumbersThatAreNotFiniteOrTooLargeAreRefusedInWords) {
    // Kept in a named string because the table stores only its c_str() pointer, which must stay
    // valid until the loop ends.
    const std::string longNumber(5000, '9');
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    // NaN compares false with every bound, so a check for "too small or too large" alone would let
    // it through. The 20-digit frame count does not fit in 64 bits. For the seed, a plain strtoull
    // would turn "-1" into the largest value and skip the blank in " 5", so both have a row.
    const Case cases[] = {
        {{"--seconds", "nan"}, "'nan' is not a finite number"},
        {{"--seconds", "inf"}, "'inf' is not a finite number"},
        {{"--seconds", "1e300"}, "at most 10000000"},
        {{"--seconds", "-5"}, "above 0 and at most 10000000, not '-5'"},
        {{"--dt", "nan", "--seconds", "1"}, "--dt: must be a number of seconds from 0.0001 to 1"},
        {{"--dt", "nan", "--frames", "10"}, "'nan' is not a finite number"},
        {{"--frames", "99999999999999999999"}, "is far too large"},
        {{"--frames", "-1"}, "from 1 to 1000000000, not '-1'"},
        {{"--frames", "2.5"}, "a whole number of frames"},
        {{"--clock-speed", "nan"}, "--clock-speed"},
        {{"--clock-speed", "-inf"}, "not a finite number"},
        {{"--screenshot-at", "nan"}, "--screenshot-at"},
        {{"--until-level", "1e9"}, "a whole number of levels"},
        {{"--seconds", longNumber.c_str()}, "(5000 characters)"},
        {{"--seed", ""}, "--seed: must be a whole number from 0 to 18446744073709551615, not ''"},
        {{"--seed", "18446744073709551616"}, "'18446744073709551616' is too large"},
        {{"--seed", "-1"}, "not '-1'"},
        {{"--seed", " 5"}, "not ' 5'"},
    };
    for (const Case& c : cases) {
        auto r = Parse(c.args);
        // Names the failing row by its value, since several rows share a flag; each row therefore
        // needs at least two arguments.
        EXPECT_FALSE(r.options) << c.args[1];
        EXPECT_EQ(r.exitCode, 2) << c.args[1];
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
        // The row with 5000 digits would break this limit if its value were echoed in full; its
        // message gives the length instead.
        EXPECT_LT(r.message.size(), 300u) << r.message.substr(0, 300);
    }
    // The largest unsigned 64-bit number, 2^64 - 1, is accepted, while the table above refuses the
    // next one.
    auto widest = Parse({"--seed", "18446744073709551615"});
    ASSERT_TRUE(widest.options) << widest.message;
    EXPECT_EQ(widest.options->seed, 18446744073709551615ull);
    // 7 * 24 * 3600 = 604800 seconds, well below the limit of 10000000. A clock speed of 0 is
    // valid, unlike nan.
    auto week = Parse({"--headless", "--seconds", "604800", "--clock-speed", "0"});
    ASSERT_TRUE(week.options) << week.message;
    EXPECT_EQ(*week.options->seconds, 604800.0);
}

TEST(CommandLine, VersionNamesTheBuildsCommit) {
    auto r = Parse({"--version"});
    EXPECT_FALSE(r.options);
    EXPECT_EQ(r.exitCode, 0);
    // With a start of 0, rfind can match only at the front, so this tests the prefix.
    EXPECT_EQ(r.message.rfind("merge-defence ", 0), 0u) << r.message;
    EXPECT_NE(r.message.find("(commit "), std::string::npos) << r.message;
}

TEST(CommandLine, HelpExitsWithZero) {
    auto r = Parse({"--help"});
    EXPECT_FALSE(r.options);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.message.find("--headless"), std::string::npos);
    // --seconds is real time played as frames of --dt, as docs/headless.md says, not game time.
    EXPECT_NE(r.message.find("seconds of real time, played as frames of --dt"), std::string::npos)
        << r.message;
}

}  // namespace

namespace {

// The lines of the manual page that name an option (".TP" then "\fB\-\-name\fR ...").
std::vector<std::string> ManualOptionNames(const std::string& page) {
    std::vector<std::string> names;
    size_t at = 0;
    // The search resumes at the name just read, so each match is a later entry and the loop ends
    // with the last one.
    while ((at = page.find(".TP\n\\fB\\-\\-", at)) != std::string::npos) {
        // 4 characters for ".TP" and its line break, 3 for "\fB". The escaped dashes still lie
        // ahead, so the name keeps them.
        at += 4 + 3;  // past ".TP\n\fB"
        const size_t end = page.find("\\fR", at);
        std::string name;
        // Undoes the roff escape: the two characters "\-" become one dash, and the extra step
        // skips the second. "\-\-save\-dir" comes out as "--save-dir", ready to compare with the
        // help's plain text.
        for (size_t i = at; i < end; ++i) {
            if (page.compare(i, 2, "\\-") == 0) {
                name += '-';
                ++i;
            } else {
                name += page[i];
            }
        }
        names.push_back(name);
    }
    return names;
}

TEST(ManualPage, ListsWhatHelpListsAndNothingHidden) {
    const auto help = Parse({"--help"});
    const auto page = Parse({"--manual-page"});
    ASSERT_EQ(page.exitCode, 0);
    ASSERT_FALSE(page.options);
    const auto names = ManualOptionNames(page.message);
    // Guards the loop below, which would pass without checking anything if the page's layout
    // changed and no names were found.
    ASSERT_GT(names.size(), 20u) << page.message;
    for (const std::string& name : names) {
        EXPECT_NE(help.message.find(name), std::string::npos) << name << " is not in --help";
    }
    for (const char* option : {"--headless", "--save-dir", "--seconds", "--replay", "--version"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), option), names.end()) << option;
    }
    // The options the game's own tools pass stay out of both.
    for (const char* hidden : {"--manual-page", "--lab-report"}) {
        // The page's names are compared whole, but the help is searched as text, so a hidden
        // option may not be mentioned there even in passing.
        EXPECT_EQ(std::find(names.begin(), names.end(), hidden), names.end()) << hidden;
        EXPECT_EQ(help.message.find(hidden), std::string::npos) << hidden;
    }
}

TEST(ManualPage, IsWellFormedRoffWithTheSectionsAPageNeeds) {
    const std::string page = Parse({"--manual-page"}).message;
    // Section 6 of the manual is the one for games. The title's dash is escaped like those in the
    // option names.
    EXPECT_EQ(page.rfind(".TH MERGE\\-DEFENCE 6 ", 0), 0u);
    for (const char* section : {".SH NAME\n", ".SH SYNOPSIS\n", ".SH OPTIONS\n", ".SH COMMANDS\n",
                                ".SH FILES\n", ".SH ENVIRONMENT\n", ".SH EXIT STATUS\n"}) {
        EXPECT_NE(page.find(section), std::string::npos) << section;
    }
    for (const char* named :
         {"sim", "save export", "save import", "save.db\\-frames", "backups/", "XDG_DATA_HOME"}) {
        EXPECT_NE(page.find(named), std::string::npos) << named;
    }
    // Every line that starts with a dot is a request the page means; text never does.
    size_t start = 0;
    while (start < page.size()) {
        const size_t end = page.find('\n', start);
        const std::string line = page.substr(start, end - start);
        if (!line.empty() && line[0] == '.') {
            // Roff would read a text line with a leading dot as a request and not print it, so a
            // new kind of request on the page has to be added to this list.
            EXPECT_TRUE(line.rfind(".TH ", 0) == 0 || line.rfind(".SH ", 0) == 0 || line == ".TP" ||
                        line == ".PP" || line == ".br" || line.rfind(".B ", 0) == 0)
                << line;
        }
        // The last line may lack a line break: find then gives npos, substr stops at the end of
        // the page, and start jumps to the page's size to end the loop.
        start = end == std::string::npos ? page.size() : end + 1;
    }
}

TEST(CommandLine, AWindowSizeOnTheCommandLineWinsOverTheStoredOne) {
    // Width and height have defaults, 540 and 960, so their values cannot tell whether the user
    // chose them. The separate flag does, and either option alone sets it.
    EXPECT_FALSE(Parse({}).options->windowSizeGiven);
    EXPECT_TRUE(Parse({"--width", "600"}).options->windowSizeGiven);
    EXPECT_TRUE(Parse({"--height", "1000"}).options->windowSizeGiven);
}

}  // namespace
