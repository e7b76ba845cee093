/*
 * Tests the platform services around the game inside a controlled environment: set variables,
 * temporary folders, a fake clock and a shell script in place of the browser opener. Many tests
 * walk a table of cases and check both the returned value and the line in the captured log.
 * Environment variables and the clock and analytics services belong to the whole process, so a
 * test that changes them has to put them back. The notification tests combine several parts: they
 * store a schedule through a serialization store, reopen the save file, and in one test change it
 * from a forked child that exits without cleaning up.
 */
#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/analytics.h"
#include "engine/platform/asset_json.h"
#include "engine/platform/desktop_notifier.h"
#include "engine/platform/localisation.h"
#include "engine/platform/memory_stores.h"
#include "engine/platform/notifications.h"
#include "engine/platform/reachability.h"
#include "engine/platform/resources.h"
#include "engine/platform/save_directory.h"
#include "engine/platform/save_file.h"
#include "engine/platform/sqlite_preference_store.h"
#include "engine/platform/sqlite_serialization_store.h"
#include "engine/platform/url_opener.h"
#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// A file that cannot be opened gives an empty string, so the caller sees a failed comparison or
// parse and not an exception.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the file or replaces its content. The parent folder has to exist already.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The environment variable wins over the path compiled in, so the same test binary can run against
// a source tree in another place.
fs::path SourceDir() {
    const char* dir = std::getenv("MD_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path(MD_TEST_SOURCE_DIR);
}

// Sets environment variables for one test and puts the old values back.
class EnvironmentGuard {
public:
    // A null value removes the variable, which is not the same as setting it to an empty one.
    void Set(const char* name, const char* value) {
        // Only the first Set of a name records the old value. A second one would otherwise save
        // the test's own value and restore that.
        if (!_saved.contains(name)) {
            const char* old = std::getenv(name);
            // nullopt records that the variable did not exist. The text is copied because a later
            // setenv may invalidate the pointer from getenv.
            _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Also runs when an ASSERT leaves the test early, since that is an ordinary return.
    ~EnvironmentGuard() {
        for (auto& [name, value] : _saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> _saved;
};

// Takes the parse result without checking it, so the text passed in has to be a valid date.
LocalDateTime Date(const char* iso) { return *ParseIsoDateTime(iso).value; }

// --- Localisation

TEST(Localisation, LanguageFollowsTheCultureName) {
    struct Case {
        const char* culture;
        const char* language;
    };
    // The language comes from the part before the first '_', '-', '.' or '@', in any letter case,
    // so "DE_de" and "de_AT" both give German. Names without a known language, "C" and "POSIX"
    // among them, give English.
    const Case cases[] = {
        {"de_DE.UTF-8", "German"},
        {"de_AT", "German"},
        {"DE_de", "German"},
        {"fr_CA.UTF-8", "French"},
        {"en_GB.UTF-8", "English"},
        {"pt_BR.UTF-8@x", "Portuguese"},
        {"ja_JP.eucJP", "Japanese"},
        {"zh-Hans", "Chinese"},
        {"nb_NO", "Norwegian"},
        {"C", "English"},
        {"C.UTF-8", "English"},
        {"POSIX", "English"},
        {"", "English"},
        {"xx_YY", "English"},
        {"klingon", "English"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Localisation::LanguageFromCulture(c.culture), c.language) << c.culture;
    }
}

TEST(Localisation, DeviceCultureTakesLcAllThenLcMessagesThenLang) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
    };
    // In the last case "C" counts as a set value, so LC_ALL decides for English although LANG asks
    // for German.
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "German"},
        {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "French"},
        {"es_ES.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "Spanish"},
        {"", "", "it_IT", "Italian"},  // empty variables do not count
        {nullptr, nullptr, nullptr, "English"},
        {"C", nullptr, "de_DE.UTF-8", "English"},
    };
    for (const Case& c : cases) {
        // Made inside the loop, so the original environment is back before the next case begins.
        EnvironmentGuard env;
        env.Set("LC_ALL", c.lcAll);
        env.Set("LC_MESSAGES", c.lcMessages);
        env.Set("LANG", c.lang);
        // The culture goes through LanguageFromCulture, so the case with no variables at all is
        // judged by its language and not by one particular culture name.
        EXPECT_EQ(Localisation::LanguageFromCulture(Localisation::DeviceCulture()), c.language);
    }
}

TEST(Localisation, ShippedTablesTranslateAndOffMeansEnglish) {
    EnvironmentGuard env;
    // LC_ALL and LC_MESSAGES outrank LANG. Left in place, the settings of the machine running the
    // test could decide the language.
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", "de_DE.UTF-8");
    Localisation localisation(SourceDir() / "assets" / "localisation");
    localisation.SetLocalisationActive(true);
    EXPECT_EQ(localisation.CurrentLanguage(), "German");
    EXPECT_EQ(localisation.Translate("Settings", "Settings"), "Einstellungen");
    EXPECT_EQ(localisation.Translate("NotAPhrase", "fallback"), "fallback");
    // Find tells a missing phrase apart from a text that happens to equal the fallback, which
    // Translate cannot do.
    EXPECT_FALSE(localisation.Find("NotAPhrase").has_value());

    localisation.SetLocalisationActive(false);
    EXPECT_EQ(localisation.CurrentLanguage(), "English");
    // The answer is not the "?" passed in, so English texts come from a table as well and not from
    // the fallbacks.
    EXPECT_EQ(localisation.Translate("TapToStart", "?"), "Tap to start");

    // A language with no table shows the fallbacks.
    ASSERT_TRUE(localisation.SetLanguage("Japanese"));
    EXPECT_EQ(localisation.Translate("Settings", "Settings"), "Settings");
}

TEST(Localisation, ReportedCultureStandsInForTheDeviceUntilCleared) {
    EnvironmentGuard env;
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", "de_DE.UTF-8");
    Localisation localisation(SourceDir() / "assets" / "localisation");
    // Set before the switch is turned on, so the report has to win over LANG, which says German.
    localisation.SetReportedCulture("fr");
    localisation.SetLocalisationActive(true);
    EXPECT_EQ(localisation.CurrentLanguage(), "French");
    EXPECT_EQ(localisation.Translate("Settings", "Settings"), "Paramètres");

    // The switch still decides: off is English whatever the device reports.
    localisation.SetLocalisationActive(false);
    EXPECT_EQ(localisation.CurrentLanguage(), "English");

    localisation.SetReportedCulture("");
    // With the report cleared, this gives the device's own culture as it stands in LANG, encoding
    // suffix included.
    EXPECT_EQ(localisation.ReportedCulture(), "de_DE.UTF-8");
    localisation.SetLocalisationActive(true);
    EXPECT_EQ(localisation.CurrentLanguage(), "German");
}

TEST(Localisation, EveryShippedTableHasEveryEnglishPhrase) {
    const fs::path dir = SourceDir() / "assets" / "localisation";
    Localisation::TableResult english =
        Localisation::ParseTable(ReadFile(dir / "English.json"), "English.json");
    ASSERT_TRUE(english.table.has_value()) << english.error;
    int others = 0;
    // The walk meets English.json too and counts it, so the 2 asked for at the end means English
    // and at least one other table.
    for (const auto& entry : fs::directory_iterator(dir)) {
        Localisation::TableResult table =
            Localisation::ParseTable(ReadFile(entry.path()), entry.path().string());
        ASSERT_TRUE(table.table.has_value()) << table.error;
        // Checks one direction only: an English phrase the table lacks. The other direction, a
        // phrase English does not have, is refused by CheckTables.
        for (const auto& [phrase, text] : *english.table) {
            EXPECT_TRUE(table.table->contains(phrase)) << entry.path() << " lacks " << phrase;
        }
        ++others;
    }
    EXPECT_GE(others, 2);
}

TEST(Localisation, BadTableIsNamedWithWhatIsWrongAndFallbacksShow) {
    struct Case {
        const char* json;
        // Part of the expected message. Broken syntax is reported by line and column, wrong
        // content by a JSON Pointer, in which a slash inside a name is written "~1": the phrase
        // "a/b" becomes "/a~1b".
        const char* mentions;
    };
    // The first text is 20 characters long, so the missing rest is reported at column 21. In the
    // nested case the object is level 1 and the first list, at column 13, is level 2. Column 27
    // reaches level 16, and the list at column 28 is the first one too deep.
    const Case cases[] = {
        {R"({"Loading": "Laden",)", "line 1, column 21: expected more JSON, found the end"},
        {R"({"Loading": "Laden" "x"})", "line 1, column 21: expected JSON, found \"x\"}"},
        {R"({"": "Laden"})", "/: expected a phrase name of 1 to 100 characters"},
        {R"({"Loading": [[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]})",
         "line 1, column 28: expected lists and objects nested at most 16 deep"},
        {R"(["Loading"])", "/: expected an object of phrase texts, found array"},
        {R"({"Loading": 3})", "/Loading: expected a string, found number"},
        {R"({"a/b": null})", "/a~1b: expected a string, found null"},
    };
    for (const Case& c : cases) {
        Localisation::TableResult r = Localisation::ParseTable(c.json, "German.json");
        EXPECT_FALSE(r.table.has_value()) << c.json;
        EXPECT_NE(r.error.find(std::string("German.json: ")), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }

    test::TempDir dir;
    WriteFile(dir / "German.json", R"({"Loading": 3})");
    test::CapturedLog log;
    Localisation localisation(dir.Path());
    // Choosing the language succeeds although its table is bad. The fault shows in the log with
    // the full path, and Translate gives the fallbacks.
    ASSERT_TRUE(localisation.SetLanguage("German"));
    EXPECT_EQ(localisation.Translate("Loading", "Loading"), "Loading");
    EXPECT_TRUE(log.Has(LogLevel::Error, (dir / "German.json").string() + ": /Loading"));
}

TEST(Localisation, TheStartCheckRefusesADamagedOrStrayTable) {
    // nullopt means that nothing is wrong, so this also holds the shipped tables to the check.
    EXPECT_EQ(Localisation::CheckTables(SourceDir() / "assets" / "localisation"), std::nullopt);
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        std::string expected;  // after the folder's path
    };
    // The damaged English text has 9 characters, so its end is reported at column 10.
    const Case cases[] = {
        {"EnglishMissing", [](const fs::path& d) { fs::remove(d / "English.json"); },
         "/English.json: expected a file, found none"},
        {"EnglishDamaged", [](const fs::path& d) { WriteFile(d / "English.json", "{\"Play\": "); },
         "/English.json: line 1, column 10: expected more JSON, found the end"},
        {"GermanIsAFolder",
         [](const fs::path& d) {
             // The file has to go first, because a folder cannot be created under a name that a
             // file still holds.
             fs::remove(d / "German.json");
             fs::create_directory(d / "German.json");
         },
         "/German.json: expected a file, found a folder"},
        {"FrenchHasAStrayPhrase",
         [](const fs::path& d) {
             WriteFile(d / "French.json", R"({"Play": "Jouer", "Plya": "x"})");
         },
         "/French.json: /Plya: unknown phrase (not in English.json)"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        // A sound set of three tables, so what spoil() does is the one fault in the folder.
        WriteFile(dir / "English.json", R"({"Play": "Play"})");
        WriteFile(dir / "German.json", R"({"Play": "Spielen"})");
        WriteFile(dir / "French.json", R"({"Play": "Jouer"})");
        c.spoil(dir.Path());
        // Compares the whole message, so the check has to name the full path of the table at
        // fault.
        EXPECT_EQ(Localisation::CheckTables(dir.Path()), dir.Path().string() + c.expected)
            << c.name;
    }
}

TEST(Localisation, LanguageNamesThatAreNotWordsAreRefused) {
    test::TempDir dir;
    // Lies one level above the tables folder, just where "../x" would lead. If that name were
    // joined to the path, Translate would answer "escaped".
    WriteFile(dir / "x.json", R"({"Loading": "escaped"})");
    Localisation localisation(dir / "tables");
    test::CapturedLog log;
    EXPECT_FALSE(localisation.SetLanguage("../x"));
    EXPECT_FALSE(localisation.SetLanguage(""));
    // A refused name must leave the current language as it was.
    EXPECT_EQ(localisation.CurrentLanguage(), "English");
    EXPECT_EQ(localisation.Translate("Loading", "Loading"), "Loading");
    EXPECT_TRUE(log.Has(LogLevel::Warning, "refused"));
}

// --- Resources

class ResourcesTest : public ::testing::Test {
protected:
    // Builds a root with plain files and three links. Two of them lead into a second temporary
    // folder, one at a file and one at a whole folder, so looking at the text of a path is not
    // enough to notice that it leaves the root.
    void SetUp() override {
        fs::create_directories(root / "sub");
        WriteFile(root / "a.txt", "alpha");
        WriteFile(root / "sub" / "b.json", "{}");
        WriteFile(outside / "secret.txt", "secret");
        fs::create_symlink(outside / "secret.txt", root / "link_out.txt");
        fs::create_directory_symlink(outside.Path(), root / "dir_out");
        // The target is an absolute path but lies inside the root, so this link has to be
        // followed.
        fs::create_symlink(root / "a.txt", root / "sub" / "link_in.txt");
    }

    test::TempDir base;
    test::TempDir outside;
    // Built from base, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    fs::path root = base / "assets";
};

TEST_F(ResourcesTest, PathsInsideTheRootResolve) {
    for (const char* path : {"a.txt", "sub/b.json", "./a.txt", "sub/link_in.txt"}) {
        ResolvedPath r = ResolveResourcePath(root, path);
        ASSERT_TRUE(r.path.has_value()) << path << ": " << r.error;
    }
    FileResources resources(root);
    // The text is compared as well, since a path could resolve and still lead to the wrong file.
    EXPECT_EQ(resources.LoadText("a.txt"), "alpha");
    EXPECT_EQ(resources.LoadText("sub/link_in.txt"), "alpha");
}

TEST_F(ResourcesTest, EscapesAndOddPathsAreRefusedWithAReason) {
    struct Case {
        std::string path;
        const char* mentions;
    };
    // "../outside.txt" does not exist, yet the expected reason is that it leads out, so leaving
    // the root is noticed before a missing file is. "sub/../../" first cancels sub and then steps
    // above the root. In the last case the length 10 (5 + 1 + 4) keeps the NUL: a C file call
    // would stop there and open the existing a.txt.
    const Case cases[] = {
        {(outside / "secret.txt").string(), "relative to the assets folder"},
        {"/etc/passwd", "relative to the assets folder"},
        {"../outside.txt", "leads out of the assets folder"},
        {"sub/../../" + outside.Path().filename().string() + "/secret.txt", "leads out"},
        {"link_out.txt", "leads out of the assets folder"},
        {"dir_out/secret.txt", "leads out of the assets folder"},
        {"missing.txt", "not found"},
        {"sub", "not a file"},
        {"", "empty"},
        {std::string("a.txt\0.png", 10), "NUL"},
    };
    FileResources resources(root);
    for (const Case& c : cases) {
        ResolvedPath r = ResolveResourcePath(root, c.path);
        EXPECT_FALSE(r.path.has_value()) << c.path;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.path << " → " << r.error;
        // Captured anew for each case, so a message from an earlier path cannot satisfy this
        // check. LoadText has to log the same reason that ResolveResourcePath returns.
        test::CapturedLog log;
        EXPECT_FALSE(resources.LoadText(c.path).has_value()) << c.path;
        EXPECT_TRUE(log.Has(LogLevel::Error, c.mentions));
    }
}

// --- Web addresses

TEST(UrlOpener, OnlyHttpAndHttpsAddressesAreAccepted) {
    struct Case {
        std::string url;
        bool accepted;
    };
    // The scheme may be in any letter case, but it has to start at the first character and
    // something has to follow the slashes. A leading '-' could be taken for an option by the
    // program that receives the address.
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"https://", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-h", false},
        {"", false},
        {" https://example.com", false},
        {"https://example.com/\nsecond line", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOpenableUrl(c.url), c.accepted) << c.url;
        // The recorder applies the same rule as IsOpenableUrl: a refused address is logged and
        // does not appear in its list.
        RecordingUrlOpener recorder;
        test::CapturedLog log;
        EXPECT_EQ(recorder.Open(c.url), c.accepted) << c.url;
        EXPECT_EQ(recorder.opened.size(), c.accepted ? 1u : 0u);
        EXPECT_EQ(log.Has(LogLevel::Warning, "refused"), !c.accepted) << c.url;
    }
}

class SystemUrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stands in for the browser opener: writes how many arguments it got, then each one.
        WriteFile(
            script,
            "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                (dir / "args.txt").string() + "'\n");
        // The script is started as a program, so it needs the right to execute.
        fs::permissions(script, fs::perms::owner_all);
    }
    test::TempDir dir;
    fs::path script = dir / "fake-opener";
};

TEST_F(SystemUrlOpenerTest, AddressIsOneArgumentAndNoShellReadsIt) {
    // Full of characters that a shell would act on: separators, quotes, spaces and two forms of
    // command substitution. Had a shell read it, the touch could have left the file "pwned"
    // behind.
    const std::string url = "https://example.com/a?b=1; rm -rf / && touch '" +
                            (dir / "pwned").string() + "' $(id) `id`";
    SystemUrlOpener opener(script.string());
    ASSERT_TRUE(opener.Open(url));
    // Waits for the script to end, so that its output is complete before it is read. The result is
    // the number of openers waited for.
    EXPECT_EQ(opener.WaitForOpeners(), 1);
    // The first line is the argument count. A 1 shows that the spaces did not split the address.
    EXPECT_EQ(ReadFile(dir / "args.txt"), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(SystemUrlOpenerTest, RefusedAddressStartsNothing) {
    SystemUrlOpener opener(script.string());
    test::CapturedLog log;
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_FALSE(opener.Open("javascript:alert(1)"));
    // With no opener to wait for, the missing args.txt is not just a matter of a script that has
    // yet to run.
    EXPECT_EQ(opener.WaitForOpeners(), 0);
    EXPECT_FALSE(fs::exists(dir / "args.txt"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "refused"));
}

TEST_F(SystemUrlOpenerTest, MissingOpenerProgramIsAWarningNotACrash) {
    SystemUrlOpener opener((dir / "no-such-program").string());
    test::CapturedLog log;
    // The address itself is acceptable. The result is already false here, so Open has to learn
    // that the program did not start before it returns.
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "did not start"));
}

// --- Analytics

TEST(Analytics, JsonLinesFileHoldsOneValidObjectPerEventInOrder) {
    test::TempDir dir;
    auto previous = SetClockService(std::make_unique<FakeClock>(Date("2026-06-01T10:00:00")));
    const fs::path path = dir / "analytics.jsonl";
    {
        JsonLinesAnalytics analytics(path);
        analytics.DesignEvent("Early", std::nullopt);  // waits for Initialize
        // Until Initialize the event is only held back, and not even an empty file is made.
        EXPECT_FALSE(fs::exists(path));
        analytics.Initialize();
        analytics.ProgressionEvent(ProgressionStatus::Complete, "2");
        analytics.DesignEvent("DailyLoginRewardClaimedDay3", 1.5f);
        // The quotes and the line break have to be escaped to keep the event on one line. The byte
        // 0xff is not valid UTF-8, so it cannot go into JSON text as it is.
        analytics.DesignEvent("odd \"name\"\nwith a break \xff", std::nanf(""));
    }
    {
        JsonLinesAnalytics again(path);  // a second run appends
        again.Initialize();
        again.ProgressionEvent(ProgressionStatus::Fail, "Level 2");
    }
    // Put back before the asserts below, since a failing one leaves the test and would skip this.
    SetClockService(std::move(previous));

    std::istringstream lines(ReadFile(path));
    std::vector<json> events;
    for (std::string line; std::getline(lines, line);) {
        ASSERT_TRUE(json::accept(line)) << line;
        events.push_back(json::parse(line));
    }
    // Four events from the first run and one from the second. The one that waited for Initialize
    // comes first, so the order of the calls is kept.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0]["event"], "design");
    EXPECT_EQ(events[0]["name"], "Early");
    EXPECT_FALSE(events[0].contains("value"));
    EXPECT_EQ(events[1]["event"], "progression");
    EXPECT_EQ(events[1]["status"], "Complete");
    EXPECT_EQ(events[1]["level"], "2");
    EXPECT_EQ(events[1]["time"], "2026-06-01T10:00:00");
    // 1.5 is exact both as a float and as a double, so the comparison needs no tolerance.
    EXPECT_EQ(events[2]["value"], 1.5);
    EXPECT_FALSE(events[3].contains("value"));  // NaN has no JSON form
    EXPECT_EQ(events[4]["status"], "Fail");
    EXPECT_EQ(events[4]["level"], "Level 2");
}

TEST(Analytics, RecordingServiceKeepsEventsWithTheClocksTime) {
    auto previousClock = SetClockService(std::make_unique<FakeClock>(Date("2026-06-01T10:00:00")));
    auto previous = SetAnalyticsService(std::make_unique<RecordingAnalytics>());
    AnalyticsService().Initialize();
    AnalyticsService().ProgressionEvent(ProgressionStatus::Start, "1");
    AnalyticsService().DesignEvent("HighStarRated");
    // The cast holds because a RecordingAnalytics was installed above. The reference must not be
    // used once another service has been set below.
    auto& recorder = static_cast<RecordingAnalytics&>(AnalyticsService());
    EXPECT_EQ(recorder.initializeCount, 1);
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].kind, AnalyticsEvent::Kind::Progression);
    EXPECT_EQ(recorder.events[0].time, Date("2026-06-01T10:00:00"));
    EXPECT_EQ(recorder.events[1].name, "HighStarRated");
    SetAnalyticsService(std::move(previous));
    SetClockService(std::move(previousClock));
}

