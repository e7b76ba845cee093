/*
 * Turns a y-up DrawList into pixels in one of two ways: through SDL geometry calls, or by a
 * software rasterizer that writes straight into a target surface while SDL still draws the text. A
 * frame runs BeginFrame, then Render, then Present. Render walks the commands in order with a Pass
 * that holds the clip in force and whether text sits in SDL's queue. As two writers share the
 * surface on the raster path, batches and SDL's queue are flushed at each change between them,
 * which keeps the painting order. Textures of picture pages are kept between frames and dropped
 * after long disuse.
 */
#include "engine/backend/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/backend/sdl/png_encoder.h"
#include "engine/core/log.h"
#include "engine/core/plain_file.h"
#include "engine/draw/band_workers.h"

namespace engine {

// Vertex colours go to SDL as they are.
static_assert(sizeof(Rgba8) == sizeof(SDL_Color) && offsetof(Rgba8, r) == offsetof(SDL_Color, r) &&
              offsetof(Rgba8, a) == offsetof(SDL_Color, a));

// The initialisers test the parameter: without a target the rasterizer gets one band, with one it
// gets the caller's count, or the default for the machine when that is 0 or less. A null
// _rasterTarget is what sends Render down the SDL path.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, FontPaths fonts, SDL_Surface* rasterTarget,
                         int rasterBands)
    : _renderer(renderer),
      _text(std::make_unique<SdlText>(renderer, std::move(fonts))),
      _rasterTarget(rasterTarget),
      _rasterizer(!rasterTarget     ? 1
                  : rasterBands > 0 ? rasterBands
                                    : BandWorkers::DefaultBands()) {
    if (_rasterTarget && _rasterTarget->format->format != SDL_PIXELFORMAT_ARGB8888) {
        _rasterTarget = nullptr;  // the rasterizer writes ARGB8888 only; SDL draws instead
    }
}

// PageTexture holds a bare pointer, so the textures are destroyed by hand here, while the SDL
// renderer still lives.
SdlRenderer::~SdlRenderer() {
    for (PageTexture& page : _pages) SDL_DestroyTexture(page.texture);
}

// The view's size wins over the real output. Render flips y with this height, so in a view 405 by
// 720 a point at y 700 lands on row 20 of the view, wherever the view sits in the window.
glm::ivec2 SdlRenderer::OutputSize() const {
    if (_view.w > 0) return {_view.w, _view.h};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return {w, h};
}

glm::vec2 SdlRenderer::MeasureText(std::string_view text, float size, FontWeight weight) const {
    return _text->Measure(text, size, weight);
}

void SdlRenderer::BeginFrame(Color clear) {
    const Rgba8 c = clear.ToRgba8();
    SDL_RenderSetClipRect(_renderer, nullptr);
    // The clear colour must replace what is there, alpha included, not blend with it. BeginPass
    // turns blending on again.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    if (_view.w > 0) {
        // Black bars beside the view; geometry and clip rectangles then count from its corner.
        SDL_RenderSetViewport(_renderer, nullptr);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        // SDL_RenderClear ignores the viewport and fills the whole target, so the view's own
        // colour has to be laid down by a filled rectangle, which does stay inside the viewport.
        SDL_RenderClear(_renderer);
        const SDL_Rect view{_view.x, _view.y, _view.w, _view.h};
        SDL_RenderSetViewport(_renderer, &view);
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(_renderer, nullptr);
        return;
    }
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
}

// Draws the commands strictly in list order, since later ones cover earlier ones. The pass starts
// unclipped with the clip rectangle at the full output, which matches the clip BeginFrame left in
// SDL.
void SdlRenderer::Render(const DrawList& drawList) {
    const glm::ivec2 out = OutputSize();
    Pass pass{drawList,
              out,
              static_cast<float>(out.y),
              _rasterTarget != nullptr,
              false,
              Box{},
              0,
              0,
              out.x,
              out.y,
              false};
    BeginPass(pass);
    for (const DrawCommand& cmd : drawList.Commands()) {
        FollowClip(cmd, pass);
        // An empty clip shows nothing, so the command is dropped. FollowClip has run by then, so
        // the next command is still compared with the right clip.
        if (pass.clipW <= 0 || pass.clipH <= 0) continue;
        if (cmd.kind == DrawCommandKind::Pictures) {
            if (cmd.count != 0) RenderPictures(cmd, pass);
        } else if (cmd.kind == DrawCommandKind::Triangles) {
            if (cmd.count != 0 && !drawList.vertices().empty()) RenderTriangles(cmd, pass);
        } else {
            // Triangles and pictures gathered so far lie under this text, so they must be in the
            // surface before SDL gets to draw it.
            FlushBatches(pass);
            const TextRun& run = drawList.textRuns()[cmd.first];
            _text->Draw(run, drawList.TextOf(run), out.y);
            pass.textQueued = true;
        }
    }
    FlushBatches(pass);
    SDL_RenderSetClipRect(_renderer, nullptr);
    // The last text may still be queued in SDL; flushing leaves the surface complete when Render
    // returns.
    if (pass.raster && pass.textQueued) SDL_RenderFlush(_renderer);
    _text->EndFrame();
    ReleaseUnusedPages();
}

