#pragma once
// BroadPhase: the live colliders' proxies of one pass in a dense grid over the box around them
// all, filled by counting sort, and the walks over it: the pairs whose boxes meet, the proxies a
// box meets and the cells a ray crosses. Proxies added after the grid was built (and proxies too
// big for it) are kept apart and tested against everything.
//
// The grid is kept from one Build to the next while the colliders still fit it: a proxy whose
// box and crowd flag are bit for bit those of its proxy at the last Build keeps its listings
// (renumbered), and only the others are filed again, merged into each cell's run. The pairs and
// query answers do not depend on which grid holds them. Internal to engine/physics.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/proxy.h"

namespace engine::physics {

class BroadPhase {
public:
    BroadPhase();
    // Forgets every proxy; the next ones are numbered from 0. The grid stays for the next Build.
    void Clear();
    // A new proxy at the end, its parts to be filled by the caller. `previous` is the index its
    // collider had at the last Build (kNone if none): an unchanged box keeps its listings.
    uint32_t Append(uint32_t previous = kNone);
    // A proxy made after Build: queries see it, pair walks do not.
    void MarkExtra(uint32_t index);
    // Its collider left: nothing sees the proxy any more.
    void Hide(uint32_t index);
    bool Holds(int index, const Collider* collider) const {
        return index >= 0 && static_cast<size_t>(index) < _proxies.size() &&
               _proxies[static_cast<size_t>(index)].collider == collider;
    }
    // Files every proxy in the grid. A cell size of 0 picks one from the proxies' sizes.
    void Build(float cellSize);

    size_t size() const { return _proxies.size(); }
    size_t extraCount() const { return _extras.size(); }
    // Of the last Build: how many proxies were filed again rather than kept in the grid (all of
    // them when the grid was made anew).
    size_t refiledCount() const { return _refiled; }
    bool empty() const { return _proxies.empty(); }
    Proxy& proxy(uint32_t i) { return _proxies[i]; }
    const Proxy& proxy(uint32_t i) const { return _proxies[i]; }
    Hot& hot(uint32_t i) { return _hot[i]; }
    const Hot& hot(uint32_t i) const { return _hot[i]; }
    const Hot* hotData() const { return _hot.data(); }
    // A proxy's layer, layer-valid and trigger bits as in Hot::info (its low seven bits), and
    // kQueryDead once its collider left, in one byte a proxy: what a query tests every candidate
    // on, in a small array instead of in the proxies' records.
    static constexpr uint8_t kQueryDead = 0x80;
    uint8_t queryFlags(uint32_t i) const { return _queryFlags[i]; }

    // Every pair of proxies of the last Build whose boxes meet, once each, except pairs of two
    // crowd members (CrowdPairs finds those).
    template <typename OnPair>
    void ForEachPair(OnPair&& onPair) const;
    // Every live proxy whose box meets lo..hi, once each.
    template <typename Visit>
    void ForEachCandidate(const glm::vec3& lo, const glm::vec3& hi, Visit&& visit);
    // Every live proxy in the cells a ray crosses, nearest cell first, each once: `test(i)` for
    // each and, before leaving a cell at distance d, `done(d)` to stop early.
    template <typename Test, typename Done>
    void WalkRay(const glm::vec3& origin, const glm::vec3& unit, float maxDistance, Test&& test,
                 Done&& done);

private:
    // A proxy's box listed in one grid cell, so that a walk over a cell reads one run of memory.
    struct Entry {
        glm::vec3 lo;
        uint32_t proxy;
        glm::vec3 hi;
        uint32_t cellLo;
    };
    static constexpr uint32_t kCellCrowd = 1u << 30;  // in Entry::cellLo, above the cell numbers
    static constexpr uint32_t kCellMany = 1u << 31;   // in Entry::cellLo: listed in several cells
    static uint32_t CellX(uint32_t packed) { return packed & 1023u; }
    static uint32_t CellY(uint32_t packed) { return packed >> 10 & 1023u; }
    static uint32_t CellZ(uint32_t packed) { return packed >> 20 & 1023u; }
    uint32_t CellOf(float v, int axis) const {
        const float c = (v - _allMin[axis]) * _invCellSize;
        // Also catches NaN: a strange coordinate lands in the first cell.
        if (!(c >= 0.0f)) return 0;
        // At or above 0, and below the top cell, truncation is the floor, without a call.
        const int32_t top = _dims[axis] - 1;
        return c < static_cast<float>(top) ? static_cast<uint32_t>(c) : static_cast<uint32_t>(top);
    }
    uint32_t NextStamp();
    void PickCellSize(float cellSize);
    bool KeepGrid(float cellSize);
    void FillCells();
    bool RefillCells();
    void IndexPlain(size_t crowdCount);
    static bool StartsLeftOf(const Entry& a, const Entry& b) {
        return !std::isnan(a.lo.x) && (std::isnan(b.lo.x) || a.lo.x < b.lo.x);
    }

