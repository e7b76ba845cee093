#include "engine/backend/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/backend/sdl/band_workers.h"
#include "engine/core/log.h"
#include "engine/core/plain_file.h"

namespace engine {

// Vertex colours go to SDL as they are.
static_assert(sizeof(Rgba8) == sizeof(SDL_Color) && offsetof(Rgba8, r) == offsetof(SDL_Color, r) &&
              offsetof(Rgba8, a) == offsetof(SDL_Color, a));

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

SdlRenderer::~SdlRenderer() = default;

glm::ivec2 SdlRenderer::OutputSize() const {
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
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
}

void SdlRenderer::Render(const DrawList& drawList) {
    const glm::ivec2 out = OutputSize();
    const float height = static_cast<float>(out.y);
    const auto vertices = drawList.vertices();
    const auto indices = drawList.indices();
    const bool raster = _rasterTarget != nullptr;

    if (raster) {
        _rasterizer.SetTarget(static_cast<uint32_t*>(_rasterTarget->pixels), _rasterTarget->w,
                              _rasterTarget->h, _rasterTarget->pitch / 4);
        // The clear (and anything else SDL queued) must land before pixels are written.
        SDL_RenderFlush(_renderer);
    } else {
        // The draw list is y-up; SDL rows go down.
        _xy.resize(vertices.size() * 2);
        for (size_t i = 0; i < vertices.size(); ++i) {
            _xy[2 * i] = vertices[i].position.x;
            _xy[2 * i + 1] = height - vertices[i].position.y;
        }
        _indices.resize(indices.size());
        for (size_t i = 0; i < indices.size(); ++i) _indices[i] = static_cast<int>(indices[i]);
    }

    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    bool clipped = false;
    bool textQueued = false;
    _batches.clear();
    // Consecutive triangle commands go to the rasterizer together, so its band threads are
    // woken once per run of shapes rather than once per command.
    auto drawBatches = [&] {
        if (_batches.empty()) return;
        _rasterizer.DrawBatches(vertices, indices, _batches);
        _batches.clear();
    };
    Box clip;
    SDL_Rect clipRect{0, 0, out.x, out.y};
    for (const DrawCommand& cmd : drawList.Commands()) {
        if (cmd.clipped != clipped || (cmd.clipped && !(cmd.clip == clip))) {
            clipped = cmd.clipped;
            clip = cmd.clip;
            if (clipped) {
                const int x0 = static_cast<int>(std::floor(clip.min().x));
                const int x1 = static_cast<int>(std::ceil(clip.max().x));
                const int top = static_cast<int>(std::floor(height - clip.max().y));
                const int bottom = static_cast<int>(std::ceil(height - clip.min().y));
                clipRect = SDL_Rect{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
                SDL_RenderSetClipRect(_renderer, &clipRect);
            } else {
                clipRect = SDL_Rect{0, 0, out.x, out.y};
                SDL_RenderSetClipRect(_renderer, nullptr);
            }
        }
        if (clipRect.w <= 0 || clipRect.h <= 0) continue;
        if (cmd.kind == DrawCommandKind::Triangles) {
            if (cmd.count == 0 || vertices.empty()) continue;
            if (raster) {
                if (textQueued) SDL_RenderFlush(_renderer);
                textQueued = false;
                _batches.push_back(RasterBatch{clipRect.x, clipRect.y, clipRect.x + clipRect.w,
                                               clipRect.y + clipRect.h, cmd.first, cmd.count});
            } else {
                SDL_RenderGeometryRaw(
                    _renderer, nullptr, _xy.data(), 2 * sizeof(float),
                    reinterpret_cast<const SDL_Color*>(&vertices[0].color), sizeof(DrawVertex),
                    nullptr, 0, static_cast<int>(vertices.size()), _indices.data() + cmd.first,
                    static_cast<int>(cmd.count), sizeof(int));
            }
        } else {
            drawBatches();
            const TextRun& run = drawList.textRuns()[cmd.first];
            _text->Draw(run, drawList.TextOf(run), out.y);
            textQueued = true;
        }
    }
    drawBatches();
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (raster && textQueued) SDL_RenderFlush(_renderer);
    _text->EndFrame();
}

void SdlRenderer::Present() { SDL_RenderPresent(_renderer); }

namespace {
// An SDL stream that appends to a string, so an encoder can write into memory of any size.
SDL_RWops* MemoryWriter(std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->hidden.unknown.data2 = nullptr;  // the position, as a count of bytes
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        auto* text = static_cast<std::string*>(self->hidden.unknown.data1);
        const auto at = reinterpret_cast<std::intptr_t>(self->hidden.unknown.data2);
        Sint64 to = offset;
        if (whence == RW_SEEK_CUR) to += at;
        if (whence == RW_SEEK_END) to += static_cast<Sint64>(text->size());
        if (to < 0) return -1;
        self->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<std::intptr_t>(to));
        return to;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* text = static_cast<std::string*>(self->hidden.unknown.data1);
        const auto at =
            static_cast<size_t>(reinterpret_cast<std::intptr_t>(self->hidden.unknown.data2));
        const size_t bytes = size * count;
        if (text->size() < at + bytes) text->resize(at + bytes);
        std::memcpy(text->data() + at, data, bytes);
        self->hidden.unknown.data2 =
            reinterpret_cast<void*>(static_cast<std::intptr_t>(at + bytes));
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}
}  // namespace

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
        std::string png;
        SDL_RWops* out = MemoryWriter(png);
        if (!out || IMG_SavePNG_RW(surface, out, 1) != 0) {
            Log::Error("screenshot: could not encode ", path, ": ", IMG_GetError());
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
