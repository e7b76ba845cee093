#include "engine/draw/picture_cache.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
std::atomic<uint64_t> gNextPageId{1};
}  // namespace

PicturePage::PicturePage(int width, int height)
    : _width(std::max(1, width)),
      _height(std::max(1, height)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height), 0u),
      _id(gNextPageId.fetch_add(1)) {}

bool PicturePage::Allocate(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0 || w > _width || h > _height) return false;
    if (_shelfX + w > _width) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + h > _height) return false;
    x = _shelfX;
    y = _shelfY;
    _shelfX += w;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

void PicturePage::Clear() {
    std::fill(_pixels.begin(), _pixels.end(), 0u);
    _shelfX = _shelfY = _shelfHeight = 0;
    Touch();
}

PictureCache::PictureCache(int pageSize) : _pageSize(std::max(64, pageSize)) {
    _pictures.reserve(1024);
    _batches.reserve(16);
}

void PictureCache::SetPageSize(int pageSize) {
    pageSize = std::max(64, pageSize);
    if (pageSize == _pageSize) return;
    _pageSize = pageSize;
    _pages.clear();
    _pictures.clear();
}

void PictureCache::Clear() {
    _pictures.clear();
    if (_pages.size() > 1) _pages.resize(1);
    if (!_pages.empty()) _pages.front()->Clear();
}

void PictureCache::BeginFrame() {
    if (_pages.size() > 1) Clear();
}

const Picture* PictureCache::Find(uint64_t key) const {
    const auto it = _pictures.find(key);
    return it == _pictures.end() ? nullptr : &it->second;
}

size_t PictureCache::bytes() const {
    size_t total = 0;
    for (const auto& page : _pages) total += page->bytes();
    return total;
}

bool PictureCache::Place(const Box& bounds) {
    if (!(bounds.width() >= 0.0f) || !(bounds.height() >= 0.0f)) return false;
    // A transparent texel all round, so a filtered sample fades out at the edge of the cell.
    const float left = std::floor(bounds.min().x), right = std::ceil(bounds.max().x);
    const float bottom = std::floor(bounds.min().y), top = std::ceil(bounds.max().y);
    const float wf = right - left + 2.0f, hf = top - bottom + 2.0f;
    if (!(wf <= static_cast<float>(_pageSize)) || !(hf <= static_cast<float>(_pageSize)))
        return false;
    const int w = static_cast<int>(wf), h = static_cast<int>(hf);
    int x = 0, y = 0;
    if (_pages.empty() || !_pages.back()->Allocate(w, h, x, y)) {
        _pages.push_back(std::make_unique<PicturePage>(_pageSize, _pageSize));
        if (!_pages.back()->Allocate(w, h, x, y)) return false;
    }
    PicturePage& page = *_pages.back();
    _placed = Picture{&page, x, y, w, h, glm::vec2(1.0f - left, 1.0f - bottom)};
    _placedOrigin = glm::vec2(static_cast<float>(x), static_cast<float>(page.height() - y - h)) +
                    _placed.origin;
    return true;
}

const Picture* PictureCache::Store(uint64_t key) {
    auto& page = const_cast<PicturePage&>(*_placed.page);
    _rasterizer.SetTarget(page.pixels(), page.width(), page.height(), page.width());
    // The rasterizer's blend onto transparent texels is premultiplied "over": the cell ends up
    // holding the look premultiplied, as if drawn onto the screen and cut out.
    _batches.clear();
    const RasterBatch cell{_placed.x, _placed.y, _placed.x + _placed.w, _placed.y + _placed.h};
    for (const DrawCommand& cmd : _scratch.Commands()) {
        if (cmd.kind != DrawCommandKind::Triangles) continue;
        RasterBatch batch = cell;
        batch.first = cmd.first;
        batch.count = cmd.count;
        _batches.push_back(batch);
    }
    _rasterizer.DrawBatches(_scratch.vertices(), _scratch.indices(), _batches);
    page.Touch();
    ++_painted;
    return &(_pictures[key] = _placed);
}

}  // namespace engine
