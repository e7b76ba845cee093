/*
 * Packs painted looks into cells of shared pixel pages and remembers by key where each one lies. A
 * lookup either hands back a cell on the current page or first moves one there from another page;
 * a miss leaves the caller to paint, which reserves a cell, records the painter's commands and
 * rasterizes them into it. Both paths take their cells from the same allocator, which turns the
 * pages when the current one is full. Each frame must begin by starting new change windows, so
 * that texture copies can tell which texels moved.
 */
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

// Cells fill a shelf left to right, and the shelf grows to its tallest cell. On a page 100 wide, a
// 60x20 cell lands at (0,0); a 50x30 one no longer fits beside it and opens a shelf at (0,20). A
// closed shelf's leftover width is not used again before Clear.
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
    Touch(0, 0, _width, _height);
}

void PicturePage::Touch(int x, int y, int w, int h) {
    ++_version;
    // An empty window takes the rectangle as it is; a union with {0,0,0,0} would stretch it to the
    // page's corner. Otherwise the two are joined: {0,0,10,10} and {20,5,4,4} give {0,0,24,10}.
    if (_changed.z <= 0 || _changed.w <= 0) {
        _changed = {x, y, w, h};
        return;
    }
    const int x0 = std::min(_changed.x, x), y0 = std::min(_changed.y, y);
    const int x1 = std::max(_changed.x + _changed.z, x + w);
    const int y1 = std::max(_changed.y + _changed.w, y + h);
    _changed = {x0, y0, x1 - x0, y1 - y0};
}

void PicturePage::StartChanges() {
    _sinceVersion = _version;
    _changed = {0, 0, 0, 0};
}

PictureCache::PictureCache(int width, int height)
    : _pageSize(std::max(64, width), std::max(64, height)) {
    _pictures.reserve(2048);
    _batches.reserve(16);
}

void PictureCache::SetPageSize(int width, int height) {
    const glm::ivec2 size(std::max(64, width), std::max(64, height));
    if (size == _pageSize) return;
    _pageSize = size;
    _pages.clear();
    _pictures.clear();
    _current = 0;
}

void PictureCache::Clear() {
    _pictures.clear();
    if (_pages.size() > 2) _pages.resize(2);
    for (auto& page : _pages) page->Clear();
    _current = 0;
    _overflowed = false;
}

void PictureCache::BeginFrame() {
    // Must come before the new windows start, since wiping touches whole pages and raises their
    // versions.
    if (_overflowed) Clear();
    _turnedThisFrame = false;
    for (auto& page : _pages) page->StartChanges();
}

size_t PictureCache::bytes() const {
    size_t total = 0;
    for (const auto& page : _pages) total += page->bytes();
    return total;
}

void PictureCache::Turn() {
    if (_pages.size() < 2) {
        _pages.push_back(std::make_unique<PicturePage>(_pageSize.x, _pageSize.y));
        _current = _pages.size() - 1;
        return;
    }
    if (_turnedThisFrame || _pages.size() > 2) {
        // This frame's quads may point into either page: neither can be wiped before it ends.
        _pages.push_back(std::make_unique<PicturePage>(_pageSize.x, _pageSize.y));
        _current = _pages.size() - 1;
        _overflowed = true;
        return;
    }
    // Exactly two pages exist here, so the index flips between 0 and 1.
    const size_t older = 1 - _current;
    const PicturePage* wiped = _pages[older].get();
    // Entries go before their texels do, or a key would lead to a blank cell.
    std::erase_if(_pictures, [wiped](const auto& entry) { return entry.second.page == wiped; });
    _pages[older]->Clear();
    _current = older;
    _turnedThisFrame = true;
}

bool PictureCache::Allocate(int w, int h, Picture& cell) {
    // Refused before any turn, so an oversized look does not cost the other page its pictures.
    if (w > _pageSize.x || h > _pageSize.y) return false;
    int x = 0, y = 0;
    if (_pages.empty() || !_pages[_current]->Allocate(w, h, x, y)) {
        Turn();
        if (!_pages[_current]->Allocate(w, h, x, y)) return false;
    }
    cell.page = _pages[_current].get();
    cell.x = x;
    cell.y = y;
    cell.w = w;
    cell.h = h;
    return true;
}

