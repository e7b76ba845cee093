#pragma once
// Pictures: looks painted once into a page of pixels and then drawn as one textured quad each.
// A page holds premultiplied ARGB8888 texels, rows down; a Picture is a cell of a page with the
// point its painter drew around. The draw list carries pictures as quads; the rasterizer samples
// them and the GPU path draws them with the page as a texture.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class PicturePage {
public:
    PicturePage(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    uint32_t* pixels() { return _pixels.data(); }
    const uint32_t* pixels() const { return _pixels.data(); }
    size_t bytes() const { return _pixels.size() * sizeof(uint32_t); }
    // Unique for the life of the process, so a backend can keep one texture per page.
    uint64_t id() const { return _id; }
    // Changes whenever the texels do, so a texture copy knows when to upload again.
    uint64_t version() const { return _version; }
    // Texels of the cell changed.
    void Touch(int x, int y, int w, int h);
    // What changed since version sinceVersion(): a copy that holds sinceVersion() needs only
    // this rectangle (x, y, w, h; empty when nothing did).
    uint64_t sinceVersion() const { return _sinceVersion; }
    glm::ivec4 changed() const { return _changed; }
    // Starts a new window of changes (the cache does it once a frame).
    void StartChanges();

    // A free cell of w x h texels, packed in shelves; false when the page is full.
    bool Allocate(int w, int h, int& x, int& y);
    // Every texel transparent and every cell free again.
    void Clear();

private:
    int _width;
    int _height;
    std::vector<uint32_t> _pixels;
    uint64_t _id;
    uint64_t _version = 1;
    uint64_t _sinceVersion = 0;
    glm::ivec4 _changed{0, 0, 0, 0};
    int _shelfX = 0;
    int _shelfY = 0;
    int _shelfHeight = 0;
};

struct Picture {
    const PicturePage* page = nullptr;
    int x = 0, y = 0, w = 0, h = 0;  // the cell, texels, rows down from the page's top
    // The painter's (0,0) in texels from the cell's bottom-left corner, y up.
    glm::vec2 origin{0.0f};
};

// A picture placed on screen: the cell's bottom-left, bottom-right and top-left corners (y up,
// screen pixels) and the colour every texel is multiplied by (straight alpha).
struct DrawQuad {
    glm::vec2 bottomLeft{0.0f};
    glm::vec2 bottomRight{0.0f};
    glm::vec2 topLeft{0.0f};
    const PicturePage* page = nullptr;
    uint16_t x = 0, y = 0, w = 0, h = 0;
    uint8_t tint[4] = {255, 255, 255, 255};  // r, g, b, a
};

}  // namespace engine
