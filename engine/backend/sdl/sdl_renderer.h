#pragma once
// SdlRenderer: draws DrawLists with an SDL renderer (a window's, or a software one on a surface)
// through SDL_RenderGeometry, and text through SdlText.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_text.h"
#include "engine/draw/draw_backend.h"
#include "engine/draw/software_rasterizer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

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

    // Picture pages held as textures on the GPU path.
    size_t pageTextureCount() const { return _pages.size(); }

private:
    struct PageTexture {
        uint64_t id = 0;
        uint64_t version = 0;
        SDL_Texture* texture = nullptr;
        bool premultiplied = true;
        uint64_t lastFrame = 0;
    };
    // The page's texture, uploaded again when its texels changed; null when none can be made.
    PageTexture* TextureOf(const PicturePage& page);
    void DrawPictures(std::span<const DrawQuad> quads, float height);

    // One frame's walk over a draw list: the clip in force and whether SDL has text queued.
    struct Pass {
        const DrawList& list;
        glm::ivec2 out;
        float height;  // of the output; the draw list is y-up, SDL's rows go down
        bool raster;   // drawn by our rasterizer into the target surface, not by SDL
        bool clipped = false;
        Box clip;
        int clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // in SDL's rows, top down
        bool textQueued = false;
    };
    void BeginPass(const Pass& pass);
    void FollowClip(const DrawCommand& cmd, Pass& pass);
    void QueueBatch(const DrawCommand& cmd, Pass& pass, bool pictures);
    void FlushBatches(const Pass& pass);
    void RenderPictures(const DrawCommand& cmd, Pass& pass);
    void RenderTriangles(const DrawCommand& cmd, Pass& pass);
    void ReleaseUnusedPages();

    SDL_Renderer* _renderer;
    View _view;
    std::unique_ptr<SdlText> _text;
    SDL_Surface* _rasterTarget;
    SoftwareRasterizer _rasterizer;
    std::vector<RasterBatch> _batches;
    std::vector<float> _xy;
    std::vector<int> _indices;
    std::vector<PageTexture> _pages;
    std::vector<uint32_t> _straight;  // a page un-premultiplied, where the renderer lacks the blend
    std::vector<float> _quadXy;
    std::vector<float> _quadUv;
    std::vector<Rgba8> _quadColors;  // laid out as SDL_Color
    std::vector<int> _quadIndices;
    uint64_t _frame = 0;
};

}  // namespace engine
