#include "engine/backend/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/backend/sdl/sdl_audio_device.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/input_field.h"

namespace engine {

namespace {

// When it returns false, key is left as it was, so callers must check before reading it.
bool MapKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_F1:
            key = Key::F1;
            return true;
        case SDLK_F2:
            key = Key::F2;
            return true;
        case SDLK_F3:
            key = Key::F3;
            return true;
        case SDLK_F4:
            key = Key::F4;
            return true;
        case SDLK_ESCAPE:
        // Android's back button acts as Escape.
        case SDLK_AC_BACK:
            key = Key::Escape;
            return true;
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        case SDLK_p:
            key = Key::P;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::Enter;
            return true;
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_UP:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
            key = Key::Down;
            return true;
        default:
            return false;
    }
}

// A stored place may belong to a display that is gone; a window there could never be seen.
bool OnSomeDisplay(const WindowConfig& config) {
    const SDL_Rect window{config.x, config.y, config.width, config.height};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        SDL_Rect seen;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &seen) &&
            seen.w >= 64 && seen.h >= 64) {
            return true;
        }
    }
    return false;
}

}  // namespace

SdlWindow::SdlWindow() = default;

SdlWindow::~SdlWindow() {
    if (_window) InputField::SetKeyboardHook({});
    _renderer.reset();
    if (_shown) SDL_FreeSurface(_shown);
    _software.reset();
    if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindow::Open(const WindowConfig& config) {
    if (!config.appId.empty()) {
        // Read when the video system starts; a value the user set stays.
        setenv("SDL_VIDEO_X11_WMCLASS", config.appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", config.appId.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("window: no display to open a window on (", SDL_GetError(), ")");
        return false;
    }
    _videoStarted = true;
    // Touches arrive as finger events; the mouse copies SDL makes of them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    const bool placed = config.x != WindowPlacement::kCentered &&
                        config.y != WindowPlacement::kCentered && OnSomeDisplay(config);
    constexpr int kCentre = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    _window = SDL_CreateWindow(config.title.c_str(), placed ? config.x : kCentre,
                               placed ? config.y : kCentre, config.width, config.height, flags);
    if (!_window) {
        Log::Error("window: could not open a ", config.width, "x", config.height, " window (",
                   SDL_GetError(), ")");
        return false;
    }
    if (!config.softwareRenderer) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED;
        if (config.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
        _sdlRenderer = SDL_CreateRenderer(_window, -1, rflags);
    }
    const bool software = !_sdlRenderer;
    if (software && !config.softwareRenderer) {
        Log::Info("window: no hardware renderer (", SDL_GetError(), "); drawing in software");
    }
    _fonts = config.fonts;
    if (!software) _renderer = std::make_unique<SdlRenderer>(_sdlRenderer, config.fonts);
    _limiter.SetTargetFps(config.targetFps);
    // Text input runs only while a field has focus: SDL then sends typed text (composed accents
    // and all) as UTF-8, and on a touch screen it brings up the on-screen keyboard.
    SDL_StopTextInput();
    InputField::SetKeyboardHook(
        {[](const std::string&) { SDL_StartTextInput(); }, [] { SDL_StopTextInput(); }});
    RememberWindowedPlacement();
    if (config.fullscreen) SetFullscreen(true);
    RefreshSize();
    if (software && !MakeSoftwareTarget()) {
        _software.reset();
        SDL_DestroyWindow(_window);
        _window = nullptr;
        return false;
    }
    return true;
}

namespace {
// A surface our rasterizer can draw on as it is: 32-bit pixels with red, green and blue where
// ARGB8888 has them (the top byte, alpha or unused, is not shown).
bool DrawableAsIs(const SDL_Surface* screen) {
    const SDL_PixelFormat* f = screen->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u &&
           f->Bmask == 0x000000FFu && screen->pixels != nullptr;
}
}  // namespace

bool SdlWindow::MakeSoftwareTarget() {
    const glm::ivec2 size = glm::max(drawableSize(), glm::ivec2(1));
    // The window's own surface when the picture can be drawn straight onto it: then the screen
    // is in memory once. SDL remakes that surface after a resize, here and nowhere else.
    SDL_Surface* screen = SDL_GetWindowSurface(_window);
    const bool fits = screen && _view.x >= 0 && _view.y >= 0 && _view.x + size.x <= screen->w &&
                      _view.y + size.y <= screen->h;
    if (fits && DrawableAsIs(screen)) {
        if (_software && _direct == screen && _software->OutputSize() == size) return true;
        uint8_t* corner = static_cast<uint8_t*>(screen->pixels) +
                          static_cast<ptrdiff_t>(_view.y) * screen->pitch +
                          static_cast<ptrdiff_t>(_view.x) * 4;
        const bool drawing = _software ? _software->DrawInto(corner, size.x, size.y, screen->pitch)
                                       : (_software = std::make_unique<OffscreenRenderer>(
                                              corner, size.x, size.y, screen->pitch, _fonts))
                                             ->ok();
        if (drawing) {
            _direct = screen;
            return true;
        }
    }
    _direct = nullptr;
    // One picture for the whole run: text measurers keep pointing at it across a resize.
    const bool made =
        _software ? _software->Resize(size.x, size.y)
                  : (_software = std::make_unique<OffscreenRenderer>(size.x, size.y, _fonts))->ok();
    if (!made) {
        Log::Error("window: no ", size.x, "x", size.y, " picture to draw in (", SDL_GetError(),
                   ")");
    }
    return made;
}

SDL_Surface* SdlWindow::ShownPicture() {
    const auto pixels = _software->Pixels();
    if (pixels.empty()) return nullptr;
    const glm::ivec2 size = _software->OutputSize();
    // A resize gives the picture new pixels; the wrapper follows them.
    if (_shown && _shown->pixels == pixels.data() && _shown->w == size.x && _shown->h == size.y) {
        return _shown;
    }
    if (_shown) SDL_FreeSurface(_shown);
    _shown = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.data()), size.x, size.y,
                                                32, _software->pitch(), SDL_PIXELFORMAT_ARGB8888);
    // The picture is opaque as drawn: copied, not blended over what the window showed.
    if (_shown) SDL_SetSurfaceBlendMode(_shown, SDL_BLENDMODE_NONE);
    return _shown;
}