const Picture* PictureCache::Find(uint64_t key) {
    const auto it = _pictures.find(key);
    if (it == _pictures.end()) return nullptr;
    if (it->second.page == _pages[_current].get()) return &it->second;
    // On the older page: copied to the current one, so it outlives the older page's wipe.
    const Picture from = it->second;
    Picture to;
    if (!Allocate(from.w, from.h, to)) return nullptr;
    // Allocate may have turned the pages and wiped `from` with the older one.
    const auto again = _pictures.find(key);
    if (again == _pictures.end()) return nullptr;
    to.origin = from.origin;
    auto& page = const_cast<PicturePage&>(*to.page);
    const PicturePage& source = *from.page;
    for (int row = 0; row < from.h; ++row) {
        std::copy_n(source.pixels() + static_cast<size_t>(from.y + row) * source.width() + from.x,
                    from.w, page.pixels() + static_cast<size_t>(to.y + row) * page.width() + to.x);
    }
    page.Touch(to.x, to.y, to.w, to.h);
    ++_copied;
    // The key now names the new cell; the old one stays taken until its page is wiped.
    again->second = to;
    return &again->second;
}

bool PictureCache::Place(const Box& bounds) {
    // Written as negated comparisons so that NaN fails too; the size test below does the same
    // before the casts to int.
    if (!(bounds.width() >= 0.0f) || !(bounds.height() >= 0.0f)) return false;
    // A transparent texel all round, so a filtered sample fades out at the edge of the cell.
    const float left = std::floor(bounds.min().x), right = std::ceil(bounds.max().x);
    const float bottom = std::floor(bounds.min().y), top = std::ceil(bounds.max().y);
    const float wf = right - left + 2.0f, hf = top - bottom + 2.0f;
    if (!(wf <= static_cast<float>(_pageSize.x)) || !(hf <= static_cast<float>(_pageSize.y)))
        return false;
    if (!Allocate(static_cast<int>(wf), static_cast<int>(hf), _placed)) return false;
    // Bounds from x 2.3 to 10.7 give left 2, right 11 and a cell 11 wide; the origin is -1, so the
    // look covers 1.3 to 9.7 and both outer columns stay clear.
    _placed.origin = glm::vec2(1.0f - left, 1.0f - bottom);
    const PicturePage& page = *_placed.page;
    // Cells count rows from the top but the painter works y up, so the cell's bottom edge is
    // measured from the page's bottom.
    _placedOrigin = glm::vec2(static_cast<float>(_placed.x),
                              static_cast<float>(page.height() - _placed.y - _placed.h)) +
                    _placed.origin;
    return true;
}

// Relies on the cell Place has just reserved in _placed.
const Picture* PictureCache::Store(uint64_t key) {
    auto& page = const_cast<PicturePage&>(*_placed.page);
    _rasterizer.SetTarget(page.pixels(), page.width(), page.height(), page.width());
    // The rasterizer's blend onto transparent texels is premultiplied "over": the cell ends up
    // holding the look premultiplied, as if drawn onto the screen and cut out.
    _batches.clear();
    // Each batch is clipped to the cell, so a painter that strays outside its bounds cannot mark
    // neighbouring pictures.
    const RasterBatch cell{_placed.x, _placed.y, _placed.x + _placed.w, _placed.y + _placed.h};
    for (const DrawCommand& cmd : _scratch.Commands()) {
        if (cmd.kind != DrawCommandKind::Triangles) continue;
        RasterBatch batch = cell;
        batch.first = cmd.first;
        batch.count = cmd.count;
        _batches.push_back(batch);
    }
    _rasterizer.DrawBatches(_scratch.vertices(), _scratch.indices(), _batches);
    page.Touch(_placed.x, _placed.y, _placed.w, _placed.h);
    ++_painted;
    return &(_pictures[key] = _placed);
}

}  // namespace engine
