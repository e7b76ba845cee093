#pragma once
// WindowDisplayMode: the settings panel's full-screen switch for a real window; the choice is
// stored at once, so a crash after the switch still opens the game the way the player left it.
#include "app/window_settings.h"
#include "engine/backend/sdl/sdl_window.h"
#include "engine/platform/display_mode.h"

class WindowDisplayMode final : public engine::DisplayMode {
public:
    explicit WindowDisplayMode(engine::SdlWindow& window) : _window(window) {}
    bool IsFullscreen() const override { return _window.IsFullscreen(); }
    void SetFullscreen(bool on) override {
        _window.SetFullscreen(on);
        StoreWindowPlacement(_window.placement());
    }

private:
    engine::SdlWindow& _window;
};
