#pragma once
// The game's command line. Parsing never exits the process: it returns what to do, or the
// message and exit code for a bad or informational invocation.
#include <optional>
#include <string>
#include <vector>

struct LaunchOptions {
    bool headless = false;
    std::optional<double> seconds;
    std::optional<long> frames;
    double dt = 1.0 / 60.0;
    unsigned long long seed = 1;
    std::string saveDir;    // empty: the default per-user folder
    std::string assetsDir;  // empty: found next to the program or in the source tree
    std::string clock;      // empty: the real clock; else a local ISO 8601 date and time
    double clockSpeed = 1.0;
    bool offline = false;
    std::optional<int> untilLevel;
    std::string scriptFile;
    bool autoplay = false;
    std::string dumpStateFile;
    std::string screenshotFile;
    std::string language;  // empty: the device's; else "de", "fr" or "en", reported as the device's
    double screenshotAt = 0.0;
    bool debug = false;
    // Print the pending notifications of the save folder and exit.
    bool listNotifications = false;
    bool softwareRenderer = false;
    int windowWidth = 540;
    int windowHeight = 960;
    // --width or --height was given: it wins over the size the window had last time.
    bool windowSizeGiven = false;
    // Replays and the balance lab.
    std::string recordFile;
    std::string replayFile;
    std::string labReportFile;               // the balance lab's per-run figures, as JSON
    std::string autoplayPolicy = "default";  // how the automatic player spends (sim --policy)
    // Empty: the level type the assets choose; else "scene" or "runner", fixed for the run.
    std::string levelType;
    // The hand over the UI follows the pointer, for recorded runs.
    bool showHand = false;
};

struct ParseOutcome {
    std::optional<LaunchOptions> options;  // set: go on and run
    int exitCode = 0;                      // otherwise: print `message`, exit with this
    std::string message;
};

ParseOutcome ParseCommandLine(int argc, const char* const* argv);
// The version and the commit of this build, as replays name their maker.
std::string BuildName();