void SdlWindow::RefreshSize() {
    SDL_GetWindowSize(_window, &_windowSize.x, &_windowSize.y);
    if (_sdlRenderer) {
        SDL_GetRendererOutputSize(_sdlRenderer, &_drawable.x, &_drawable.y);
    } else {
        SDL_GetWindowSizeInPixels(_window, &_drawable.x, &_drawable.y);
    }
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) ddpi = 0.0f;
    // The drawable may hold more pixels than the window has points.
    if (_windowSize.x > 0)
        ddpi *= static_cast<float>(_drawable.x) / static_cast<float>(_windowSize.x);
    _dpi = ddpi;
    _view = PortraitView(_drawable);
    if (_renderer) _renderer->SetView({_view.x, _view.y, _view.w, _view.h});
    Input::SetScreen(_view.w, _view.h, _dpi);
    if (_software) MakeSoftwareTarget();
}

SdlWindow::View SdlWindow::PortraitView(glm::ivec2 drawable) {
    // The shapes the game's layouts are made for: a tall phone to the classic portrait screen.
    constexpr double kWidest = 9.0 / 16.0;
    constexpr double kNarrowest = 9.0 / 21.0;
    View view{0, 0, std::max(drawable.x, 1), std::max(drawable.y, 1)};
    const double aspect = static_cast<double>(view.w) / view.h;
    if (aspect > kWidest + 1e-9) {
        view.w = std::max(1, static_cast<int>(std::lround(view.h * kWidest)));
        view.x = (drawable.x - view.w) / 2;
    } else if (aspect < kNarrowest - 1e-9) {
        view.h = std::max(1, static_cast<int>(std::lround(view.w / kNarrowest)));
        view.y = (drawable.y - view.h) / 2;
    }
    return view;
}