// --- Reachability

TEST(Reachability, AnyInterfaceOtherThanLoopbackThatIsUpMeansLan) {
    struct Case {
        std::vector<unsigned> flags;
        NetworkReachability expected;
    };
    // Each number holds the flags of one interface. In the third case the second interface lacks
    // IFF_UP, so it is down and does not count. A point-to-point link that is up counts like any
    // other.
    const Case cases[] = {
        {{}, NetworkReachability::NotReachable},
        {{IFF_UP | IFF_LOOPBACK}, NetworkReachability::NotReachable},
        {{IFF_UP | IFF_LOOPBACK, IFF_BROADCAST}, NetworkReachability::NotReachable},
        {{IFF_UP | IFF_LOOPBACK, IFF_UP | IFF_BROADCAST},
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {{IFF_UP | IFF_POINTOPOINT}, NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopReachability::FromInterfaceFlags(c.flags), c.expected);
    }
}

TEST(Reachability, ForcedOfflineReportsNoNetwork) {
    DesktopReachability reachability;
    // The override makes the result independent of the network of the machine that runs the test.
    reachability.SetForcedOffline(true);
    EXPECT_EQ(reachability.Current(), NetworkReachability::NotReachable);
}

// --- Notifications

TEST(Notifications, ScheduleIsKeptInTheSaveFileAndASecondSendReplaces) {
    test::TempDir dir;
    const fs::path path = dir / "save.db";
    {
        // Everything made in this block is destroyed at its end, so the second half can only find
        // what reached the file.
        std::shared_ptr<SaveFile> file = SaveFile::Open(path);
        ASSERT_TRUE(file);
        SqliteSerializationStore store(file);
        SavedNotifications notifications(store);
        notifications.RegisterChannel({"tamrel_1", "Tamrel Channel", "Generic notifications", 3});
        notifications.Send({100, "tamrel_1", "Come back", "Zombies wait",
                            Date("2026-06-02T10:00:00"), "icon_0", "icon_1"});
        notifications.Send({102, "tamrel_1", "Free Wheel is Ready", "Come back and get your reward",
                            Date("2026-06-01T12:30:00"), "icon_0", "icon_1"});
        // The same id 102 with a later time. It takes the place of the 12:30 reminder, which
        // leaves two pending entries, 100 and 102.
        notifications.Send({102, "tamrel_1", "Free Wheel is Ready", "Come back and get your reward",
                            Date("2026-06-01T13:00:00"), "icon_0", "icon_1"});
        notifications.Cancel(101);  // nothing pending under it
    }
    // Compares only the start of the name, because SQLite may keep a journal beside the database
    // under the same name with a suffix.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path())) {
        EXPECT_TRUE(entry.path().filename().string().starts_with("save.db"))
            << entry.path() << ": the schedule needs no file of its own";
    }
    std::shared_ptr<SaveFile> file = SaveFile::Open(path);
    ASSERT_TRUE(file);
    SqliteSerializationStore store(file);
    SavedNotifications reloaded(store);
    ASSERT_EQ(reloaded.Pending().size(), 2u);
    EXPECT_EQ(reloaded.Pending().at(102).fireTime, Date("2026-06-01T13:00:00"));
    EXPECT_EQ(reloaded.Pending().at(100).text, "Zombies wait");
    ASSERT_TRUE(reloaded.Channels().contains("tamrel_1"));
    EXPECT_EQ(reloaded.Channels().at("tamrel_1").name, "Tamrel Channel");
    reloaded.Cancel(100);
    reloaded.CancelAll();
    // Asks a new object on the same store, so the cancelling must have been stored and not just
    // applied in memory.
    EXPECT_TRUE(SavedNotifications(store).Pending().empty());
}

