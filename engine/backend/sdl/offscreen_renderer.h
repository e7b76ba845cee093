#pragma once
// OffscreenRenderer: renders DrawLists in software into a picture in memory, with no window,
// display or GPU; screenshots for the headless runner, tests and benchmarks.
#include <memory>
#include <string>

#include "engine/backend/sdl/sdl_renderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class OffscreenRenderer final : public DrawBackend {
public:
    OffscreenRenderer(int width, int height, FontPaths fonts = {});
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

    // The colour at a pixel, counted from the bottom left like the draw list.
    Rgba8 PixelAt(int x, int y);

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlRenderer> _inner;
    int _width;
    int _height;
};

}  // namespace engine
