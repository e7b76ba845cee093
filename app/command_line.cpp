#include "app/command_line.h"

#include <CLI/CLI.hpp>

ParseOutcome ParseCommandLine(int argc, const char* const* argv) {
    LaunchOptions o;
    CLI::App app{"Merge Defence: merge turrets, hold the tower."};
    app.name("merge-defence");
    app.add_flag("--headless", o.headless, "Run without a window, with a fixed time step");
    auto* seconds =
        app.add_option("--seconds", o.seconds, "Headless: stop after this much game time")
            ->check(CLI::PositiveNumber);
    auto* frames = app.add_option("--frames", o.frames, "Headless: stop after this many frames")
                       ->check(CLI::PositiveNumber);
    seconds->excludes(frames);
    app.add_option("--dt", o.dt, "Headless: seconds per frame")->check(CLI::Range(0.0001, 1.0));
    app.add_option("--seed", o.seed, "Seed of the game's random numbers");
    app.add_option("--save-dir", o.saveDir, "Folder of the save file and the analytics file");
    app.add_option("--assets", o.assetsDir, "Folder of the tuning assets")
        ->check(CLI::ExistingDirectory);
    app.add_option("--clock", o.clock,
                   "Start the device clock at this local time, e.g. 2026-06-01T10:00:00");
    app.add_option("--clock-speed", o.clockSpeed,
                   "How fast the device clock runs against real time")
        ->check(CLI::Range(0.0, 1.0e6));
    app.add_flag("--offline", o.offline, "Report no network connection");
    app.add_option("--until-level", o.untilLevel, "Stop once the menu of this level shows")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--script", o.scriptFile, "Play timed pointer events from this file")
        ->check(CLI::ExistingFile);
    app.add_flag("--autoplay", o.autoplay, "Let the automatic player play");
    app.add_option("--dump-state", o.dumpStateFile, "Write the game's state as JSON at the end");
    app.add_option("--screenshot", o.screenshotFile, "Write a PNG of the screen");
    app.add_option("--screenshot-at", o.screenshotAt, "Game time of the screenshot, in seconds")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--debug", o.debug, "Show the debug panel");
    app.add_option("--language", o.language,
                   "Report this language as the device's: de, fr or en (the game follows it when "
                   "its localisation switch is on)")
        ->check(CLI::IsMember({"de", "fr", "en"}));
    app.add_flag("--software-renderer", o.softwareRenderer,
                 "Window: draw with the software renderer instead of the graphics card");
    app.add_option("--width", o.windowWidth, "Window width in pixels")
        ->check(CLI::Range(120, 8192));
    app.add_option("--height", o.windowHeight, "Window height in pixels")
        ->check(CLI::Range(160, 8192));

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return {std::nullopt, 0, app.help()};
    } catch (const CLI::ParseError& e) {
        return {std::nullopt, 2,
                std::string("merge-defence: ") + e.what() + "\nRun with --help for the options."};
    }
    if (o.autoplay && !o.scriptFile.empty()) {
        return {std::nullopt, 2, "merge-defence: --autoplay and --script cannot be used together"};
    }
    return {o, 0, ""};
}
