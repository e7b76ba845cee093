#include "app/run_session.h"

#include "app/stop_signals.h"
#include "app/window_display_mode.h"
#include "app/window_settings.h"
#include "engine/audio/audio_device.h"

namespace {

// The name of the installed menu entry (packaging/), which the desktop matches the window to.
constexpr const char* kDesktopAppId = "org.mergedefence.MergeDefence";

engine::WindowConfig WindowConfigFor(const LaunchOptions& options) {
    engine::WindowPlacement asked;
    asked.width = options.windowWidth;
    asked.height = options.windowHeight;
    engine::WindowPlacement placement = StoredWindowPlacement(asked);
    if (options.windowSizeGiven) {
        placement.width = asked.width;
        placement.height = asked.height;
    }
    engine::WindowConfig config;
    config.appId = kDesktopAppId;
    config.width = placement.width;
    config.height = placement.height;
    config.x = placement.x;
    config.y = placement.y;
    config.fullscreen = placement.fullscreen;
    config.softwareRenderer = options.softwareRenderer;
    return config;
}

}  // namespace

StopSignalsGuard::StopSignalsGuard() { InstallStopSignals(); }

StopSignalsGuard::~StopSignalsGuard() { RemoveStopSignals(); }

DesktopServicesGuard::DesktopServicesGuard(const engine::DesktopServiceOptions& options)
    : _report(engine::InstallDesktopServices(options)) {}

DesktopServicesGuard::~DesktopServicesGuard() { engine::UninstallDesktopServices(); }

RunDevices::RunDevices() : _displayMode(std::make_unique<engine::RememberedDisplayMode>()) {}

RunDevices::~RunDevices() {
    engine::AudioDevice::SetCurrent(nullptr);
    _audio.reset();
    if (_window) StoreWindowPlacement(_window->placement());
    _window.reset();
}

std::string RunDevices::OpenWindow(const LaunchOptions& options) {
    auto window = std::make_unique<engine::SdlWindow>();
    if (!window->Open(WindowConfigFor(options))) {
        return "no window could be opened (is there a display?); --headless runs without one";
    }
    _window = std::move(window);
    _displayMode = std::make_unique<WindowDisplayMode>(*_window);
    _audio = std::make_unique<engine::SdlAudioDevice>();
    // Opened now: the device-added events that would open it later come only from an audio
    // system that is running. Without an output it says so once and plays silently.
    _audio->Open();
    _window->SetAudioDevice(_audio.get());
    engine::AudioDevice::SetCurrent(_audio.get());
    return "";
}
