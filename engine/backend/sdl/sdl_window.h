#pragma once
// SdlWindow: the game's desktop window. It opens a resizable, high-DPI aware portrait window
// with a renderer (hardware when there is one, software otherwise), turns SDL events into
// engine::Input (the mouse and the first finger as the touch, F1-F4, Escape, Space, Enter,
// arrows, and typed text while a text field has focus) and paces frames. F11 switches full
// screen. The game always sees a portrait screen: a window wider than 9:16 (or narrower than
// 9:21) shows the picture unstretched between black bars. The frame loop itself
// calls, per frame:
//   quit = window.PumpEvents(); dt = window.WaitForNextFrame(); Engine::Tick(dt);
//   window.BeginFrame(); window.Render(drawList); window.Present();
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/backend/sdl/frame_limiter.h"
#include "engine/backend/sdl/offscreen_renderer.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/platform/window_placement.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_TouchFingerEvent;
struct SDL_WindowEvent;

namespace engine {

class SdlAudioDevice;

struct WindowConfig {
    std::string title = "Merge Defence";
    // What the desktop matches the window to its menu entry and icon by (the entry's file name
    // without ".desktop"); empty: the program's name.
    std::string appId;
    int width = 540;
    int height = 960;
    // Where it opens; centred when unknown. A place off every display is centred too.
    int x = WindowPlacement::kCentered;
    int y = WindowPlacement::kCentered;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    // Skip the hardware renderer (for machines whose GPU driver misbehaves).
    bool softwareRenderer = false;
    int targetFps = 60;
    FontPaths fonts;
};

class SdlWindow {
public:
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False with one log line when no window can be opened (no display).
    bool Open(const WindowConfig& config);
    bool isOpen() const { return _window != nullptr; }

    // Feeds this frame's events to Input and reports the screen size; true when the player
    // closed the window.
    bool PumpEvents();
    // Waits for the frame's turn at the target rate; the real seconds since the last frame.
    float WaitForNextFrame() { return _limiter.WaitForNextFrame(); }
    FrameLimiter& limiter() { return _limiter; }

    void BeginFrame(Color clear = Color::Hex(0x000000));
    void Render(const DrawList& drawList);
    void Present();

    // What a frame draws with: the GPU renderer, or in software our rasterizer into a picture
    // in memory that Present() copies onto the window's own surface.
    DrawBackend& renderer();
    // Full screen on the window's display (its desktop mode), or back to the window.
    void SetFullscreen(bool on);
    bool IsFullscreen() const;
    // The size and place to open at next time: the windowed ones even while full screen.
    WindowPlacement placement() const;

    // Pixels the game draws to (larger than the window size on high-DPI screens): the portrait
    // part of the window.
    glm::ivec2 drawableSize() const { return {_view.w, _view.h}; }
    float dpi() const { return _dpi; }
    // The SDL renderer's name ("opengl", "software", ...), for frame-time reports; "raster" when
    // our own rasterizer draws and the window's surface only shows the picture.
    std::string rendererName() const;
    SDL_Window* sdlWindow() const { return _window; }
    // The part of a drawable the game's portrait screen takes, in drawable pixels: all of it
    // from 9:21 to 9:16, else the largest centred part of the nearest of those shapes.
    struct View {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const View&) const = default;
    };
    static View PortraitView(glm::ivec2 drawable);

    // Device add/remove events go to this audio device. Not owned.
    void SetAudioDevice(SdlAudioDevice* device) { _audio = device; }

private:
    void HandleEvent(const SDL_Event& event, bool& quit);
    void HandleWindowEvent(const SDL_WindowEvent& w);
    void HandleMouse(const SDL_Event& e);
    void HandleFinger(uint32_t type, const SDL_TouchFingerEvent& f);
    void HandleKeyDown(const SDL_KeyboardEvent& k);
    void RefreshSize();
    // The software path's picture at the drawable size, on the window's surface when it can be;
    // false when there is no memory for it.
    bool MakeSoftwareTarget();
    // The software picture wrapped as a surface SDL can copy from (no pixels of its own).
    SDL_Surface* ShownPicture();
    glm::vec2 WindowToDrawable(float x, float y) const;
    void RememberWindowedPlacement();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    // Software drawing: frames are drawn here, straight onto the window's surface when its
    // pixels are laid out as ours (`_direct` is then that surface), else into a picture of its
    // own that Present() copies there. No SDL renderer or texture sits in between: each would
    // be one more copy of the screen in memory and of its pixels a frame.
    std::unique_ptr<OffscreenRenderer> _software;
    SDL_Surface* _direct = nullptr;
    SDL_Surface* _shown = nullptr;
    bool _toldNoSurface = false;
    FontPaths _fonts;
    FrameLimiter _limiter;
    glm::ivec2 _drawable{0};
    glm::ivec2 _windowSize{0};
    View _view;
    WindowPlacement _windowed;
    float _dpi = 0.0f;
    bool _mouseDown = false;
    int64_t _finger = -1;  // the finger that is the touch, -1 when none
    bool _videoStarted = false;
    SdlAudioDevice* _audio = nullptr;
};

}  // namespace engine
