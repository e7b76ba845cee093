#pragma once
// Puts the desktop device services in force at start-up, from the command line's choices, and
// takes them down again at exit (which closes the save file).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/clock.h"
#include "engine/platform/save_file.h"

namespace engine {

struct DesktopServiceOptions {
    std::filesystem::path saveDirectory;               // --save-dir; empty: DefaultSaveDirectory()
    std::filesystem::path assetsDirectory = "assets";  // --assets
    bool offline = false;                              // --offline
    std::optional<LocalDateTime> clockStart;           // --clock: a FakeClock from this date
    double clockSpeed = 1.0;                           // --clock-speed
    std::string culture;      // --language: stands in for the device culture; empty: the device's
    bool openBrowser = true;  // false (headless): addresses are only recorded
    SaveDurability durability = SaveDurability::ProcessCrash;
};

struct DesktopServicesReport {
    std::optional<std::filesystem::path> saveDirectory;
    bool saveOpen = false;   // false: in-memory stores answer and nothing is kept
    bool saveInUse = false;  // another process holds the save: the game should not start
    SaveOpenReport open;     // what opening the save found (moved aside, restored)
};

// Installs the clock, the preference and serialization stores on <save dir>/save.db, analytics
// (<save dir>/analytics.jsonl), reachability, localisation (<assets>/localisation), haptics,
// resources, the web opener, notifications (kept in the save file) and review.
DesktopServicesReport InstallDesktopServices(const DesktopServiceOptions& options);

// Puts the start-up defaults back in force; the save file closes here.
void UninstallDesktopServices();

}  // namespace engine
