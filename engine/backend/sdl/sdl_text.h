#pragma once
// Text for the SDL renderer: DejaVu Sans through SDL2_ttf, one texture per distinct
// (string, size, weight, outline), coloured at draw time and evicted when unused for a while.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/draw/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
// SDL_ttf's own tag, declared here so that SDL stays out of this header.
using TTF_Font = struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier)

namespace engine {

// Where the fonts are. The defaults are where Debian's fonts-dejavu-core puts them.
struct FontPaths {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

class SdlText {
public:
    SdlText(SDL_Renderer* renderer, FontPaths paths);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // False when the regular font did not load (said once in the log); text is then skipped.
    bool ok() const { return _ok; }
    glm::vec2 Measure(std::string_view text, float size, FontWeight weight) const;
    // `outputHeight` turns the run's y-up position into the renderer's rows.
    void Draw(const TextRun& run, std::string_view text, int outputHeight);
    // Once per frame: forgets textures not used for a while when the cache is large.
    void EndFrame();
    size_t cachedCount() const { return _entries.size(); }

private:
    struct Key {
        std::string text;
        int size;
        int weight;
        int outline;
    };
    struct KeyView {
        std::string_view text;
        int size;
        int weight;
        int outline;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const;
        size_t operator()(const Key& k) const {
            return (*this)(KeyView{k.text, k.size, k.weight, k.outline});
        }
    };
    struct KeyEq {
        using is_transparent = void;
        static KeyView V(const Key& k) { return {k.text, k.size, k.weight, k.outline}; }
        static KeyView V(const KeyView& k) { return k; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            const KeyView x = V(a), y = V(b);
            return x.text == y.text && x.size == y.size && x.weight == y.weight &&
                   x.outline == y.outline;
        }
    };
    struct Entry {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        glm::ivec2 fillSize{0};
        glm::ivec2 outlineSize{0};
        uint64_t lastUsed = 0;
    };
    struct FontKey {
        int size;
        int weight;
        bool operator==(const FontKey&) const = default;
    };

    static int RenderSize(float size);
    TTF_Font* Font(int size, FontWeight weight) const;
    Entry* Get(std::string_view text, int size, FontWeight weight, int outline);
    void Release(Entry& e);

    SDL_Renderer* _renderer;
    FontPaths _paths;
    bool _ok = false;
    bool _boldOk = false;
    bool _ttfInitialised = false;
    uint64_t _frame = 0;
    std::unordered_map<Key, Entry, KeyHash, KeyEq> _entries;
    struct OpenFont {
        FontKey key;
        TTF_Font* font;
    };
    mutable std::list<OpenFont> _fonts;  // most recently used first
    mutable std::string _measureBuffer;  // TTF wants a terminated string; reused, no allocation
    // Sizes measured before: the font engine allocates for every measure, and the same prices
    // and labels are measured every frame.
    mutable std::unordered_map<Key, glm::ivec2, KeyHash, KeyEq> _measured;
};

}  // namespace engine