    std::vector<Proxy> _proxies;  // _proxies and _hot run in parallel
    std::vector<Hot> _hot;
    std::vector<uint32_t> _cellStart;  // per cell, into _entries; one more at the end
    std::vector<Entry> _entries;       // cell by cell, each cell by its boxes' low x
    // Per entry, and one more at the end: the first entry at or after it in its cell that is not
    // a crowd member's, or the cell's end. Kept only for a big crowd (kIndexedCrowd members or
    // more): a few hundred members cost less stepped over in the pair walk than indexed.
    static constexpr size_t kIndexedCrowd = 1024;
    std::vector<uint32_t> _nextPlain;
    std::vector<uint32_t> _large;      // too big for the grid, tested against everything
    std::vector<uint32_t> _extras;     // added since the grid was built, tested against everything
    std::vector<uint32_t> _stamp;      // per proxy, so that a ray visits each once
    std::vector<uint8_t> _queryFlags;  // per proxy, see queryFlags
    // The last Build, for the next one to keep what did not change (see RefillCells).
    std::vector<uint32_t> _previous;  // per proxy, as given to Append
    std::vector<Hot> _keptHot;        // the proxies of the last Build
    size_t _built = 0;                // proxies the last Build filed
    bool _haveGrid = false;
    float _builtCellSizeArg = 0.0f;
    std::vector<uint32_t> _newOf;  // per kept proxy, its index now, kNone when refiled
    std::vector<uint32_t> _moved;
    struct Filed {
        uint32_t cell;
        Entry entry;
    };
    std::vector<Filed> _filed;
    std::vector<Entry> _merged;
    size_t _refiled = 0;
    uint32_t _stampValue = 0;
    float _cellSize = 1.0f;
    float _invCellSize = 1.0f;
    int32_t _dims[3] = {1, 1, 1};
    glm::vec3 _allMin{0.0f};
    glm::vec3 _allMax{0.0f};
};

template <typename OnPair>
void BroadPhase::ForEachPair(OnPair&& onPair) const {
    if (_proxies.empty()) return;
    const auto nx = static_cast<uint32_t>(_dims[0]);
    const auto ny = static_cast<uint32_t>(_dims[1]);
    const auto nz = static_cast<uint32_t>(_dims[2]);
    const Entry* entries = _entries.data();
    const uint32_t* plain = _nextPlain.empty() ? nullptr : _nextPlain.data();
    uint32_t cell = 0;
    for (uint32_t z = 0; z < nz; ++z) {
        for (uint32_t y = 0; y < ny; ++y) {
            for (uint32_t x = 0; x < nx; ++x, ++cell) {
                const uint32_t start = _cellStart[cell];
                const uint32_t end = _cellStart[cell + 1];
                if (end - start < 2) continue;
                for (uint32_t e = start; e + 1 < end; ++e) {
                    const Entry& a = entries[e];
                    const bool ax = CellX(a.cellLo) == x, ay = CellY(a.cellLo) == y,
                               az = CellZ(a.cellLo) == z;
                    // The cell runs by low x: every later box starts at or right of a's start,
                    // and from the first that starts past a's end none meets it.
                    const uint32_t crowd = a.cellLo & kCellCrowd;
                    auto pairUp = [&](uint32_t f, auto&& next) {
                        for (; f < end && entries[f].lo.x <= a.hi.x; f = next(f + 1)) {
                            const Entry& b = entries[f];
                            if ((b.cellLo & crowd) != 0) continue;
                            // A pair that shares several cells is tested in the one holding the
                            // low corner of their common box only: there one of the two starts
                            // on every axis.
                            if (!(ax || CellX(b.cellLo) == x) || !(ay || CellY(b.cellLo) == y) ||
                                !(az || CellZ(b.cellLo) == z)) {
                                continue;
                            }
                            if (BoxesMeet(a.lo, a.hi, b.lo, b.hi)) onPair(a.proxy, b.proxy);
                        }
                    };
                    // A crowd member pairs here only with what is not one: in a big crowd it
                    // skips the crowd that follows it.
                    if (crowd != 0 && plain) {
                        pairUp(plain[e + 1], [plain](uint32_t f) { return plain[f]; });
                    } else {
                        pairUp(e + 1, [](uint32_t f) { return f; });
                    }
                }
            }
        }
    }
    const Hot* hot = _hot.data();
    for (size_t li = 0; li < _large.size(); ++li) {
        const uint32_t l = _large[li];
        for (uint32_t i = 0; i < _proxies.size(); ++i) {
            // Two large proxies meet once: from the earlier one in the large list.
            if (i == l || ((hot[i].info & kInfoLarge) != 0 && i < l)) continue;
            if ((hot[i].info & hot[l].info & kInfoCrowd) != 0) continue;
            if (BoxesMeet(hot[l].lo, hot[l].hi, hot[i].lo, hot[i].hi)) onPair(l, i);
        }
    }
}

template <typename Visit>
void BroadPhase::ForEachCandidate(const glm::vec3& lo, const glm::vec3& hi, Visit&& visit) {
    if (_proxies.empty()) return;
    const Hot* hot = _hot.data();
    auto meets = [&](const Hot& h) {
        return (h.info & kInfoDead) == 0 && BoxesMeet(lo, hi, h.lo, h.hi);
    };
    // Proxies added since the grid was built may stand outside the box around the others.
    for (uint32_t x : _extras) {
        if (meets(hot[x])) visit(x);
    }
    uint32_t clo[3], chi[3];
    uint64_t cells = 1;
    for (int a = 0; a < 3; ++a) {
        if (hi[a] < _allMin[a] || lo[a] > _allMax[a]) return;
        clo[a] = CellOf(lo[a], a);
        chi[a] = CellOf(hi[a], a);
        cells *= uint64_t{chi[a] - clo[a] + 1};
    }
    if (cells > _proxies.size()) {
        for (uint32_t i = 0; i < _proxies.size(); ++i) {
            if ((hot[i].info & kInfoExtra) == 0 && meets(hot[i])) visit(i);
        }
        return;
    }
    const auto nx = static_cast<uint32_t>(_dims[0]);
    const auto nxy = nx * static_cast<uint32_t>(_dims[1]);
    // The cells of one row are one run of entries. A box in one cell is listed once; one in
    // several is visited at its first listing (the low corner of what it and the query share,
    // as the scan goes) and stamped, so its other listings are passed over.
    const uint32_t stamp = NextStamp();
    for (uint32_t z = clo[2]; z <= chi[2]; ++z)
        for (uint32_t y = clo[1]; y <= chi[1]; ++y) {
            const uint32_t row = z * nxy + y * nx;
            const uint32_t end = _cellStart[row + chi[0] + 1];
            for (uint32_t e = _cellStart[row + clo[0]]; e < end; ++e) {
                const Entry& h = _entries[e];
                if (!BoxesMeet(lo, hi, h.lo, h.hi)) continue;
                if ((h.cellLo & kCellMany) != 0) {
                    if (_stamp[h.proxy] == stamp) continue;
                    _stamp[h.proxy] = stamp;
                }
                if ((_queryFlags[h.proxy] & kQueryDead) == 0) visit(h.proxy);
            }
        }
    for (uint32_t l : _large) {
        if (meets(hot[l])) visit(l);
    }
}

template <typename Test, typename Done>
void BroadPhase::WalkRay(const glm::vec3& o, const glm::vec3& u, float maxDistance, Test&& test,
                         Done&& done) {
    if (_proxies.empty()) return;
    const uint32_t stamp = NextStamp();
    auto visit = [&](uint32_t i) {
        _stamp[i] = stamp;
        if ((_queryFlags[i] & kQueryDead) == 0) test(i);
    };
    for (uint32_t l : _large) visit(l);
    for (uint32_t x : _extras) visit(x);
    // Clip to the box around the grid: an unlimited ray ends where the colliders end.
    float t0 = 0.0f;
    float t1 = maxDistance;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(u[a]) < 1e-12f) {
            if (o[a] < _allMin[a] || o[a] > _allMax[a]) return;
            continue;
        }
        float lo = (_allMin[a] - o[a]) / u[a];
        float hi = (_allMax[a] - o[a]) / u[a];
        if (lo > hi) std::swap(lo, hi);
        t0 = std::max(t0, lo);
        t1 = std::min(t1, hi);
        if (t0 > t1) return;
    }
    const glm::vec3 start = o + u * t0 - _allMin;  // from the grid's corner
    int32_t cell[3];
    int32_t step[3];
    float tMax[3];
    float tDelta[3];
    int64_t budget = 1;
    for (int a = 0; a < 3; ++a) {
        cell[a] = static_cast<int32_t>(CellOf(start[a] + _allMin[a], a));
        const auto endCell = static_cast<int32_t>(CellOf((o + u * t1)[a], a));
        budget += std::abs(static_cast<int64_t>(endCell) - cell[a]);
        if (u[a] > 0.0f) {
            step[a] = 1;
            tMax[a] = t0 + ((static_cast<float>(cell[a]) + 1.0f) * _cellSize - start[a]) / u[a];
            tDelta[a] = _cellSize / u[a];
        } else if (u[a] < 0.0f) {
            step[a] = -1;
            tMax[a] = t0 + (static_cast<float>(cell[a]) * _cellSize - start[a]) / u[a];
            tDelta[a] = -_cellSize / u[a];
        } else {
            step[a] = 0;
            tMax[a] = tDelta[a] = std::numeric_limits<float>::infinity();
        }
    }
    if (budget > static_cast<int64_t>(_proxies.size()) * 4 + 64) {
        // A long walk through mostly empty cells costs more than testing everything.
        for (uint32_t i = 0; i < _proxies.size(); ++i) {
            if (_stamp[i] != stamp) visit(i);
        }
        return;
    }
    const int32_t nx = _dims[0];
    const int32_t nxy = nx * _dims[1];
    for (int64_t guard = 0; guard <= budget + 3; ++guard) {
        const auto c = static_cast<uint32_t>(cell[2] * nxy + cell[1] * nx + cell[0]);
        for (uint32_t e = _cellStart[c]; e < _cellStart[c + 1]; ++e) {
            const uint32_t i = _entries[e].proxy;
            if (_stamp[i] != stamp) visit(i);
        }
        const int a = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
        const float leave = tMax[a];
        // Nothing in a later cell can be nearer than a hit before this cell's far side.
        if (done(leave)) break;
        if (leave > t1) break;
        cell[a] += step[a];
        if (cell[a] < 0 || cell[a] >= _dims[a]) break;  // out of the box around everything
        tMax[a] += tDelta[a];
    }
}

}  // namespace engine::physics