// A claim stores its reward and schedules its reminder in one action: a process that dies
// before the action ends must leave neither, one that finishes must leave both.
TEST(Notifications, AReminderIsWrittenInTheActionThatSchedulesIt) {
    for (const bool finishes : {false, true}) {
        test::TempDir dir;
        const fs::path path = dir / "save.db";
        ASSERT_TRUE(SaveFile::Open(path));  // made once, so the child only changes it
        // The save opened above is closed again by now. An open SQLite connection must not be
        // carried across a fork, so parent and child each open their own.
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            std::shared_ptr<SaveFile> file = SaveFile::Open(path);
            // The child reports failure through its exit code, which the parent checks. An ASSERT
            // here would return into the test runner, and two processes would then run the
            // remaining tests.
            if (!file) _exit(3);
            SqlitePreferenceStore prefs(file);
            SqliteSerializationStore store(file);
            SavedNotifications notifications(store);
            // Begun on the preference store, but it has to cover the schedule as well, which is
            // written through the other store on the same file. Without EndAction neither of them
            // may be found later.
            prefs.BeginAction();
            prefs.SetInt("LoginRewardDay", 1);
            notifications.Send({101, "tamrel_1", "Daily Reward is Ready", "Come back",
                                Date("2026-06-02T10:00:00"), "icon_0", "icon_1"});
            if (finishes) prefs.EndAction();
            _exit(0);  // no destructors: as if killed
        }
        int status = 0;
        // The child has to be gone before the parent opens the file, so that the parent sees the
        // final state and meets no locks.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::shared_ptr<SaveFile> file = SaveFile::Open(path);
        ASSERT_TRUE(file);
        SqlitePreferenceStore prefs(file);
        SqliteSerializationStore store(file);
        // Both checks compare with the same flag, so the reward and its reminder are found
        // together or not at all.
        EXPECT_EQ(prefs.HasKey("LoginRewardDay"), finishes);
        EXPECT_EQ(SavedNotifications(store).Pending().contains(101), finishes);
    }
}