void SdlWindow::SetFullscreen(bool on) {
    if (!_window || on == IsFullscreen()) return;
    if (on) RememberWindowedPlacement();
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("window: cannot ", on ? "go full screen" : "leave full screen", " (",
                     SDL_GetError(), ")");
        return;
    }
    RefreshSize();
}

bool SdlWindow::IsFullscreen() const {
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

WindowPlacement SdlWindow::placement() const {
    WindowPlacement p = _windowed;
    p.fullscreen = IsFullscreen();
    return p;
}

void SdlWindow::RememberWindowedPlacement() {
    if (!_window || IsFullscreen()) return;
    const Uint32 flags = SDL_GetWindowFlags(_window);
    // A maximised or minimised window is not the size to open at.
    if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
    SDL_GetWindowSize(_window, &_windowed.width, &_windowed.height);
}

glm::vec2 SdlWindow::WindowToDrawable(float x, float y) const {
    const float sx = _windowSize.x > 0
                         ? static_cast<float>(_drawable.x) / static_cast<float>(_windowSize.x)
                         : 1.0f;
    const float sy = _windowSize.y > 0
                         ? static_cast<float>(_drawable.y) / static_cast<float>(_windowSize.y)
                         : 1.0f;
    // Screen points count from the bottom of the portrait view.
    return {x * sx - static_cast<float>(_view.x), static_cast<float>(_view.y + _view.h) - y * sy};
}

// Returns true when the game should quit, and also when there is no window. Events queued behind
// SDL_QUIT are still handled, and none of them clears the flag.
bool SdlWindow::PumpEvents() {
    bool quit = false;
    if (!_window) return true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event, quit);
    if (_audio) _audio->Poll();
    return quit;
}

void SdlWindow::HandleEvent(const SDL_Event& e, bool& quit) {
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
            HandleMouse(e);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(e.type, e.tfinger);
            break;
        case SDL_KEYDOWN:
            HandleKeyDown(e.key);
            break;
        case SDL_TEXTINPUT:
            Input::FeedTextEdit({TextEdit::Kind::Insert, e.text.text});
            break;
        case SDL_AUDIODEVICEADDED:
        case SDL_AUDIODEVICEREMOVED:
            if (_audio && e.adevice.iscapture == 0) {
                _audio->HandleDeviceChange(e.type == SDL_AUDIODEVICEADDED);
            }
            break;
        default:
            break;
    }
}

void SdlWindow::HandleWindowEvent(const SDL_WindowEvent& w) {
    if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED || w.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
        RememberWindowedPlacement();
        RefreshSize();
    } else if (w.event == SDL_WINDOWEVENT_MOVED) {
        RememberWindowedPlacement();
    } else if (w.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        Input::FeedFocusLost();
        if (_mouseDown || _finger >= 0) {
            Input::FeedCancel();
            _mouseDown = false;
            _finger = -1;
        }
    }
}

