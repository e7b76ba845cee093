/*
 * Draws through an SdlRenderer that works on an SDL software renderer over a surface in memory.
 * Make builds these three together, and both constructors, Resize and DrawInto go through it, so a
 * picture is either complete or absent. The surface holds its own pixels or wraps the caller's,
 * and _borrowed records which. Drawing calls pass straight to the inner renderer and are skipped
 * while there is none. Reading pixels back first flushes what SDL has queued.
 */
#include "engine/backend/sdl/offscreen_renderer.h"

#include <SDL.h>

#include <cstddef>
#include <utility>

#include "engine/core/log.h"

namespace engine {

// A failed Make leaves no inner renderer, which ok() reports; the size asked for is still what
// OutputSize returns.
OffscreenRenderer::OffscreenRenderer(int width, int height, FontPaths fonts, int bands,
                                     OffscreenTriangles triangles)
    : _fonts(std::move(fonts)),
      _bands(bands),
      _triangles(triangles),
      _width(width),
      _height(height) {
    Make(width, height);
}

OffscreenRenderer::OffscreenRenderer(void* pixels, int width, int height, int pitch,
                                     FontPaths fonts, int bands)
    : _fonts(std::move(fonts)),
      _bands(bands),
      _triangles(OffscreenTriangles::Rasterizer),
      _width(width),
      _height(height) {
    // Null pixels leave the object without a picture until a Resize or DrawInto succeeds.
    if (pixels) Make(width, height, pixels, pitch);
}

// Takes things down in order of use: the inner renderer draws through _renderer, which draws into
// _surface. Freeing a surface that wraps borrowed pixels leaves the pixels themselves alone.
void OffscreenRenderer::Release() {
    _inner.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    _renderer = nullptr;
    _surface = nullptr;
    _borrowed = false;
}

bool OffscreenRenderer::Make(int width, int height, void* pixels, int pitch) {
    // Borrowed pixels may be gone by now (the window's surface is remade before it is asked
    // for again): they are never drawn into again, even when the new picture cannot be made.
    if (_borrowed) Release();
    // The size limit is tested before the pitch, so width * 4 cannot overflow. A borrowed row of
    // 100 pixels needs a pitch of at least 400 bytes.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
        (pixels && pitch < width * 4)) {
        Log::Error("offscreen renderer: bad picture size ", width, "x", height);
        return false;
    }
    SDL_Surface* surface =
        pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch,
                                                    SDL_PIXELFORMAT_ARGB8888)
               : SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error("offscreen renderer: no ", width, "x", height, " picture: ", SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error("offscreen renderer: no software renderer: ", SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    // The old picture goes only now that its replacement exists, so a failure above keeps a
    // picture that owned its pixels.
    _inner.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    _surface = surface;
    _renderer = renderer;
    _width = width;
    _height = height;
    _borrowed = pixels != nullptr;
    _inner = std::make_unique<SdlRenderer>(
        _renderer, _fonts, _triangles == OffscreenTriangles::Rasterizer ? _surface : nullptr,
        _bands);
    return true;
}

bool OffscreenRenderer::Resize(int width, int height) {
    // An owned picture of the same size is kept with its contents; a borrowed one is replaced even
    // at an equal size, because Resize promises own pixels.
    if (_inner && !_borrowed && width == _width && height == _height) return true;
    return Make(width, height);
}

bool OffscreenRenderer::DrawInto(void* pixels, int width, int height, int pitch) {
    // Make would take null as a request for own pixels.
    if (!pixels) return false;
    return Make(width, height, pixels, pitch);
}

OffscreenRenderer::~OffscreenRenderer() { Release(); }

void OffscreenRenderer::BeginFrame(Color clear) {
    if (_inner) _inner->BeginFrame(clear);
}

void OffscreenRenderer::Render(const DrawList& drawList) {
    if (_inner) _inner->Render(drawList);
}

void OffscreenRenderer::Present() {
    if (_inner) _inner->Present();
}

bool OffscreenRenderer::SaveScreenshot(const std::string& path) {
    if (!_inner) {
        Log::Error("screenshot: no picture to save to ", path);
        return false;
    }
    return _inner->SaveScreenshot(path);
}

glm::ivec2 OffscreenRenderer::OutputSize() const { return {_width, _height}; }

glm::vec2 OffscreenRenderer::MeasureText(std::string_view text, float size,
                                         FontWeight weight) const {
    if (_inner) return _inner->MeasureText(text, size, weight);
    // Without a picture, layout code still gets an approximate size.
    return ApproxTextMeasurer{}.MeasureText(text, size, weight);
}

Rgba8 OffscreenRenderer::PixelAt(int x, int y) {
    if (!_inner || x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    // Queued drawing reaches the surface on a flush.
    SDL_RenderFlush(_renderer);
    // Surface rows run top down, so y is flipped: in a picture 100 high, y 0 reads row 99.
    const int row = _height - 1 - y;
    const auto* pixels = static_cast<const uint8_t*>(_surface->pixels);
    uint32_t value;
    const std::ptrdiff_t offset =
        static_cast<std::ptrdiff_t>(row) * _surface->pitch + static_cast<std::ptrdiff_t>(x) * 4;
    SDL_memcpy(&value, pixels + offset, 4);
    uint8_t r, g, b, a;
    SDL_GetRGBA(value, _surface->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

std::span<const uint8_t> OffscreenRenderer::Pixels() {
    if (!_inner) return {};
    SDL_RenderFlush(_renderer);
    // The span covers whole rows with any padding, so step by pitch(), not width * 4. It points
    // into the surface and ends with the next Make that replaces it.
    return {static_cast<const uint8_t*>(_surface->pixels),
            static_cast<size_t>(_surface->pitch) * static_cast<size_t>(_height)};
}

int OffscreenRenderer::pitch() const { return _surface ? _surface->pitch : 0; }

}  // namespace engine