TEST(Notifications, UnreadableScheduleStartsEmptyWithAWarning) {
    struct Case {
        std::string text;
        std::string says;
    };
    // Both fragments stop right before a number, so a case can add one that does not fit:
    // 3000000000 is above 2147483647, the largest 32-bit int.
    const std::string channel = R"({"id": "c", "name": "n", "description": "d", "importance": )";
    const std::string pending = R"({"channel": "c", "title": "t", "text": "x", )"
                                R"("fireTime": "2026-06-01T10:00:00", "id": )";
    // In the case of the many lists the first '[' stands at column 29, as level 2 inside the
    // object. Column 43 is level 16, so column 44 is refused. Reading has to stop there, since
    // following 100000 levels by recursion could use up the stack. The last case is one byte over
    // the size limit.
    const Case cases[] = {
        {R"({"channels": [], "pending": [{"id": 100, "fireTime": "soon"}]})", "unreadable"},
        // A number beyond an int would be undefined to convert.
        {R"({"channels": [)" + channel + R"(1e300}], "pending": []})",
         "importance: expected an integer that fits an int, found 1e+300"},
        {R"({"channels": [], "pending": [)" + pending + "3000000000}]}",
         "id: expected an integer that fits an int, found 3000000000"},
        {R"({"channels": [], "pending": )" + std::string(100000, '['),
         "line 1, column 44: expected lists and objects nested at most 16 deep"},
        {std::string(AssetJsonLimits{}.maxFileBytes + 1, ' '), "more than a schedule can be"},
    };
    for (const Case& c : cases) {
        // Takes text that the SQLite store would refuse, such as the lists that are never closed.
        MemorySerializationStore store;
        store.Save(SavedNotifications::kKey, c.text);
        test::CapturedLog log;
        SavedNotifications notifications(store);
        EXPECT_TRUE(notifications.Pending().empty());
        EXPECT_TRUE(notifications.Channels().empty());
        EXPECT_TRUE(log.Has(LogLevel::Warning, "NotificationSchedule")) << c.says;
        EXPECT_TRUE(log.Has(LogLevel::Warning, c.says)) << c.says;
        // The damaged value is only replaced by the next change, never read as a schedule.
        notifications.Send(
            {100, "tamrel_1", "Come back", "Zombies wait", Date("2026-06-02T10:00:00"), "", ""});
        // A new reader finds just the one reminder, so the Send replaced the damaged text with a
        // readable schedule.
        EXPECT_EQ(SavedNotifications(store).Pending().size(), 1u) << c.says;
    }
}