// The left button only; a touch's copy of itself as a mouse, and a mouse while a finger is
// down, are left out.
void SdlWindow::HandleMouse(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (_finger >= 0) break;
            _mouseDown = true;
            Input::FeedPointer(true, WindowToDrawable(static_cast<float>(e.button.x),
                                                      static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
            Input::FeedPointer(true, WindowToDrawable(static_cast<float>(e.motion.x),
                                                      static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (!_mouseDown) break;
            _mouseDown = false;
            Input::FeedPointer(false, WindowToDrawable(static_cast<float>(e.button.x),
                                                       static_cast<float>(e.button.y)));
            break;
        default:
            break;
    }
}

void SdlWindow::HandleFinger(uint32_t type, const SDL_TouchFingerEvent& f) {
    const glm::vec2 p(
        f.x * static_cast<float>(_drawable.x) - static_cast<float>(_view.x),
        static_cast<float>(_view.y + _view.h) - f.y * static_cast<float>(_drawable.y));
    if (type == SDL_FINGERDOWN) {
        if (_finger >= 0 || _mouseDown) return;  // the first finger only
        _finger = f.fingerId;
        Input::FeedPointer(true, p);
    } else if (f.fingerId == _finger) {
        const bool down = type == SDL_FINGERMOTION;
        Input::FeedPointer(down, p);
        if (!down) _finger = -1;
    }
}

void SdlWindow::HandleKeyDown(const SDL_KeyboardEvent& k) {
    if (k.keysym.sym == SDLK_F11 && k.repeat == 0) {
        SetFullscreen(!IsFullscreen());
        return;
    }
    Key key;
    if (k.repeat == 0 && MapKey(k.keysym.sym, key)) Input::FeedKeyDown(key);
    if (SDL_IsTextInputActive()) {
        // Held keys repeat while editing, as in any text box.
        if (k.keysym.sym == SDLK_BACKSPACE)
            Input::FeedTextEdit({TextEdit::Kind::Backspace, {}});
        else if (k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER)
            Input::FeedTextEdit({TextEdit::Kind::Submit, {}});
    }
}

// Needs a successful Open; before that both pointers are null.
DrawBackend& SdlWindow::renderer() {
    if (_software) return *_software;
    return *_renderer;
}

void SdlWindow::BeginFrame(Color clear) {
    if (_software) {
        _software->BeginFrame(clear);
    } else if (_renderer) {
        _renderer->BeginFrame(clear);
    }
}

void SdlWindow::Render(const DrawList& drawList) {
    if (_software) {
        _software->Render(drawList);
    } else if (_renderer) {
        _renderer->Render(drawList);
    }
}

void SdlWindow::Present() {
    if (_renderer) {
        _renderer->Present();
        return;
    }
    if (!_software) return;
    // The window's surface is remade by SDL after a resize, so it is asked for every frame.
    SDL_Surface* screen = SDL_GetWindowSurface(_window);
    if (_direct && screen != _direct) {
        // Remade just now: this frame went to the old one. The next is drawn on the new.
        MakeSoftwareTarget();
        return;
    }
    SDL_Surface* picture = _direct ? nullptr : ShownPicture();
    if (!screen || (!_direct && !picture)) {
        if (!_toldNoSurface) {
            Log::Error("window: nothing to show the picture on (", SDL_GetError(), ")");
            _toldNoSurface = true;
        }
        return;
    }
    // Black bars around the portrait view, then the picture into it, pixel for pixel.
    const int right = _view.x + _view.w;
    const int bottom = _view.y + _view.h;
    const SDL_Rect bars[] = {{0, 0, screen->w, _view.y},
                             {0, bottom, screen->w, screen->h - bottom},
                             {0, _view.y, _view.x, _view.h},
                             {right, _view.y, screen->w - right, _view.h}};
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(screen, &bar, SDL_MapRGB(screen->format, 0, 0, 0));
    }
    if (_direct) {
        _software->Pixels();  // text still queued reaches the surface
    } else {
        SDL_Rect view{_view.x, _view.y, _view.w, _view.h};
        if (picture->w == _view.w && picture->h == _view.h) {
            SDL_BlitSurface(picture, nullptr, screen, &view);
        } else {
            SDL_BlitScaled(picture, nullptr, screen, &view);
        }
    }
    SDL_UpdateWindowSurface(_window);
}

std::string SdlWindow::rendererName() const {
    // An SDL renderer exists here too, but it only shows the picture; the name tells what draws
    // it.
    if (_software) return "raster";
    SDL_RendererInfo info;
    if (!_sdlRenderer || SDL_GetRendererInfo(_sdlRenderer, &info) != 0) return "none";
    return info.name;
}

}  // namespace engine
