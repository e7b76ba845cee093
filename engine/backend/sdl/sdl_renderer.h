#pragma once
// SdlRenderer: draws DrawLists with an SDL renderer (a window's, or a software one on a surface)
// through SDL_RenderGeometry, and text through SdlText.
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_text.h"
#include "engine/backend/sdl/software_rasterizer.h"
#include "engine/draw/draw_backend.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class SdlRenderer final : public DrawBackend {
public:
    // The SDL renderer is not owned and must outlive this one. With a raster target (the
    // surface a software renderer draws into, ARGB8888), triangles are filled straight into it,
    // cut into `rasterBands` bands on as many threads (0: as the machine's cores suggest).
    SdlRenderer(SDL_Renderer* renderer, FontPaths fonts, SDL_Surface* rasterTarget = nullptr,
                int rasterBands = 0);
    ~SdlRenderer() override;

    void BeginFrame(Color clear) override;
    void Render(const DrawList& drawList) override;
    void Present() override;
    bool SaveScreenshot(const std::string& path) override;
    glm::ivec2 OutputSize() const override;
    glm::vec2 MeasureText(std::string_view text, float size, FontWeight weight) const override;

    // Draws into this part of the output only (a window's portrait view between black bars);
    // OutputSize() is then its size. Width 0: the whole output.
    struct View {
        int x = 0, y = 0, w = 0, h = 0;
    };
    void SetView(View view) { _view = view; }

    bool fontsLoaded() const { return _text->ok(); }
    size_t cachedTextCount() const { return _text->cachedCount(); }
    SDL_Renderer* sdlRenderer() const { return _renderer; }

private:
    SDL_Renderer* _renderer;
    View _view;
    std::unique_ptr<SdlText> _text;
    SDL_Surface* _rasterTarget;
    SoftwareRasterizer _rasterizer;
    std::vector<RasterBatch> _batches;
    std::vector<float> _xy;
    std::vector<int> _indices;
};

}  // namespace engine
