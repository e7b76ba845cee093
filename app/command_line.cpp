/*
 * Turns the command line into a LaunchOptions the game can run with, or into a message and exit
 * code when there is nothing to run. The helpers declare the options in groups on one CLI11 app,
 * binding each to a field of the same LaunchOptions, and the validators refuse bad text before
 * CLI11 converts it. ParseCommandLine calls the groups in order, parses, then settles what single
 * options cannot express. The recording group must come last, because it refers by name to options
 * the earlier groups declare.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <sstream>

#include "app/manual_page.h"

namespace {

constexpr double kMaxSeconds = 1.0e7;  // about 115 days of game time
constexpr long long kMaxFrames = 1'000'000'000;

// A value echoed in a refusal is cut: a command line can carry megabytes.
std::string Quoted(const std::string& text) {
    // Text of 40 characters is echoed whole; 41 characters become the first 40, an ellipsis and
    // "(41 characters)".
    constexpr size_t kShown = 40;
    if (text.size() <= kShown) return "'" + text + "'";
    return "'" + text.substr(0, kShown) + "...' (" + std::to_string(text.size()) + " characters)";
}

// Formats a bound for messages and help. With the stream's default precision of 6, 1.0e7 would
// read 1e+07; with 10 it reads 10000000.
std::string Plain(double value) {
    std::ostringstream out;
    out.precision(10);
    out << value;
    return out.str();
}

// These run on the text before CLI11 converts it, so NaN, infinities and numbers too big for
// their type are refused in words instead of running forever or printing a 309-digit bound.
CLI::Validator FiniteNumber(double min, bool minIncluded, double max, const std::string& unit) {
    // With min 0 not included, max 1.0e7 and unit "seconds" this reads "a number of seconds above
    // 0 and at most 10000000". The same text serves the refusals and the validator's description,
    // so both state the bounds the code checks.
    const std::string wanted = "a number of " + unit + (minIncluded ? " from " : " above ") +
                               Plain(min) + (minIncluded ? " to " : " and at most ") + Plain(max);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0.0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            // Parsing must consume the whole text: "5s" stops at the "s", so ptr is short of end
            // and the value is refused. A number too big for a double, such as 1e400, sets ec and
            // is refused here too.
            if (ec != std::errc() || ptr != end || text.empty()) {
                return "must be " + wanted + ", not " + Quoted(text);
            }
            // from_chars accepts words such as "inf" and "nan", so they reach this point as parsed
            // values. NaN must be caught before the range test, where every comparison with it is
            // false and it would pass.
            if (!std::isfinite(value)) {
                return "must be " + wanted + "; " + Quoted(text) + " is not a finite number";
            }
            if ((minIncluded ? value < min : value <= min) || value > max) {
                return "must be " + wanted + ", not " + Quoted(text);
            }
            // For CLI11 an empty string means the text is accepted; anything else becomes the
            // error message.
            return "";
        },
        wanted);
}

CLI::Validator WholeNumber(long long min, long long max, const std::string& unit) {
    const std::string wanted =
        "a whole number of " + unit + " from " + std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            long long value = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            // Only numbers outside long long land here. For --frames, 2000000000 still parses and
            // is refused by the range test below, which names the bounds.
            if (ec == std::errc::result_out_of_range) {
                return "must be " + wanted + "; " + Quoted(text) + " is far too large";
            }
            if (ec != std::errc() || ptr != end || value < min || value > max) {
                return "must be " + wanted + ", not " + Quoted(text);
            }
            return "";
        },
        wanted);
}

// A seed is any 64-bit pattern, written in decimal digits only: an empty word, a sign or a
// number past 2^64 - 1 would otherwise become some other seed without a word.
CLI::Validator SeedNumber() {
    const std::string wanted = "a whole number from 0 to 18446744073709551615";
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            unsigned long long value = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            if (ec == std::errc::result_out_of_range) {
                return "must be " + wanted + "; " + Quoted(text) + " is too large";
            }
            if (text.empty() || ec != std::errc() || ptr != end) {
                return "must be " + wanted + ", not " + Quoted(text);
            }
            return "";
        },
        wanted);
}

}  // namespace

// Goes into the header of each recording and is compared as a whole string when a replay is
// loaded, so a change of format makes earlier recordings warn about a different build.
std::string BuildName() { return std::string(MD_VERSION) + " " + MD_BUILD_COMMIT; }

namespace {

// The options in the order --help and the manual page list them: how long and how a run plays,
// the device it pretends to be, what it plays and writes, the window, recordings and the lab.
void AddRunOptions(CLI::App& app, LaunchOptions& o) {
    app.add_flag("--headless", o.headless, "Run without a window, with a fixed time step");
    auto* seconds =
        app.add_option(
               "--seconds", o.seconds,
               "Headless: stop after this many seconds of real time, played as frames of --dt "
               "(a paused or sped-up battle moves its game time slower or faster)")
            ->type_name("S")
            ->check(FiniteNumber(0.0, false, kMaxSeconds, "seconds"));
    auto* frames = app.add_option("--frames", o.frames, "Headless: stop after this many frames")
                       ->type_name("N")
                       ->check(WholeNumber(1, kMaxFrames, "frames"));
    // CLI11 applies an exclusion in both directions, so giving both options is a parse error
    // whichever comes first.
    seconds->excludes(frames);
    // The lower bound keeps dt above zero, since the frame budget divides by it: --seconds 10 at
    // the default 1/60 gives 600 frames.
    app.add_option("--dt", o.dt, "Headless: seconds per frame")
        ->type_name("D")
        ->check(FiniteNumber(0.0001, true, 1.0, "seconds"));
    app.add_option("--seed", o.seed, "Seed of the game's random numbers")
        ->type_name("K")
        ->check(SeedNumber());
}

void AddDeviceOptions(CLI::App& app, LaunchOptions& o) {
    app.set_version_flag(
        "--version",
        std::string("merge-defence ") + MD_VERSION + " (commit " + MD_BUILD_COMMIT + ")",
        "Print the version and the commit it was built from");
    app.add_flag("--list-notifications", o.listNotifications,
                 "Print the pending notifications of the save folder and exit");
    app.add_option("--save-dir", o.saveDir, "Folder of the save file and the analytics file")
        ->type_name("DIR");
    app.add_option("--assets", o.assetsDir, "Folder of the tuning assets")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory);
    // Only stored as text here. The date is parsed when the services are set up, and a malformed
    // one ends the run there with code 2.
    app.add_option("--clock", o.clock,
                   "Start the device clock at this local time, e.g. 2026-06-01T10:00:00")
        ->type_name("DATE");
    app.add_option("--clock-speed", o.clockSpeed,
                   "How fast the device clock runs against real time")
        ->type_name("X")
        ->check(FiniteNumber(0.0, true, 1.0e6, "times real time"));
    app.add_flag("--offline", o.offline, "Report no network connection");
    // The run ends with 0 once the saved level is at least N and the menu is shown, and with 1 if
    // the frames run out first. Headless without --frames or --seconds, the cap is three hours of
    // frames, about 648,000 at the default --dt.
    app.add_option("--until-level", o.untilLevel, "Stop once the menu of this level shows")
        ->type_name("N")
        ->check(WholeNumber(1, 1000000, "levels"));
}

void AddPlayOptions(CLI::App& app, LaunchOptions& o) {
    app.add_option("--script", o.scriptFile, "Play timed pointer events from this file")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    app.add_flag("--autoplay", o.autoplay, "Let the automatic player play");
    app.add_option("--dump-state", o.dumpStateFile, "Write the game's state as JSON at the end")
        ->type_name("FILE");
    app.add_option("--screenshot", o.screenshotFile, "Write a PNG of the screen")
        ->type_name("FILE");
    // Left at 0, the picture is taken after the first frame. If the run ends normally before this
    // time, it is taken at the end instead.
    app.add_option("--screenshot-at", o.screenshotAt, "Game time of the screenshot, in seconds")
        ->type_name("T")
        ->check(FiniteNumber(0.0, true, kMaxSeconds, "seconds"));
    app.add_flag("--debug", o.debug, "Show the debug panel");
    app.add_flag("--show-hand", o.showHand,
                 "Draw a hand over the UI that follows the pointer and presses while it is held");
    // The match is exact, so "DE" is refused.
    app.add_option("--language", o.language,
                   "Report this language as the device's: de, fr or en (the game follows it when "
                   "its localisation switch is on)")
        ->type_name("LANG")
        ->check(CLI::IsMember({"de", "fr", "en"}));
}

void AddWindowOptions(CLI::App& app, LaunchOptions& o) {
    app.add_flag("--software-renderer", o.softwareRenderer,
                 "Window: draw with the software renderer instead of the graphics card");
    // Headless runs use the width and height too, as the size of the screen the game sees.
    app.add_option("--width", o.windowWidth, "Window width in pixels")
        ->type_name("W")
        ->check(WholeNumber(120, 8192, "pixels"));
    app.add_option("--height", o.windowHeight, "Window height in pixels")
        ->type_name("H")
        ->check(WholeNumber(160, 8192, "pixels"));
}

void AddRecordingOptions(CLI::App& app, LaunchOptions& o) {
    app.add_option("--record", o.recordFile,
                   "Write a replay of this run: the seed, the settings and every input")
        ->type_name("FILE");
    auto* replay =
        app.add_option("--replay", o.replayFile, "Play a replay back, headless or in the window")
            ->type_name("FILE")
            ->check(CLI::ExistingFile);
    // Excluding by name needs the named option to exist already, else CLI11 throws while the table
    // is being built. The replay supplies its own seed, time step, clock, inputs and frame count,
    // so these options would contradict it.
    replay->excludes("--record")->excludes("--autoplay")->excludes("--script");
    replay->excludes("--seed")->excludes("--dt")->excludes("--clock");
    replay->excludes("--seconds")->excludes("--frames");
    // An empty group hides an option from --help; it still parses.
    app.add_option("--lab-report", o.labReportFile,
                   "Write the balance lab's figures of this run as JSON (used by sim)")
        ->type_name("FILE")
        ->group("");
    // Keep this list in step with SpendPolicyNamed: a name it does not know falls back to the
    // default policy without a message.
    app.add_option("--autoplay-policy", o.autoplayPolicy,
                   "How the automatic player spends: default, saver, rusher or best-return")
        ->check(CLI::IsMember({"default", "saver", "rusher", "best-return"}))
        ->group("");
    app.add_option("--level-type", o.levelType,
                   "Play scene levels or runner levels (with their own tuning) for this run")
        ->type_name("TYPE")
        ->check(CLI::IsMember({"scene", "runner"}));
    // A replay plays with the level type and the hand it was recorded with.
    replay->excludes("--level-type")->excludes("--show-hand");
}

}  // namespace

// CLI11 writes into `o` through references while parsing, so `o` must outlive that call. Outcomes
// without options carry code 0 for information and 2 for a refused command line.
ParseOutcome ParseCommandLine(int argc, const char* const* argv) {
    LaunchOptions o;
    CLI::App app{"Merge Defence: merge turrets, hold the tower."};
    app.name("merge-defence");
    AddRunOptions(app, o);
    AddDeviceOptions(app, o);
    AddPlayOptions(app, o);
    AddWindowOptions(app, o);
    AddRecordingOptions(app, o);
    // The build writes the installed manual page with this, from the table above.
    bool manualPage = false;
    app.add_flag("--manual-page", manualPage, "Print the manual page (roff) and exit")->group("");

    // CLI11 signals help and version by exceptions derived from ParseError. Their handlers must
    // stay ahead of the general one, or --help would be reported as an error with code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return {std::nullopt, 0, app.help()};
    } catch (const CLI::CallForVersion& e) {
        return {std::nullopt, 0, e.what()};
    } catch (const CLI::ParseError& e) {
        return {std::nullopt, 2,
                std::string("merge-defence: ") + e.what() + "\nRun with --help for the options."};
    }
    if (manualPage) return {std::nullopt, 0, ManualPage(app, MD_VERSION)};
    // Counting the options tells an explicit --width 540 from the default 540, which the value
    // alone cannot.
    o.windowSizeGiven = app.count("--width") > 0 || app.count("--height") > 0;
    if (o.autoplay && !o.scriptFile.empty()) {
        return {std::nullopt, 2, "merge-defence: --autoplay and --script cannot be used together"};
    }
    return {o, 0, ""};
}
