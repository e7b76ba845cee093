#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ParseOutcome Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "merge-defence");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, HeadlessRunOptions) {
    auto r = Parse({"--headless", "--seconds", "600", "--seed", "7", "--dt", "0.02", "--autoplay",
                    "--until-level", "2", "--offline", "--clock", "2026-06-01T10:00:00",
                    "--clock-speed", "60"});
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
    const std::string longNumber(5000, '9');
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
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
    };
    for (const Case& c : cases) {
        auto r = Parse(c.args);
        EXPECT_FALSE(r.options) << c.args[1];
        EXPECT_EQ(r.exitCode, 2) << c.args[1];
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
        EXPECT_LT(r.message.size(), 300u) << r.message.substr(0, 300);
    }
    auto week = Parse({"--headless", "--seconds", "604800", "--clock-speed", "0"});
    ASSERT_TRUE(week.options) << week.message;
    EXPECT_EQ(*week.options->seconds, 604800.0);
}

TEST(CommandLine, VersionNamesTheBuildsCommit) {
    auto r = Parse({"--version"});
    EXPECT_FALSE(r.options);
    EXPECT_EQ(r.exitCode, 0);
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
