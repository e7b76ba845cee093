#pragma once
// The window's size, place and full-screen state, kept across launches in the save: read
// through the checked reader before the window opens, stored when it switches and when it closes.
// WindowDisplayMode is the settings panel's full-screen switch for a real window.
#include "engine/backend/sdl/sdl_window.h"
#include "engine/platform/display_mode.h"

// What was stored, else `fallback`; a stored size the command line names wins over the save.
engine::WindowPlacement StoredWindowPlacement(const engine::WindowPlacement& fallback);
void StoreWindowPlacement(const engine::WindowPlacement& placement);

class WindowDisplayMode final : public engine::DisplayMode {
public:
    explicit WindowDisplayMode(engine::SdlWindow& window) : _window(window) {}
    bool IsFullscreen() const override { return _window.IsFullscreen(); }
    void SetFullscreen(bool on) override;

private:
    engine::SdlWindow& _window;
};
