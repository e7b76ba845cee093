/*
 * Draws lists of shapes and text into memory and checks the resulting pixels, with no window
 * opened. A test fills a DrawList, calls BeginFrame with a background and then Render, and reads
 * the result through PixelAt, Pixels or a saved PNG. Positions have y pointing up, while image
 * rows run from the top down. Also covered are a missing font, sizes and paths that fail, drawing
 * into memory owned by the caller, equal results for different band counts, and the limit on
 * cached text.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/sdl/offscreen_renderer.h"
#include "engine/core/log.h"
#include "engine/draw/draw_list.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr Color kBackground = Color::Hex(0x204060);

// Compares red, green and blue but not alpha. The small tolerance leaves room for rounding in
// blending and at smoothed edges.
bool Near(Rgba8 a, Rgba8 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Reads a PNG back and answers colours at y-up pixel positions.
class Picture {
public:
    explicit Picture(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded) {
            // Converted so that the bytes lie as R, G, B, A on any machine, whatever format the
            // PNG was loaded in. If loading or converting fails the surface stays null and ok() is
            // false.
            _surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (_surface) SDL_FreeSurface(_surface);
    }
    // The surface is freed in the destructor, so a copy would free it a second time.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return _surface != nullptr; }
    // Sizes and colours may be asked for only when ok() is true, as the surface is not checked
    // again.
    int width() const { return _surface->w; }
    int height() const { return _surface->h; }
    // Row 0 of the surface is the top one, so y is turned over: in a picture 160 high, y = 0 reads
    // row 159. Rows are pitch bytes apart, which can be more than 4 * width. x and y must lie
    // inside the picture.
    Rgba8 At(int x, int y) const {
        const auto* row =
            static_cast<const uint8_t*>(_surface->pixels) + (_surface->h - 1 - y) * _surface->pitch;
        const uint8_t* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    SDL_Surface* _surface = nullptr;
};

class OffscreenRendererTest : public ::testing::Test {
protected:
    OffscreenRendererTest() {
        // Set before a test body makes its renderer, so that SDL can start on a machine without a
        // display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The test's name is part of the folder name, so tests running side by side do not delete
        // each other's files.
        dir = fs::temp_directory_path() /
              ("md_sdl_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    ~OffscreenRendererTest() override { fs::remove_all(dir); }

    std::string PathOf(const char* name) const { return (dir / name).string(); }

    fs::path dir;
};

TEST_F(OffscreenRendererTest, ScreenshotShowsShapesAndTextWhereTheyWereDrawn) {
    OffscreenRenderer renderer(240, 160);
    ASSERT_TRUE(renderer.ok());
    ASSERT_TRUE(renderer.fontsLoaded());
    DrawList dl;
    dl.SetTextMeasurer(&renderer);
    dl.Rect({10, 10, 60, 40}, Color::Hex(0xFF0000));
    dl.Circle({150, 40}, 25, Color::Hex(0x0000FF));
    TextStyle style;
    style.size = 28;
    style.color = Color::White();
    style.weight = FontWeight::Bold;
    const Box textBox(20, 90, 200, 60);
    dl.Text("12.5K", textBox, style);

    renderer.BeginFrame(kBackground);
    renderer.Render(dl);
    const std::string path = PathOf("frame.png");
    ASSERT_TRUE(renderer.SaveScreenshot(path));

    Picture png(path);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 240);
    EXPECT_EQ(png.height(), 160);
    const Rgba8 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, bg = kBackground.ToRgba8();
    EXPECT_TRUE(Near(png.At(40, 30), red));
    // The rect spans 10 to 70 by 10 to 50. Were the picture upside down, this point would fall in
    // the top corner and show background.
    EXPECT_TRUE(Near(png.At(12, 12), red));  // bottom-left corner: y is up
    EXPECT_TRUE(Near(png.At(150, 40), blue));
    // The circle is centred on y = 40 with radius 25, so its rim is at y = 65: 62 is inside and 68
    // outside.
    EXPECT_TRUE(Near(png.At(150, 62), blue));  // inside the rim
    EXPECT_TRUE(Near(png.At(150, 68), bg));    // just outside it
    EXPECT_TRUE(Near(png.At(120, 30), bg));
    EXPECT_TRUE(Near(png.At(5, 5), bg));

    int lit = 0;
    for (int y = 90; y < 150; ++y) {
        // Only white has both red and blue above 200; the background is dark, and the two shapes
        // each lack one of the channels.
        for (int x = 20; x < 220; ++x) lit += png.At(x, y).r > 200 && png.At(x, y).b > 200 ? 1 : 0;
    }
    EXPECT_GT(lit, 150);  // the digits are there
    // And centred: the lit pixels' middle is near the box middle.
    int sumX = 0, count = 0;
    for (int y = 90; y < 150; ++y) {
        for (int x = 20; x < 220; ++x) {
            if (png.At(x, y).r > 200 && png.At(x, y).b > 200) {
                sumX += x;
                ++count;
            }
        }
    }
    ASSERT_GT(count, 0);
    // The box runs from x = 20 to 220, so its middle is 120. The slack is for glyphs that are not
    // symmetric, such as the 1 and the point.
    EXPECT_NEAR(static_cast<float>(sumX) / static_cast<float>(count), 120.0f, 8.0f);
}

TEST_F(OffscreenRendererTest, LayersClipsAndBlendingComeOutRight) {
    OffscreenRenderer renderer(100, 100);
    DrawList dl;
    dl.SetLayer(draw_layer::Ui);
    dl.Rect({0, 0, 50, 50}, Color::Hex(0x00FF00));  // added first, drawn over the world
    dl.SetLayer(draw_layer::World);
    dl.Rect({0, 0, 100, 100}, Color::Hex(0x000000));
    dl.SetLayer(draw_layer::Ui);
    {
        // The clip holds until the end of this block. It spans x from 60 to 100 while the rect
        // starts at 50, so the point at x = 55 lies in the rect but must keep the black below it.
        DrawList::ClipScope clip(dl, {60, 0, 40, 100});
        dl.Rect({50, 60, 50, 40}, Color::Hex(0xFF0000));
    }
    dl.Rect({0, 60, 40, 40}, Color::White(0.5f));

    renderer.BeginFrame(Color::Hex(0x0000FF));
    renderer.Render(dl);
    EXPECT_TRUE(Near(renderer.PixelAt(25, 25), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(renderer.PixelAt(75, 25), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(renderer.PixelAt(55, 80), {0, 0, 0, 255}));  // clipped away
    EXPECT_TRUE(Near(renderer.PixelAt(80, 80), {255, 0, 0, 255}));
    // Half-transparent white over black gives 127.5, about 128. Blending with the blue background
    // instead would leave blue higher than red.
    EXPECT_TRUE(Near(renderer.PixelAt(20, 80), {128, 128, 128, 255}, 4));
}

TEST_F(OffscreenRendererTest, GradientsInterpolateSmoothly) {
    // 101 rows have an exact middle, row 50, where black to white must be close to 128.
    OffscreenRenderer renderer(16, 101);
    DrawList dl;
    dl.RectGradient({0, 0, 16, 101}, Color::Black(), Color::White());
    renderer.BeginFrame(Color::Hex(0xFF0000));
    renderer.Render(dl);
    int previous = -1;
    for (int y = 0; y < 101; ++y) {
        const Rgba8 p = renderer.PixelAt(8, y);
        EXPECT_EQ(p.r, p.b);  // grey: the red background is covered everywhere
        // The first colour is at the bottom and the second at the top, so going up the grey may
        // stay equal or rise but never fall.
        EXPECT_GE(p.r, previous);
        previous = p.r;
    }
    EXPECT_NEAR(renderer.PixelAt(8, 50).r, 128, 3);
}

TEST_F(OffscreenRendererTest, MeasuresTextWithTheRealFont) {
    OffscreenRenderer renderer(64, 64);
    ASSERT_TRUE(renderer.fontsLoaded());
    const glm::vec2 one = renderer.MeasureText("8", 40, FontWeight::Regular);
    const glm::vec2 four = renderer.MeasureText("8888", 40, FontWeight::Regular);
    const glm::vec2 bold = renderer.MeasureText("8888", 40, FontWeight::Bold);
    const glm::vec2 small = renderer.MeasureText("8888", 20, FontWeight::Regular);
    const glm::vec2 empty = renderer.MeasureText("", 40, FontWeight::Regular);
    // The slack in these width checks allows for rounding to whole pixels at each size.
    EXPECT_NEAR(four.x, 4.0f * one.x, 2.0f);
    EXPECT_GT(bold.x, four.x);
    EXPECT_NEAR(small.x, four.x * 0.5f, 3.0f);
    // Empty text has no width but still the height of a line, so an empty label keeps its place in
    // a layout.
    EXPECT_FLOAT_EQ(empty.x, 0.0f);
    EXPECT_GT(empty.y, 40.0f);  // the line box is taller than the size
    EXPECT_LT(empty.y, 56.0f);
}

TEST_F(OffscreenRendererTest, AMissingFontIsOneErrorAndShapesStillDraw) {
    int errors = 0;
    std::string said;
    // The sink writes to locals of this test, so the old one must be put back before they go. The
    // line is copied into a string because a view may not outlast the call.
    const Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) {
            ++errors;
            said = line;
        }
    });
    {
        FontPaths fonts;
        fonts.regular = (dir / "no_such_font.ttf").string();
        OffscreenRenderer renderer(50, 50, fonts);
        EXPECT_TRUE(renderer.ok());
        EXPECT_FALSE(renderer.fontsLoaded());
        DrawList dl;
        dl.SetTextMeasurer(&renderer);
        dl.Rect({0, 0, 50, 50}, Color::Hex(0xFF0000));
        dl.Text("hello", Box(0, 0, 50, 50), TextStyle{});
        renderer.BeginFrame(Color::Black());
        renderer.Render(dl);
        EXPECT_TRUE(Near(renderer.PixelAt(25, 25), {255, 0, 0, 255}));
        // Without a font the measurer still gives a width above zero, so a layout does not
        // collapse.
        EXPECT_GT(renderer.MeasureText("hello", 20, FontWeight::Regular).x, 0.0f);
    }
    Log::SetSink(previous);
    // The list draws text and the test measures some as well, yet the missing font is reported
    // once, not at each use.
    EXPECT_EQ(errors, 1);
    EXPECT_NE(said.find("no_such_font.ttf"), std::string::npos);
}

TEST_F(OffscreenRendererTest, BadSizesAndPathsFailCleanly) {
    // The failures below are expected, so their log lines are dropped until the old sink is put
    // back.
    const Log::Sink previous = Log::SetSink([](LogLevel, std::string_view) {});
    OffscreenRenderer bad(0, 100);
    EXPECT_FALSE(bad.ok());
    // On a renderer with no picture these calls must do nothing, and saving must fail without
    // leaving a file behind.
    bad.BeginFrame(Color::Black());
    bad.Render(DrawList{});
    EXPECT_FALSE(bad.SaveScreenshot(PathOf("bad.png")));
    EXPECT_FALSE(fs::exists(PathOf("bad.png")));

    OffscreenRenderer good(10, 10);
    good.BeginFrame(Color::Black());
    // The renderer is fine here; saving fails because the folder does not exist and is not
    // created.
    EXPECT_FALSE(good.SaveScreenshot((dir / "missing_dir" / "x.png").string()));
    Log::SetSink(previous);
}

// Borrowed pixels (the window's surface) are drawn into where they lie, rows `pitch` apart; once
// another target is asked for they are never written again, even when that target fails.
TEST_F(OffscreenRendererTest, BorrowedPixelsAreDrawnInPlaceAndLetGo) {
    const Log::Sink previous = Log::SetSink([](LogLevel, std::string_view) {});
    // 8 pixels of 4 bytes are 32, so a pitch of 48 leaves 16 bytes that belong to the owner of the
    // memory.
    constexpr int kW = 8, kH = 6, kPitch = 48;  // 16 bytes past each row
    std::vector<uint8_t> screen(static_cast<size_t>(kPitch * kH), 0x11);
    OffscreenRenderer picture(screen.data(), kW, kH, kPitch);
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture.Pixels().data(), screen.data());
    EXPECT_EQ(picture.pitch(), kPitch);
    picture.BeginFrame(Color::Hex(0xFF0000));
    picture.Pixels();
    uint32_t first = 0;
    std::memcpy(&first, screen.data(), 4);
    // The mask drops the top byte, so only the colour is compared, as 0xRRGGBB.
    EXPECT_EQ(first & 0x00FFFFFFu, 0xFF0000u) << "drawn into the borrowed row";
    // Index 32 is the first byte after the 8 pixels of row 0 and must still hold the filler.
    EXPECT_EQ(screen[kW * 4], 0x11) << "the bytes past a row are not the picture's";

    // A copy of the whole buffer, gaps included, so that a single stray byte written later would
    // show.
    const std::vector<uint8_t> before = screen;
    EXPECT_FALSE(picture.DrawInto(screen.data(), 20000, kH, kPitch)) << "no such picture";
    EXPECT_FALSE(picture.ok());
    // The failed switch does not fall back to the old memory: there is no picture at all until a
    // later call sets one up.
    EXPECT_TRUE(picture.Pixels().empty());
    picture.BeginFrame(Color::Hex(0x00FF00));
    picture.Render(DrawList{});
    EXPECT_EQ(screen, before) << "let go: not written after the failed switch";

    EXPECT_TRUE(picture.Resize(kW, kH));  // back to a picture of its own
    picture.BeginFrame(Color::Hex(0x0000FF));
    // After Resize the renderer draws into memory of its own, and the old buffer stays as it was.
    EXPECT_NE(picture.Pixels().data(), screen.data());
    EXPECT_EQ(screen, before);
    Log::SetSink(previous);
}

// Shapes, text, shapes over the text, under clips: the order of the list must hold when runs of
// shapes go to the bands in one hand-over and text is drawn in between.
TEST_F(OffscreenRendererTest, ShapesAndTextKeepTheirOrderAndThePictureOnAnyBandCount) {
    constexpr int kW = 160, kH = 120;
    DrawList dl;
    dl.RectGradient({0, 0, kW, kH}, Color::Hex(0x203040), Color::Hex(0x80A0C0));
    dl.Circle({40, 60}, 30, Color::Hex(0xE04020, 0.7f));
    TextStyle style;
    style.size = 40;
    style.color = Color::Hex(0xFFFFFF);
    dl.Text("MMMM", glm::vec2(80, 60), style);
    // Over the middle of the text: nothing of the text may show through here.
    dl.Rect({60, 50, 40, 20}, Color::Hex(0x00FF00));
    {
        // The clip ends at y = 60, but the circle reaches up to y = 80 and out to x = 90, so its
        // cut edges are part of the comparison.
        DrawList::ClipScope clip(dl, {100, 0, 60, 60});
        dl.Circle({130, 40}, 40, Color::Hex(0x2040FF, 0.5f));
        dl.Text("8", glm::vec2(130, 30), style);
    }
    // The ring passes 50 pixels from the centre while the corners of the green rect are about 22
    // away, so it leaves the point checked below alone.
    dl.Ring({80, 60}, 50, 3, Color::Hex(0xFFFF00, 0.6f));

    // Draws the same list with the given number of bands and returns a copy of the pixels, since
    // the renderer that holds them ends with the call.
    auto draw = [&](int bands) {
        OffscreenRenderer renderer(kW, kH, {}, bands);
        renderer.BeginFrame(kBackground);
        renderer.Render(dl);
        const auto pixels = renderer.Pixels();
        EXPECT_EQ(renderer.PixelAt(80, 60).g, 255) << "the rect drawn after the text is on top";
        EXPECT_EQ(renderer.PixelAt(80, 60).r, 0);
        return std::vector<uint8_t>(pixels.begin(), pixels.end());
    };
    const std::vector<uint8_t> one = draw(1);
    ASSERT_EQ(one.size(), static_cast<size_t>(kW * kH * 4));
    // Compared byte for byte with no tolerance: the number of bands may change how the work is
    // split, never the picture.
    for (const int bands : {2, 5, 8}) EXPECT_EQ(draw(bands), one) << bands << " bands";

    // The text is really there: without it the picture differs.
    DrawList noText;
    // The same shapes, clip and order as above with only the two texts left out. A shape changed
    // in one list must be changed in the other, or the difference found below would no longer come
    // from the text.
    noText.RectGradient({0, 0, kW, kH}, Color::Hex(0x203040), Color::Hex(0x80A0C0));
    noText.Circle({40, 60}, 30, Color::Hex(0xE04020, 0.7f));
    noText.Rect({60, 50, 40, 20}, Color::Hex(0x00FF00));
    {
        DrawList::ClipScope clip(noText, {100, 0, 60, 60});
        noText.Circle({130, 40}, 40, Color::Hex(0x2040FF, 0.5f));
    }
    noText.Ring({80, 60}, 50, 3, Color::Hex(0xFFFF00, 0.6f));
    OffscreenRenderer plain(kW, kH, {}, 1);
    plain.BeginFrame(kBackground);
    plain.Render(noText);
    const auto plainPixels = plain.Pixels();
    // Without this check the band comparison would also pass if no text had been drawn at all.
    EXPECT_NE(std::vector<uint8_t>(plainPixels.begin(), plainPixels.end()), one);
}

TEST_F(OffscreenRendererTest, TextCacheStaysBoundedWhenEveryFrameShowsNewNumbers) {
    OffscreenRenderer renderer(200, 50);
    ASSERT_TRUE(renderer.fontsLoaded());
    DrawList dl;
    dl.SetTextMeasurer(&renderer);
    for (int frame = 0; frame < 60; ++frame) {
        dl.Clear();
        for (int i = 0; i < 20; ++i) {
            // frame * 20 + i runs from 0 to 1199 without repeating, so no string is ever found in
            // the cache from an earlier frame.
            dl.Text(std::to_string(frame * 20 + i), glm::vec2(100, 25), TextStyle{});
        }
        renderer.BeginFrame(Color::Black());
        renderer.Render(dl);
    }
    // 1,200 distinct strings went through; the cache keeps a bounded number of them.
    EXPECT_GT(renderer.cachedTextCount(), 20u);
    EXPECT_LE(renderer.cachedTextCount(), 400u);
}

}  // namespace
}  // namespace engine
