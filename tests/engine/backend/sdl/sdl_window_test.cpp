#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <SDL_image.h>

#include "engine/backend/sdl/sdl_window.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {
namespace {

// A real window on SDL's dummy video driver: no display needed.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        WindowConfig config;
        config.width = 270;  // the portrait shape the game lays out for
        config.height = 480;
        config.vsync = false;
        if (!window.Open(config)) GTEST_SKIP() << "SDL's dummy video driver is not available";
        // Drain what opening the window queued.
        window.PumpEvents();
        Input::BeginFrame();
    }

    // The event starts zeroed, so a motion carries no button state. A drag is known only from the
    // button-down event pushed before it.
    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = 0;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = 0;
        }
        SDL_PushEvent(&e);
    }
    // Finger positions are fractions of the window from 0 to 1, not pixels, with y running
    // downwards.
    void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // The order matters: events pumped after BeginFrame would show up one frame later. Returns
    // whether a quit was asked for.
    bool Frame() {
        const bool quit = window.PumpEvents();
        Input::BeginFrame();
        return quit;
    }

    World world;  // whose input the window feeds; made before the window so it outlives it
    SdlWindow window;
};

TEST_F(SdlWindowTest, ReportsItsSizeToInput) {
    EXPECT_EQ(window.drawableSize(), glm::ivec2(270, 480));
    EXPECT_EQ(Input::screenWidth(), 270);
    EXPECT_EQ(Input::screenHeight(), 480);
}

TEST_F(SdlWindowTest, MouseIsTheTouchWithYUp) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    ASSERT_FALSE(Frame());
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 460));

    PushMouse(SDL_MOUSEMOTION, 30, 20);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 0));

    PushMouse(SDL_MOUSEBUTTONUP, 30, 20);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlWindowTest, MovingTheMouseWithoutPressingIsNoTouch) {
    PushMouse(SDL_MOUSEMOTION, 50, 50);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlWindowTest, OnlyTheFirstFingerCounts) {
    PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(135, 360));
    PushFinger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);  // the second finger moves: ignored
    PushFinger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    PushFinger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(135, 240));
}

TEST_F(SdlWindowTest, KeysAndQuit) {
    struct Case {
        SDL_Keycode code;
        Key key;
    };
    const Case cases[] = {{SDLK_F1, Key::F1},         {SDLK_F4, Key::F4},
                          {SDLK_ESCAPE, Key::Escape}, {SDLK_SPACE, Key::Space},
                          {SDLK_RETURN, Key::Enter},  {SDLK_LEFT, Key::Left},
                          {SDLK_DOWN, Key::Down}};
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.code;
        SDL_PushEvent(&e);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << c.code;
        // No key-up is pushed, so this frame shows that GetKeyDown reports the press itself and
        // not a key being held.
        Frame();
        EXPECT_FALSE(Input::GetKeyDown(c.key)) << c.code;
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(Frame());
}

TEST_F(SdlWindowTest, DrawsAFrame) {
    DrawList dl;
    dl.Circle({150, 250}, 40, Color::Hex(0xFFC53D));
    window.BeginFrame(Color::Black());
    window.Render(dl);
    window.Present();
    EXPECT_GT(window.renderer().OutputSize().x, 0);
}

// Red of the saved picture at a rows-down pixel.
int RedAt(const std::string& png, int x, int row) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    // -1 lies outside 0 to 255, so a picture that cannot be read fails either colour check.
    if (!loaded) return -1;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return -1;
    // Red is the first of the four bytes in RGBA32, and rows are stepped by the pitch, which may
    // exceed width * 4.
    const int red = static_cast<const uint8_t*>(rgba->pixels)[row * rgba->pitch + x * 4];
    SDL_FreeSurface(rgba);
    return red;
}

