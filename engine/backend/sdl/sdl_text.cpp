/*
 * Draws and measures text with SDL_ttf, keeping open fonts, measured sizes and rendered textures
 * in caches. Both paths round the wanted size to a render size, fetch the font at that size and
 * scale the result back, so measured and drawn text agree. Draw takes its textures from Get, which
 * stamps them with the current frame; EndFrame advances that frame and uses the stamps to decide
 * what to forget. Without a usable font, measuring falls back to an approximation and drawing does
 * nothing.
 */
#include "engine/backend/sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {
// Open fonts, one per render size and face; the least recently used is closed beyond this.
constexpr size_t kMaxFonts = 24;
// Looked at only in EndFrame, so a single frame may go over it.
constexpr size_t kMaxEntries = 384;
// Once there are too many entries, those not drawn for longer than this many frames go first.
constexpr uint64_t kKeepFrames = 120;
}  // namespace

size_t SdlText::KeyHash::operator()(const KeyView& k) const {
    size_t h = std::hash<std::string_view>{}(k.text);
    // The multiplications spread small numbers over the whole hash before they are mixed in.
    // Weight 1 with outline 2 and weight 0 with outline 33 both give 33; that costs only a
    // collision.
    h ^= static_cast<size_t>(k.size) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<size_t>(k.weight * 31 + k.outline) * 0xC2B2AE3D27D4EB4Full;
    return h;
}

SdlText::SdlText(SDL_Renderer* renderer, FontPaths paths)
    : _renderer(renderer), _paths(std::move(paths)) {
    if (TTF_Init() != 0) {
        Log::Error("text: SDL_ttf did not start (", TTF_GetError(), "); text will not be drawn");
        return;
    }
    // Set before the font checks, so the destructor pairs TTF_Init with TTF_Quit even when no font
    // is found.
    _ttfInitialised = true;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(_paths.regular, ec)) {
        Log::Error("text: font not found: ", _paths.regular,
                   " (install fonts-dejavu-core or point the game at a .ttf); text will not be "
                   "drawn");
        return;
    }
    // Opening one size proves the file is a readable font; it stays in the cache. A missing bold
    // file, by contrast, leaves _ok true and bold text uses the regular face.
    _ok = Font(32, FontWeight::Regular) != nullptr;
    if (!_ok) {
        Log::Error("text: font did not load: ", _paths.regular, " (", TTF_GetError(),
                   "); text will not be drawn");
        return;
    }
    _boldOk = std::filesystem::is_regular_file(_paths.bold, ec);
    if (!_boldOk) Log::Warning("text: bold font not found: ", _paths.bold, "; using regular");
}

SdlText::~SdlText() {
    for (auto& [key, entry] : _entries) Release(entry);
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (OpenFont& f : _fonts) TTF_CloseFont(f.font);
    if (_ttfInitialised) TTF_Quit();
}

int SdlText::RenderSize(float size) {
    // Animated sizes would make a texture every frame; above small sizes, steps of 2 pixels
    // scaled to the exact size look the same.
    if (size < 24.0f) return std::max(1, static_cast<int>(std::lround(size)));
    return static_cast<int>(std::lround(size * 0.5f)) * 2;
}

// The list runs from the most to the least recently used font. The pointer stays owned by the list
// and holds until a later call pushes that font out, so callers use it at once.
TTF_Font* SdlText::Font(int size, FontWeight weight) const {
    // Without a bold file both weights get the same key and share one open font.
    const int w = (weight == FontWeight::Bold && _boldOk) ? 1 : 0;
    const FontKey key{size, w};
    for (auto it = _fonts.begin(); it != _fonts.end(); ++it) {
        if (it->key == key) {
            if (it != _fonts.begin()) _fonts.splice(_fonts.begin(), _fonts, it);
            return _fonts.front().font;
        }
    }
    TTF_Font* font = TTF_OpenFont(w ? _paths.bold.c_str() : _paths.regular.c_str(), size);
    if (!font) return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    _fonts.push_front({key, font});
    if (_fonts.size() > kMaxFonts) {
        TTF_CloseFont(_fonts.back().font);
        _fonts.pop_back();
    }
    return font;
}

// Empty text has no width but keeps the font's line height.
glm::vec2 SdlText::Measure(std::string_view text, float size, FontWeight weight) const {
    if (!_ok || size <= 0.0f) return ApproxTextMeasurer{}.MeasureText(text, size, weight);
    const int rs = RenderSize(size);
    TTF_Font* font = Font(rs, weight);
    if (!font) return ApproxTextMeasurer{}.MeasureText(text, size, weight);
    int w = 0, h = TTF_FontHeight(font);
    if (!text.empty()) {
        const KeyView view{text, rs, static_cast<int>(weight), 0};
        if (const auto it = _measured.find(view); it != _measured.end()) {
            w = it->second.x;
            h = it->second.y;
        } else {
            // SDL_ttf needs a terminated string and a view may not be one; the buffer is reused
            // between calls.
            _measureBuffer.assign(text);
            TTF_SizeUTF8(font, _measureBuffer.c_str(), &w, &h);
            constexpr size_t kMaxMeasured = 8192;
            // Entries are plain numbers, cheap to measure again, so a full cache is simply
            // emptied.
            if (_measured.size() >= kMaxMeasured) _measured.clear();
            _measured.emplace(Key{std::string(text), rs, static_cast<int>(weight), 0},
                              glm::ivec2(w, h));
        }
    }
    // Size 31 is measured at 32, so a width of 64 comes back as 62.
    const float scale = size / static_cast<float>(rs);
    return {static_cast<float>(w) * scale, static_cast<float>(h) * scale};
}