// Prepares what all commands of the pass share. On the raster path that is the target; on the SDL
// path it is a flipped copy of all positions and an int copy of all indices, so each triangle
// command only needs its offset into them.
void SdlRenderer::BeginPass(const Pass& pass) {
    const auto vertices = pass.list.vertices();
    const auto indices = pass.list.indices();
    if (pass.raster) {
        // SDL gives the pitch in bytes and the rasterizer takes it in pixels of four bytes, hence
        // the division.
        _rasterizer.SetTarget(static_cast<uint32_t*>(_rasterTarget->pixels), _rasterTarget->w,
                              _rasterTarget->h, _rasterTarget->pitch / 4);
        // The clear (and anything else SDL queued) must land before pixels are written.
        SDL_RenderFlush(_renderer);
    } else {
        // The draw list is y-up; SDL rows go down.
        _xy.resize(vertices.size() * 2);
        for (size_t i = 0; i < vertices.size(); ++i) {
            _xy[2 * i] = vertices[i].position.x;
            // With a height of 720, a vertex at y 700 goes to row 20.
            _xy[2 * i + 1] = pass.height - vertices[i].position.y;
        }
        _indices.resize(indices.size());
        for (size_t i = 0; i < indices.size(); ++i) _indices[i] = static_cast<int>(indices[i]);
    }
    // SDL draws untextured geometry with the renderer's draw blend mode. BeginFrame left that at
    // none, so without this line translucent triangles would overwrite what lies below.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _batches.clear();
}