TEST(Notifications, ADueReminderWithoutADesktopServiceStaysInTheGame) {
    // No session bus, or a bus without the library: nothing reaches a desktop, nothing fails,
    // and the schedule is untouched by showing.
    for (const char* bus : {static_cast<const char*>(nullptr), "", "unix:path=/nonexistent/bus"}) {
        EnvironmentGuard env;
        env.Set("DBUS_SESSION_BUS_ADDRESS", bus);
        MemorySerializationStore store;
        SavedNotifications notifications(store);
        const Notification due{102,
                               "tamrel_1",
                               "Free Wheel is Ready",
                               "Come back and get your reward",
                               Date("2026-06-01T12:30:00"),
                               "icon_0",
                               "icon_1"};
        notifications.Send(due);
        test::CapturedLog log;
        // Showing a reminder does not cancel it, so the entry is still pending afterwards.
        notifications.Show(due);
        EXPECT_TRUE(log.Has(LogLevel::Info, "is due")) << (bus ? bus : "no bus");
        EXPECT_EQ(notifications.Pending().size(), 1u);
        // Checked only when no address is given. For the address that names a socket which is not
        // there, the test leaves open what Available answers.
        if (!bus || !*bus) {
            EXPECT_FALSE(engine::DesktopNotifier().Available());
        }
    }
}

