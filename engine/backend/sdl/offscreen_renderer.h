#pragma once
// OffscreenRenderer: renders DrawLists in software into a picture in memory, with no window,
// display or GPU; screenshots for the headless runner, tests and benchmarks.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/backend/sdl/sdl_renderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

// Who fills the triangles: our rasterizer, or SDL's own software renderer (kept for comparing
// the two in benchmarks).
enum class OffscreenTriangles { Rasterizer = 0, Sdl = 1 };

class OffscreenRenderer final : public DrawBackend {
public:
    // `bands`: threads that share the drawing of shapes (0: as the machine's cores suggest); the
    // picture is the same for every count.
    OffscreenRenderer(int width, int height, FontPaths fonts = {}, int bands = 0,
                      OffscreenTriangles triangles = OffscreenTriangles::Rasterizer);
    // Drawing from the start into pixels it does not own (see DrawInto).
    OffscreenRenderer(void* pixels, int width, int height, int pitch, FontPaths fonts = {},
                      int bands = 0);
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False when the picture could not be made (said in the log); drawing then does nothing.
    bool ok() const { return _inner != nullptr; }
    bool fontsLoaded() const { return _inner && _inner->fontsLoaded(); }
    size_t cachedTextCount() const { return _inner ? _inner->cachedTextCount() : 0; }

    void BeginFrame(Color clear) override;
    void Render(const DrawList& drawList) override;
    void Present() override;
    bool SaveScreenshot(const std::string& path) override;
    glm::ivec2 OutputSize() const override;
    glm::vec2 MeasureText(std::string_view text, float size, FontWeight weight) const override;

    // A new picture of another size (the window's software path follows the window with it);
    // false with a log line when it cannot be made, and the old one stays.
    bool Resize(int width, int height);
    // Draws from now on into pixels it does not own, ARGB8888 (or the same layout with the top
    // byte unused), `pitch` bytes a row: the window's own surface, so the screen is not held
    // twice. The caller keeps them alive until the next Resize or DrawInto. False with a log
    // line when it cannot; the old picture stays if it was its own, borrowed pixels do not
    // (drawing then does nothing until a Resize or DrawInto succeeds).
    bool DrawInto(void* pixels, int width, int height, int pitch);

    // The colour at a pixel, counted from the bottom left like the draw list.
    Rgba8 PixelAt(int x, int y);
    // What has been drawn, ARGB8888 rows top down, `pitch` bytes apart; empty when not ok().
    std::span<const uint8_t> Pixels();
    int pitch() const;

private:
    // Own pixels when `pixels` is null.
    bool Make(int width, int height, void* pixels = nullptr, int pitch = 0);
    void Release();

    FontPaths _fonts;
    int _bands;
    OffscreenTriangles _triangles;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlRenderer> _inner;
    int _width;
    int _height;
    bool _borrowed = false;
};

}  // namespace engine
