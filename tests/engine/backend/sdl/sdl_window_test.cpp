/*
 * Feeds made-up SDL events to an SdlWindow on the dummy video driver and checks what Input
 * reports, then draws frames through the window. Events are pushed to SDL's queue, PumpEvents
 * hands them from there to Input, and Input::BeginFrame makes them the state of the new frame, so
 * tests read Input only after both. SDL counts y downwards and Input upwards, which is why the
 * expected positions are flipped. The last test opens its own window with the software renderer
 * and checks a saved picture and a resize.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL_image.h>

#include "engine/backend/sdl/sdl_window.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {
namespace {

// A real window on SDL's dummy video driver: no display needed.
class SdlWindowTest : public ::testing::Test {
protected:
    // Input is shared by the whole process, so it is reset before and after each test. A skip here
    // also keeps the test body from running on a window that did not open.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Input::Reset();
        WindowConfig config;
        config.width = 300;
        config.height = 500;
        config.vsync = false;
        if (!window.Open(config)) GTEST_SKIP() << "SDL's dummy video driver is not available";
        // Drain what opening the window queued.
        window.PumpEvents();
        // Closes the frame that took in the opening events, so a test's first Frame shows only
        // what the test pushed.
        Input::BeginFrame();
    }
    void TearDown() override { Input::Reset(); }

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

    SdlWindow window;
};

TEST_F(SdlWindowTest, ReportsItsSizeToInput) {
    EXPECT_EQ(window.drawableSize(), glm::ivec2(300, 500));
    EXPECT_EQ(Input::screenWidth(), 300);
    EXPECT_EQ(Input::screenHeight(), 500);
}

TEST_F(SdlWindowTest, MouseIsTheTouchWithYUp) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    ASSERT_FALSE(Frame());
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The window is 500 high, so 20 from the top becomes 500 - 20 = 480 from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 480));

    PushMouse(SDL_MOUSEMOTION, 30, 20);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 0));

    PushMouse(SDL_MOUSEBUTTONUP, 30, 20);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Ended lasts for one frame, and the next frame has no touch at all.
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
    // 0.5 * 300 = 150 and (1 - 0.25) * 500 = 375, the place of finger 7. Finger 8 went down in the
    // same frame and adds no touch.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(150, 375));
    PushFinger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);  // the second finger moves: ignored
    PushFinger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    Frame();
    // Lifting finger 8 must not end the touch, which belongs to finger 7, and that one has not
    // moved.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    PushFinger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // No motion was sent for finger 7, so the new height of 250 comes from the finger-up event
    // itself.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(150, 250));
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
    config.width = 120;
    config.height = 200;
    config.vsync = false;
    // Has to be set before Open, and the renderer name checked below shows that it took effect.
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
    // Fills the left half, x 0 to 59, over the full height. The samples at x = 30 and x = 90 thus
    // fall on either side of the edge, whichever way rows are counted.
    dl.Rect({0, 0, 60, 200}, Color::Hex(0xFF0000));
    window.BeginFrame(Color::Black());
    window.Render(dl);
    window.Present();
    ASSERT_TRUE(window.renderer().SaveScreenshot(png));
    EXPECT_EQ(RedAt(png, 30, 100), 255);
    EXPECT_EQ(RedAt(png, 90, 100), 0);

    // A bigger window: the picture grows with it, and the measurer the frame uses stays valid.
    const TextMeasurer* measurer = &window.renderer();
    SDL_SetWindowSize(window.sdlWindow(), 150, 260);
    // The window learns of the new size while pumping events, so this must come before the sizes
    // are read.
    window.PumpEvents();
    EXPECT_EQ(window.drawableSize(), glm::ivec2(150, 260));
    EXPECT_EQ(window.renderer().OutputSize(), glm::ivec2(150, 260));
    // The address must not change, because a DrawList may still hold the pointer it was given as
    // measurer before the resize.
    EXPECT_EQ(&window.renderer(), measurer);
    EXPECT_GT(measurer->MeasureText("abc", 20.0f, FontWeight::Regular).x, 0.0f);
    std::filesystem::remove(png);
}

}  // namespace
}  // namespace engine