// --- Save folder

TEST(SaveDirectory, XdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<fs::path> expected;
    };
    // A relative XDG_DATA_HOME counts as not set, and the folder under HOME is used instead. When
    // HOME is missing or relative too there is no place to save, and the answer is nullopt, not a
    // path that depends on the working directory.
    const Case cases[] = {
        {"/data", "/home/p", fs::path("/data/merge-defence")},
        {nullptr, "/home/p", fs::path("/home/p/.local/share/merge-defence")},
        {"", "/home/p", fs::path("/home/p/.local/share/merge-defence")},
        {"relative/dir", "/home/p", fs::path("/home/p/.local/share/merge-defence")},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "relative", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveDirectoryFor(c.xdg, c.home), c.expected);
}

TEST(SaveDirectory, DefaultFolderIsCreated) {
    test::TempDir dir;
    EnvironmentGuard env;
    // Neither "xdg" nor the folder below it exists yet, so both levels have to be created. setenv
    // copies the text, so the temporary path may end with this statement.
    env.Set("XDG_DATA_HOME", (dir / "xdg").c_str());
    std::optional<fs::path> made = DefaultSaveDirectory();
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(*made, dir / "xdg" / "merge-defence");
    EXPECT_TRUE(fs::is_directory(*made));
}

}  // namespace
}  // namespace engine