// Returns the textures for this text, rendering them on a miss. The entry stays in the cache's
// hands and EndFrame may release it, so Draw uses it straight away.
SdlText::Entry* SdlText::Get(std::string_view text, int size, FontWeight weight, int outline) {
    const KeyView view{text, size, static_cast<int>(weight), outline};
    auto it = _entries.find(view);
    if (it != _entries.end()) {
        it->second.lastUsed = _frame;
        return &it->second;
    }
    TTF_Font* font = Font(size, weight);
    if (!font) return nullptr;
    const std::string s(text);
    Entry e;
    e.lastUsed = _frame;
    auto make = [&](SDL_Texture*& tex, glm::ivec2& texSize) {
        // Rendered in white so that colour modulation can give any colour; one entry serves runs
        // of every colour.
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) return;
        tex = SDL_CreateTextureFromSurface(_renderer, surface);
        texSize = {surface->w, surface->h};
        SDL_FreeSurface(surface);
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    };
    make(e.fill, e.fillSize);
    if (outline > 0) {
        // The outline is a setting of the shared font, so it must go back to 0 or later measuring
        // and rendering with that font would come out larger.
        TTF_SetFontOutline(font, outline);
        make(e.outline, e.outlineSize);
        TTF_SetFontOutline(font, 0);
    }
    if (!e.fill) return nullptr;
    auto [inserted, ok] = _entries.emplace(Key{s, size, static_cast<int>(weight), outline}, e);
    return &inserted->second;
}

void SdlText::Draw(const TextRun& run, std::string_view text, int outputHeight) {
    if (!_ok || text.empty() || run.size <= 0.5f) return;
    const int rs = RenderSize(run.size);
    const float scale = run.size / static_cast<float>(rs);
    // Given in wanted pixels but rendered before scaling, hence the division. A visible outline is
    // at least 1 pixel thick in the texture.
    const int outline = run.outline > 0.0f && run.outlineColor.a > 0
                            ? std::max(1, static_cast<int>(std::lround(run.outline / scale)))
                            : 0;
    Entry* e = Get(text, rs, run.weight, outline);
    if (!e) return;
    const float left = run.position.x;
    const float top = static_cast<float>(outputHeight) - run.position.y;
    auto blit = [&](SDL_Texture* tex, glm::ivec2 size, float x, float y, Rgba8 c) {
        if (!tex || c.a == 0) return;
        // Set on every blit, because the same texture may serve as shadow and as fill in different
        // colours.
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        const SDL_FRect dst{x, y, static_cast<float>(size.x) * scale,
                            static_cast<float>(size.y) * scale};
        SDL_RenderCopyF(_renderer, tex, nullptr, &dst);
    };
    // The outline texture is larger by its thickness on each side, so it starts that much further
    // left and up to sit centred behind the fill.
    const float o = static_cast<float>(outline) * scale;
    if (run.shadowColor.a > 0) {
        const float sx = run.shadowOffset.x, sy = -run.shadowOffset.y;
        // Outlined text casts the shadow of its outlined shape. The offset is y-up like the
        // position, so its y is negated.
        if (e->outline) {
            blit(e->outline, e->outlineSize, left - o + sx, top - o + sy, run.shadowColor);
        } else {
            blit(e->fill, e->fillSize, left + sx, top + sy, run.shadowColor);
        }
    }
    if (e->outline) blit(e->outline, e->outlineSize, left - o, top - o, run.outlineColor);
    blit(e->fill, e->fillSize, left, top, run.color);
}

void SdlText::EndFrame() {
    ++_frame;
    if (_entries.size() <= kMaxEntries) return;
    // Forget the stale ones; if everything is fresh, the oldest half.
    uint64_t cutoff = _frame > kKeepFrames ? _frame - kKeepFrames : 0;
    size_t stale = 0;
    for (const auto& [key, entry] : _entries) stale += entry.lastUsed < cutoff ? 1 : 0;
    if (stale == 0) {
        std::vector<uint64_t> ages;
        ages.reserve(_entries.size());
        for (const auto& [key, entry] : _entries) ages.push_back(entry.lastUsed);
        std::nth_element(ages.begin(), ages.begin() + static_cast<std::ptrdiff_t>(ages.size() / 2),
                         ages.end());
        // The median stamp becomes the cutoff and entries equal to it stay: with stamps 5, 5, 9, 9
        // it is 9 and the two fives go.
        cutoff = ages[ages.size() / 2];
    }
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.lastUsed < cutoff) {
            Release(it->second);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlText::Release(Entry& e) {
    if (e.fill) SDL_DestroyTexture(e.fill);
    if (e.outline) SDL_DestroyTexture(e.outline);
    e.fill = e.outline = nullptr;
}

}  // namespace engine