TEST(SdlWindowSoftwareTest, OurRasterizerDrawsTheFrameAndFollowsTheWindowsSize) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlWindow window;
    WindowConfig config;
    config.width = 117;
    config.height = 208;
    config.vsync = false;
    config.softwareRenderer = true;
    if (!window.Open(config)) GTEST_SKIP() << "SDL's dummy video driver is not available";
    window.PumpEvents();
    EXPECT_EQ(window.rendererName(), "raster");
    EXPECT_EQ(window.renderer().OutputSize(), window.drawableSize());

    const std::string png =
        (std::filesystem::temp_directory_path() /
         ("md_window_raster_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
          ".png"))
            .string();
    DrawList dl;
    dl.Rect({0, 0, 60, 208}, Color::Hex(0xFF0000));
    window.BeginFrame(Color::Black());
    window.Render(dl);
    window.Present();
    ASSERT_TRUE(window.renderer().SaveScreenshot(png));
    EXPECT_EQ(RedAt(png, 30, 100), 255);
    EXPECT_EQ(RedAt(png, 90, 100), 0);

    // A bigger window: the picture grows with it, and the measurer the frame uses stays valid.
    const TextMeasurer* measurer = &window.renderer();
    SDL_SetWindowSize(window.sdlWindow(), 153, 272);
    window.PumpEvents();
    EXPECT_EQ(window.drawableSize(), glm::ivec2(153, 272));
    EXPECT_EQ(window.renderer().OutputSize(), glm::ivec2(153, 272));
    EXPECT_EQ(&window.renderer(), measurer);
    EXPECT_GT(measurer->MeasureText("abc", 20.0f, FontWeight::Regular).x, 0.0f);
    std::filesystem::remove(png);
}

// Red of the window's own surface at a pixel: what the player sees on the software path.
int ShownRedAt(SDL_Window* window, int x, int y) {
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen || x >= screen->w || y >= screen->h) return -1;
    Uint32 pixel = 0;
    std::memcpy(&pixel, static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch + x * 4,
                sizeof pixel);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, screen->format, &r, &g, &b);
    return r;
}

// The software picture is drawn on the window's own surface, unscaled, in the portrait view, with
// black bars around it painted over whatever the surface held.
TEST(SdlWindowSoftwareTest, ThePictureIsShownOnTheWindowsSurfaceBetweenBars) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    struct Case {
        glm::ivec2 window;
        glm::ivec2 inside;  // a pixel of the picture's red left half
        glm::ivec2 black;   // of its right half, or of a bar
        glm::ivec2 bar;     // a pixel of a bar (none: -1)
    };
    const Case cases[] = {
        {{117, 208}, {10, 100}, {100, 100}, {-1, -1}},    // the portrait shape: no bars
        {{300, 208}, {100, 100}, {171, 100}, {20, 100}},  // wide: the picture spans x 91 to 208
        {{117, 400}, {10, 200}, {100, 200}, {58, 20}},    // tall: bars above and below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
        SdlWindow window;
        WindowConfig config;
        config.width = c.window.x;
        config.height = c.window.y;
        config.vsync = false;
        config.softwareRenderer = true;
        if (!window.Open(config)) GTEST_SKIP() << "SDL's dummy video driver is not available";
        window.PumpEvents();
        SDL_Surface* screen = SDL_GetWindowSurface(window.sdlWindow());
        ASSERT_NE(screen, nullptr);
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));
        const glm::ivec2 size = window.drawableSize();
        DrawList dl;
        dl.Rect({0, 0, static_cast<float>(size.x) / 2.0f, static_cast<float>(size.y)},
                Color::Hex(0xFF0000));
        window.BeginFrame(Color::Black());
        window.Render(dl);
        window.Present();
        // Drawn on the window's surface itself: the screen is in memory once.
        auto* picture = dynamic_cast<OffscreenRenderer*>(&window.renderer());
        ASSERT_NE(picture, nullptr);
        const uint8_t* base = static_cast<const uint8_t*>(screen->pixels);
        const uint8_t* drawn = picture->Pixels().data();
        EXPECT_TRUE(drawn >= base &&
                    drawn < base + static_cast<ptrdiff_t>(screen->h) * screen->pitch)
            << "the picture is a copy of its own";
        EXPECT_EQ(ShownRedAt(window.sdlWindow(), c.inside.x, c.inside.y), 255);
        EXPECT_EQ(ShownRedAt(window.sdlWindow(), c.black.x, c.black.y), 0);
        if (c.bar.x >= 0) {
            EXPECT_EQ(ShownRedAt(window.sdlWindow(), c.bar.x, c.bar.y), 0);
        }
    }
}

