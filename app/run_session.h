#pragma once
// What one run of the game opens around its scene, each closed by its own guard in the reverse
// order, so a run that stops early (a scene that does not load, a replay file that cannot be
// written) closes the sound device, keeps the window's place and closes the save as a finished
// run does.
#include <memory>
#include <string>

#include "app/command_line.h"
#include "engine/backend/sdl/sdl_audio_device.h"
#include "engine/backend/sdl/sdl_window.h"
#include "engine/platform/desktop_services.h"

namespace engine {
class DisplayMode;
}

// The process's stop signals (Ctrl-C, a terminal closing): installed before the save opens and
// before the window's library looks for handlers of its own; the previous handlers come back
// when the guard goes.
class StopSignalsGuard {
public:
    StopSignalsGuard();
    ~StopSignalsGuard();
    StopSignalsGuard(const StopSignalsGuard&) = delete;
    StopSignalsGuard& operator=(const StopSignalsGuard&) = delete;
};

// The desktop services (the save, the clock, analytics, notifications, ...); the save file
// closes when the guard goes.
class DesktopServicesGuard {
public:
    explicit DesktopServicesGuard(const engine::DesktopServiceOptions& options);
    ~DesktopServicesGuard();
    DesktopServicesGuard(const DesktopServicesGuard&) = delete;
    DesktopServicesGuard& operator=(const DesktopServicesGuard&) = delete;
    const engine::DesktopServicesReport& report() const { return _report; }

private:
    engine::DesktopServicesReport _report;
};

// The window and the sound device of a windowed run, or a remembered display mode headless (so
// scripts can try the full-screen switch). Going, it silences the sound first and stores where
// the window stood, while the save is still open.
class RunDevices {
public:
    RunDevices();
    ~RunDevices();
    RunDevices(const RunDevices&) = delete;
    RunDevices& operator=(const RunDevices&) = delete;

    // Opens the window where it stood last (the command line's size wins when given) and the
    // sound device; empty, else why not.
    std::string OpenWindow(const LaunchOptions& options);

    engine::SdlWindow* window() const { return _window.get(); }
    engine::DisplayMode* displayMode() const { return _displayMode.get(); }

private:
    std::unique_ptr<engine::SdlWindow> _window;  // set once it opened
    std::unique_ptr<engine::SdlAudioDevice> _audio;
    std::unique_ptr<engine::DisplayMode> _displayMode;
};