void SdlRenderer::FollowClip(const DrawCommand& cmd, Pass& pass) {
    // Two unclipped commands count as equal whatever their clip boxes hold, which saves needless
    // clip changes in SDL.
    if (cmd.clipped == pass.clipped && (!cmd.clipped || cmd.clip == pass.clip)) return;
    pass.clipped = cmd.clipped;
    pass.clip = cmd.clip;
    if (pass.clipped) {
        const Box& clip = pass.clip;
        // Edges are rounded outwards so a partly covered pixel stays inside. With height 720, a
        // clip from y 100.5 to 200.5 gives top 519 and bottom 620, so 101 rows. Top comes from the
        // box's maximum y because of the flip.
        const int x0 = static_cast<int>(std::floor(clip.min().x));
        const int x1 = static_cast<int>(std::ceil(clip.max().x));
        const int top = static_cast<int>(std::floor(pass.height - clip.max().y));
        const int bottom = static_cast<int>(std::ceil(pass.height - clip.min().y));
        // An inverted box would give a negative size; it becomes 0, and Render then skips the
        // command.
        const SDL_Rect rect{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
        pass.clipX = rect.x;
        pass.clipY = rect.y;
        pass.clipW = rect.w;
        pass.clipH = rect.h;
        SDL_RenderSetClipRect(_renderer, &rect);
    } else {
        pass.clipX = 0;
        pass.clipY = 0;
        pass.clipW = pass.out.x;
        pass.clipH = pass.out.y;
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
}

// Consecutive triangle and picture commands go to the rasterizer together, so its band threads
// are woken once per run of them rather than once per command; text queued through SDL before
// them must land first.
void SdlRenderer::QueueBatch(const DrawCommand& cmd, Pass& pass, bool pictures) {
    if (pass.textQueued) SDL_RenderFlush(_renderer);
    pass.textQueued = false;
    // The batch takes left, top, right and bottom, not a size: clipX 10 with clipW 11 ends at 21.
    // It stores only offsets into the draw list, quads for pictures and indices for triangles, so
    // it must be flushed while that list is alive.
    RasterBatch batch{pass.clipX, pass.clipY, pass.clipX + pass.clipW, pass.clipY + pass.clipH,
                      cmd.first,  cmd.count};
    batch.pictures = pictures;
    _batches.push_back(batch);
}

// Render calls this before each text run and once after the last command. On the SDL path nothing
// is ever queued, so it returns at once.
void SdlRenderer::FlushBatches(const Pass& pass) {
    if (_batches.empty()) return;
    _rasterizer.DrawBatches(pass.list.vertices(), pass.list.indices(), _batches, pass.list.quads());
    _batches.clear();
}

void SdlRenderer::RenderPictures(const DrawCommand& cmd, Pass& pass) {
    if (pass.raster) {
        QueueBatch(cmd, pass, true);
    } else {
        DrawPictures(pass.list.quads().subspan(cmd.first, cmd.count), pass.height);
    }
}

void SdlRenderer::RenderTriangles(const DrawCommand& cmd, Pass& pass) {
    if (pass.raster) {
        QueueBatch(cmd, pass, false);
        return;
    }
    const auto vertices = pass.list.vertices();
    // Colours are read in place from the draw list, stepping by a whole DrawVertex, which relies
    // on the layout assertion above. The indices count from the start of the list, so the full
    // vertex count is passed with each command. Render has checked that there is a vertex to take
    // the address of.
    SDL_RenderGeometryRaw(_renderer, nullptr, _xy.data(), 2 * sizeof(float),
                          reinterpret_cast<const SDL_Color*>(&vertices[0].color),
                          sizeof(DrawVertex), nullptr, 0, static_cast<int>(vertices.size()),
                          _indices.data() + cmd.first, static_cast<int>(cmd.count), sizeof(int));
}

// Pages the pictures no longer use (a cache rebuilt at another size) give their textures back.
void SdlRenderer::ReleaseUnusedPages() {
    // Frames are counted in calls of Render. A page drawn in one call has an age of 1 at its end,
    // and goes once the age reaches 600.
    ++_frame;
    std::erase_if(_pages, [&](PageTexture& page) {
        if (_frame - page.lastFrame < 600) return false;
        SDL_DestroyTexture(page.texture);
        return true;
    });
}

// Finds the page's texture by id, makes it on first use and brings its texels up to date. The
// pointer goes into _pages, so it holds only until the next call that adds a page or until pages
// are released.
SdlRenderer::PageTexture* SdlRenderer::TextureOf(const PicturePage& page) {
    PageTexture* found = nullptr;
    for (PageTexture& p : _pages) {
        if (p.id == page.id()) found = &p;
    }
    if (!found) {
        SDL_Texture* texture =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                              page.width(), page.height());
        if (!texture) {
            Log::Error("pictures: no texture of ", page.width(), "x", page.height(), ": ",
                       SDL_GetError());
            return nullptr;
        }
        // Premultiplied texels want "one, one minus source alpha"; a renderer without custom
        // blending gets the page un-premultiplied with the ordinary blend.
        const SDL_BlendMode premultiplied = SDL_ComposeCustomBlendMode(
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        PageTexture entry;
        entry.id = page.id();
        entry.texture = texture;
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        // Setting the blend fails where the renderer cannot do it, and that result decides how
        // texels are uploaded and tints computed for this texture.
        entry.premultiplied = SDL_SetTextureBlendMode(texture, premultiplied) == 0;
        if (!entry.premultiplied) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        _pages.push_back(entry);
        found = &_pages.back();
    }
    found->lastFrame = _frame;
    if (found->version != page.version()) {
        // Only the cells painted since the copy's version when it holds the start of the window.
        SDL_Rect rect{0, 0, page.width(), page.height()};
        const glm::ivec4 changed = page.changed();
        // The changed cells cover only the step from sinceVersion to the present version. A
        // texture at 6 with sinceVersion 6 takes just that rectangle; one still at 5 misses
        // earlier changes and gets the whole page.
        if (found->version == page.sinceVersion() && changed.z > 0 && changed.w > 0) {
            rect = SDL_Rect{changed.x, changed.y, changed.z, changed.w};
        }
        found->version = page.version();
        // First texel of the rectangle: on a page 1024 wide, x 16 and y 2 start at 2 * 1024 + 16 =
        // 2064.
        const uint32_t* texels =
            page.pixels() + static_cast<size_t>(rect.y) * page.width() + rect.x;
        if (!found->premultiplied) {
            _straight.resize(static_cast<size_t>(rect.w) * rect.h);
            for (int y = 0; y < rect.h; ++y) {
                for (int x = 0; x < rect.w; ++x) {
                    const uint32_t t = texels[static_cast<size_t>(y) * page.width() + x];
                    const uint32_t a = t >> 24;
                    uint32_t& out = _straight[static_cast<size_t>(y) * rect.w + x];
                    // Alpha 0 would divide by zero and has no colour to recover; at 255 both forms
                    // are the same.
                    if (a == 0 || a == 255) {
                        out = a == 0 ? 0u : t;
                        continue;
                    }
                    // Rounded division: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128. The
                    // limit of 255 catches a colour larger than its alpha, which would spill into
                    // the next channel.
                    auto un = [&](uint32_t c) { return std::min(255u, (c * 255u + a / 2) / a); };
                    out = (a << 24) | (un((t >> 16) & 255u) << 16) | (un((t >> 8) & 255u) << 8) |
                          un(t & 255u);
                }
            }
            SDL_UpdateTexture(found->texture, &rect, _straight.data(), rect.w * 4);
        } else {
            // The rows are still a full page apart here, so the pitch is the page's, while the
            // converted copy above is packed to the rectangle's width.
            SDL_UpdateTexture(found->texture, &rect, texels, page.width() * 4);
        }
    }
    return found;
}

// Only neighbouring quads are joined, so overlaps keep their order: pages A, A, B, A make three
// calls. A run without a page or texture is skipped. The buffers are reused from run to run, as
// SDL copies the geometry when it is queued.
void SdlRenderer::DrawPictures(std::span<const DrawQuad> quads, float height) {
    // One geometry call per run of quads on the same page: four corners and two triangles each.
    size_t start = 0;
    while (start < quads.size()) {
        const PicturePage* page = quads[start].page;
        size_t end = start;
        while (end < quads.size() && quads[end].page == page) ++end;
        PageTexture* texture = page ? TextureOf(*page) : nullptr;
        if (texture) {
            const size_t n = end - start;
            _quadXy.resize(n * 8);
            _quadUv.resize(n * 8);
            _quadColors.resize(n * 4);
            _quadIndices.resize(n * 6);
            const float iw = 1.0f / static_cast<float>(page->width());
            const float ih = 1.0f / static_cast<float>(page->height());
            for (size_t i = 0; i < n; ++i) {
                const DrawQuad& q = quads[start + i];
                // A quad carries three corners and the fourth completes the parallelogram, so
                // turned or slanted pictures work too: (0,10), (0,0) and (20,0) give (20,10).
                const glm::vec2 topRight = q.bottomRight + q.topLeft - q.bottomLeft;
                const glm::vec2 corners[4] = {q.topLeft, topRight, q.bottomRight, q.bottomLeft};
                const float u0 = static_cast<float>(q.x) * iw,
                            u1 = static_cast<float>(q.x + q.w) * iw;
                const float v0 = static_cast<float>(q.y) * ih,
                            v1 = static_cast<float>(q.y + q.h) * ih;
                const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
                const uint8_t a = q.tint[3];
                // Premultiplied texels take a premultiplied tint.
                auto channel = [&](uint8_t c) {
                    // Rounded to the nearest step: tint 200 at alpha 128 becomes 100. The alpha
                    // itself stays as it is.
                    return texture->premultiplied ? static_cast<uint8_t>((c * a + 127) / 255) : c;
                };
                const Rgba8 color{channel(q.tint[0]), channel(q.tint[1]), channel(q.tint[2]), a};
                for (size_t k = 0; k < 4; ++k) {
                    _quadXy[i * 8 + k * 2] = corners[k].x;
                    _quadXy[i * 8 + k * 2 + 1] = height - corners[k].y;
                    _quadUv[i * 8 + k * 2] = uv[k * 2];
                    _quadUv[i * 8 + k * 2 + 1] = uv[k * 2 + 1];
                    _quadColors[i * 4 + k] = color;
                }
                const int base = static_cast<int>(i * 4);
                // The corners run round the quad, so both triangles share the diagonal from top
                // left to bottom right. The second quad gets 4, 5, 6 and 4, 6, 7.
                const int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
                for (size_t k = 0; k < 6; ++k) _quadIndices[i * 6 + k] = idx[k];
            }
            SDL_RenderGeometryRaw(_renderer, texture->texture, _quadXy.data(), 2 * sizeof(float),
                                  reinterpret_cast<const SDL_Color*>(_quadColors.data()),
                                  sizeof(SDL_Color), _quadUv.data(), 2 * sizeof(float),
                                  static_cast<int>(n * 4), _quadIndices.data(),
                                  static_cast<int>(n * 6), sizeof(int));
        }
        start = end;
    }
}

void SdlRenderer::Present() { SDL_RenderPresent(_renderer); }

// Must run before Present, after which SDL no longer guarantees what the back buffer holds. Each
// failure after the surface is made only clears ok, so the surface is freed on every path.
bool SdlRenderer::SaveScreenshot(const std::string& path) {
    const glm::ivec2 size = OutputSize();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error("screenshot: no memory for ", size.x, "x", size.y, " pixels");
        return false;
    }
    bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                   surface->pitch) == 0;
    if (!ok) {
        Log::Error("screenshot: could not read the picture back: ", SDL_GetError());
    } else {
        // Encoded in memory, then written as one checked file: the encoder would not tell a
        // full disk from a written picture, and must never write into a device or a pipe.
        const std::string png =
            EncodePng(static_cast<const uint8_t*>(surface->pixels), size.x, size.y, surface->pitch);
        if (png.empty()) {
            Log::Error("screenshot: could not encode ", path);
            // WritePlainFile answers with an empty string on success, otherwise with the words
            // that finish the log line.
            ok = false;
        } else if (const std::string problem = WritePlainFile(path, png); !problem.empty()) {
            Log::Error("screenshot: could not write ", path, ": it ", problem);
            ok = false;
        }
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