TEST(SdlWindowViewTest, ThePictureKeepsAPortraitShapeBetweenBars) {
    struct Case {
        glm::ivec2 drawable;
        SdlWindow::View view;
    };
    const Case cases[] = {
        {{540, 960}, {0, 0, 540, 960}},       // the reference shape fills the window
        {{450, 1050}, {0, 0, 450, 1050}},     // as narrow as a tall phone: still all of it
        {{600, 1200}, {0, 0, 600, 1200}},     // in between
        {{960, 960}, {210, 0, 540, 960}},     // square: bars left and right
        {{1920, 1080}, {656, 0, 608, 1080}},  // landscape
        {{400, 1200}, {0, 133, 400, 933}},    // narrower than any phone: bars above and below
        {{0, 0}, {0, 0, 1, 1}},               // a window folded away never divides by zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SdlWindow::PortraitView(c.drawable), c.view)
            << c.drawable.x << "x" << c.drawable.y;
    }
}

// A window resized to landscape shows the game in the middle, unstretched, and a click lands
// where it appears.
TEST_F(SdlWindowTest, AWideWindowShowsTheGameBetweenBars) {
    SDL_SetWindowSize(window.sdlWindow(), 960, 480);
    Frame();
    EXPECT_EQ(window.drawableSize(), glm::ivec2(270, 480));
    EXPECT_EQ(Input::screenWidth(), 270);
    EXPECT_EQ(window.renderer().OutputSize(), glm::ivec2(270, 480));
    PushMouse(SDL_MOUSEBUTTONDOWN, 345 + 10, 20);  // 10 points into the picture
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 460));
}

TEST_F(SdlWindowTest, F11SwitchesFullScreenAndTheWindowedPlaceIsKept) {
    SDL_SetWindowSize(window.sdlWindow(), 288, 512);
    Frame();
    const WindowPlacement before = window.placement();
    EXPECT_EQ(before.width, 288);
    EXPECT_EQ(before.height, 512);
    EXPECT_FALSE(before.fullscreen);

    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    Frame();
    if (!window.IsFullscreen()) GTEST_SKIP() << "this video driver has no full screen";
    const WindowPlacement full = window.placement();
    EXPECT_TRUE(full.fullscreen);
    // What opens next time is the window as it was, full screen.
    EXPECT_EQ(full.width, 288);
    EXPECT_EQ(full.height, 512);

    window.SetFullscreen(false);
    Frame();
    EXPECT_FALSE(window.IsFullscreen());
    EXPECT_FALSE(window.placement().fullscreen);
}

TEST(SdlWindowPlacementTest, OpensWhereAndHowItWasLeft) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowConfig config;
    config.width = 180;
    config.height = 320;
    config.x = 40;
    config.y = 30;
    config.vsync = false;
    config.fullscreen = true;
    SdlWindow window;
    if (!window.Open(config)) GTEST_SKIP() << "SDL's dummy video driver is not available";
    window.PumpEvents();
    const WindowPlacement p = window.placement();
    EXPECT_EQ(p.width, 180);
    EXPECT_EQ(p.height, 320);
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 30);
    EXPECT_EQ(p.fullscreen, window.IsFullscreen());
}

TEST(SdlWindowPlacementTest, APlaceOffEveryDisplayOpensCentred) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowConfig config;
    config.width = 180;
    config.height = 320;
    config.x = 30000;  // a display that was unplugged
    config.y = 30000;
    config.vsync = false;
    SdlWindow window;
    if (!window.Open(config)) GTEST_SKIP() << "SDL's dummy video driver is not available";
    window.PumpEvents();
    EXPECT_LT(window.placement().x, 30000);
    EXPECT_LT(window.placement().y, 30000);
}

}  // namespace
}  // namespace engine
