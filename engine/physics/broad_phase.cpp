#include "engine/physics/broad_phase.h"

#include <bit>

namespace engine::physics {

namespace {

// Equal bit for bit: a NaN equals itself and 0 differs from -0, unlike ==.
bool SameBits(const glm::vec3& a, const glm::vec3& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

constexpr int kLargeCellLimit = 64;
constexpr int32_t kMaxAxisCells = 1024;  // cell coordinates pack into 10 bits

uint32_t PackCell(uint32_t x, uint32_t y, uint32_t z) { return x | y << 10 | z << 20; }
}  // namespace

void BroadPhase::Clear() {
    // The boxes the last Build filed stay, for the next Build to tell what changed. A second
    // Clear before a Build has nothing to keep.
    if (_haveGrid && _hot.size() >= _built) {
        _keptHot.swap(_hot);
    } else {
        _haveGrid = false;
    }
    _proxies.clear();
    _hot.clear();
    _previous.clear();
    _large.clear();
    _extras.clear();
}

BroadPhase::BroadPhase() {
    _proxies.reserve(1024);
    _hot.reserve(1024);
    _stamp.reserve(1024);
}

uint32_t BroadPhase::Append(uint32_t previous) {
    _proxies.emplace_back();
    _hot.emplace_back();
    _previous.push_back(previous);
    return static_cast<uint32_t>(_proxies.size() - 1);
}

void BroadPhase::MarkExtra(uint32_t index) {
    _hot[index].info |= kInfoExtra;
    _extras.push_back(index);
    _stamp.push_back(0);
    _queryFlags.resize(_proxies.size(), kQueryDead);
    _queryFlags[index] = static_cast<uint8_t>(_hot[index].info & 0x7fu);
}

void BroadPhase::Hide(uint32_t index) {
    _hot[index].info |= kInfoDead;
    _proxies[index].collider = nullptr;
    if (index < _queryFlags.size()) _queryFlags[index] |= kQueryDead;
}

uint32_t BroadPhase::NextStamp() {
    if (++_stampValue == 0) {
        std::fill(_stamp.begin(), _stamp.end(), 0u);
        _stampValue = 1;
    }
    return _stampValue;
}

void BroadPhase::Build(float cellSize) {
    const size_t n = _proxies.size();
    Reserve(_stamp, n);
    _stamp.assign(n, 0);
    _stampValue = 0;
    Reserve(_queryFlags, n);
    _queryFlags.resize(n);
    for (size_t i = 0; i < n; ++i) {
        _queryFlags[i] = static_cast<uint8_t>((_hot[i].info & 0x7fu) |
                                              ((_hot[i].info & kInfoDead) != 0 ? kQueryDead : 0u));
    }
    if (n == 0) {
        _dims[0] = _dims[1] = _dims[2] = 1;
        _cellStart.assign(2, 0);
        _entries.clear();
        _haveGrid = false;
        _built = _refiled = 0;
        return;
    }
    if (!KeepGrid(cellSize) || !RefillCells()) {
        FillCells();
        _refiled = n;
    }
    _haveGrid = true;
    _built = n;
    _builtCellSizeArg = cellSize;
    // What was kept is spent: a Build again without a Clear between files everything.
    _keptHot.clear();
}

bool BroadPhase::KeepGrid(float cellSize) {
    const float keptSize = _cellSize;
    const glm::vec3 keptMin = _allMin;
    const glm::vec3 keptMax = _allMax;
    const int32_t keptDims[3] = {_dims[0], _dims[1], _dims[2]};
    PickCellSize(cellSize);
    if (!_haveGrid || cellSize != _builtCellSizeArg || _keptHot.size() < _built) return false;
    // Any grid finds the same pairs; the kept one must only hold every box and have cells about
    // as wide as a new one would, or the walks would slow down.
    for (int a = 0; a < 3; ++a) {
        if (!(_allMin[a] >= keptMin[a] && _allMax[a] <= keptMax[a])) return false;
    }
    if (!(_cellSize >= keptSize * 0.5f && _cellSize <= keptSize * 2.0f)) return false;
    const double cells = static_cast<double>(keptDims[0]) * keptDims[1] * keptDims[2];
    if (cells > std::max(4096.0, 16.0 * static_cast<double>(_proxies.size()))) return false;
    _cellSize = keptSize;
    _invCellSize = 1.0f / keptSize;
    _allMin = keptMin;
    _allMax = keptMax;
    for (int a = 0; a < 3; ++a) _dims[a] = keptDims[a];
    return true;
}

void BroadPhase::PickCellSize(float cellSize) {
    const size_t n = _proxies.size();
    _allMin = _hot[0].lo;
    _allMax = _hot[0].hi;
    for (const Hot& h : _hot) {
        _allMin = glm::min(_allMin, h.lo);
        _allMax = glm::max(_allMax, h.hi);
    }
    const glm::vec3 spread = _allMax - _allMin;
    float extentSum = 0.0f;
    for (const Hot& h : _hot) {
        const glm::vec3 e = h.hi - h.lo;
        extentSum += std::max({e.x, e.y, e.z});
    }
    if (cellSize > 0.0f) {
        _cellSize = cellSize;
    } else {
        // About twice a typical collider, so that most sit in one to four cells, but in a
        // sparse field never smaller than a cell for about two colliders: empty cells cost the
        // build and the pair walk more than a few more box tests in a full cell cost a query.
        const float typical = extentSum / static_cast<float>(n);
        float volume = 1.0f;
        int dims = 0;
        for (int a = 0; a < 3; ++a) {
            if (spread[a] > 2.0f * typical) {
                volume *= spread[a];
                ++dims;
            }
        }
        const float sparse = dims > 0 ? std::pow(volume / (0.5f * static_cast<float>(n)),
                                                 1.0f / static_cast<float>(dims))
                                      : 0.0f;
        _cellSize = std::max({2.0f * typical, sparse, 1e-3f});
    }
    // Cells per axis from the grid's corner at the low corner of everything: a flat battle at
    // z = 0 then fits one layer of cells instead of straddling two.
    const double cellCap = std::max(4096.0, 16.0 * static_cast<double>(n));
    for (int attempt = 0;; ++attempt) {
        _invCellSize = 1.0f / _cellSize;
        double cells = 1.0;
        bool fits = true;
        for (int a = 0; a < 3; ++a) {
            const double d = std::floor(static_cast<double>(spread[a]) * _invCellSize) + 1.0;
            fits = fits && std::isfinite(d) && d <= kMaxAxisCells;
            _dims[a] = fits ? static_cast<int32_t>(d) : 1;
            cells *= d;
        }
        if ((fits && cells <= cellCap) || attempt > 200) break;
        _cellSize *= 1.5f;
    }
    for (int a = 0; a < 3; ++a) _dims[a] = std::clamp(_dims[a], 1, kMaxAxisCells);
    // An axis the colliders hardly spread along (the depth of a flat battle) gets one layer of
    // cells: the few pairs that it would tell apart are told apart by their boxes.
    for (int a = 0; a < 3; ++a) {
        if (_dims[a] > 1 && _dims[a] <= 4 && _dims[(a + 1) % 3] * _dims[(a + 2) % 3] >= 16)
            _dims[a] = 1;
    }
}

void BroadPhase::FillCells() {
    const size_t n = _proxies.size();
    const size_t cellCount = static_cast<size_t>(_dims[0]) * static_cast<size_t>(_dims[1]) *
                             static_cast<size_t>(_dims[2]);
    Reserve(_cellStart, cellCount + 1);
    _cellStart.assign(cellCount + 1, 0);
    size_t entryTotal = 0;
    size_t crowdCount = 0;
    const auto nx = static_cast<uint32_t>(_dims[0]);
    const auto nxy = nx * static_cast<uint32_t>(_dims[1]);
    for (uint32_t i = 0; i < n; ++i) {
        Hot& h = _hot[i];
        const uint32_t x0 = CellOf(h.lo.x, 0), x1 = CellOf(h.hi.x, 0);
        const uint32_t y0 = CellOf(h.lo.y, 1), y1 = CellOf(h.hi.y, 1);
        const uint32_t z0 = CellOf(h.lo.z, 2), z1 = CellOf(h.hi.z, 2);
        h.cellLo = PackCell(x0, y0, z0) | ((h.info & kInfoCrowd) != 0 ? kCellCrowd : 0u);
        crowdCount += (h.info & kInfoCrowd) != 0 ? 1u : 0u;
        const uint64_t cells = uint64_t{x1 - x0 + 1} * (y1 - y0 + 1) * (z1 - z0 + 1);
        if (cells > kLargeCellLimit) {
            h.info |= kInfoLarge;
            _large.push_back(i);
            continue;
        }
        entryTotal += cells;
        if (cells > 1) h.cellLo |= kCellMany;
        for (uint32_t z = z0; z <= z1; ++z)
            for (uint32_t y = y0; y <= y1; ++y)
                for (uint32_t x = x0; x <= x1; ++x) ++_cellStart[z * nxy + y * nx + x + 1];
    }
    for (size_t c = 0; c < cellCount; ++c) _cellStart[c + 1] += _cellStart[c];
    Reserve(_entries, entryTotal);
    _entries.resize(entryTotal);
    // Filled from the back so that each cell keeps proxy order; the decrements leave every
    // start one cell early, shifted back below.
    for (uint32_t i = static_cast<uint32_t>(n); i-- > 0;) {
        const Hot& h = _hot[i];
        if ((h.info & kInfoLarge) != 0) continue;
        const uint32_t x0 = CellX(h.cellLo), x1 = CellOf(h.hi.x, 0);
        const uint32_t y0 = CellY(h.cellLo), y1 = CellOf(h.hi.y, 1);
        const uint32_t z0 = CellZ(h.cellLo), z1 = CellOf(h.hi.z, 2);
        for (uint32_t z = z0; z <= z1; ++z)
            for (uint32_t y = y0; y <= y1; ++y)
                for (uint32_t x = x0; x <= x1; ++x) {
                    _entries[--_cellStart[z * nxy + y * nx + x + 1]] =
                        Entry{h.lo, i, h.hi, h.cellLo};
                }
    }
    for (size_t c = 0; c < cellCount; ++c) _cellStart[c] = _cellStart[c + 1];
    _cellStart[cellCount] = static_cast<uint32_t>(entryTotal);
    // Each cell by its boxes' low x, so that the pair walk stops at the first box that starts to
    // the right of the one it pairs: a dense crowd then tests about the pairs whose boxes meet,
    // not every pair in the cell. Queries and the pair order do not depend on it (both sort).
    // A box whose start is not a number meets nothing: it goes last, where the walk stops anyway.
    const auto startsLeftOf = StartsLeftOf;
    Entry* entries = _entries.data();
    for (size_t c = 0; c < cellCount; ++c) {
        Entry* first = entries + _cellStart[c];
        Entry* last = entries + _cellStart[c + 1];
        if (last - first < 2) continue;
        if (last - first > 24) {
            std::sort(first, last, startsLeftOf);
            continue;
        }
        for (Entry* e = first + 1; e < last; ++e) {
            const Entry moved = *e;
            Entry* to = e;
            for (; to > first && startsLeftOf(moved, *(to - 1)); --to) *to = *(to - 1);
            *to = moved;
        }
    }
    IndexPlain(crowdCount);
}

void BroadPhase::IndexPlain(size_t crowdCount) {
    _nextPlain.clear();
    if (crowdCount < kIndexedCrowd) return;
    const size_t entryTotal = _entries.size();
    const size_t cellCount = _cellStart.size() - 1;
    const Entry* entries = _entries.data();
    Reserve(_nextPlain, entryTotal + 1);
    _nextPlain.resize(entryTotal + 1);
    // The entry after a cell's last is the next cell's first: its value is past this cell too.
    _nextPlain[entryTotal] = static_cast<uint32_t>(entryTotal);
    for (size_t c = 0; c < cellCount; ++c) {
        uint32_t next = _cellStart[c + 1];
        for (uint32_t e = next; e-- > _cellStart[c];) {
            if ((entries[e].cellLo & kCellCrowd) == 0) next = e;
            _nextPlain[e] = next;
        }
    }
}

// The kept grid: the proxies whose boxes did not change keep their listings, renumbered; the
// others are filed and merged into each cell's run by low x. False, with nothing changed but
// cell corners, when so many changed that filing everything costs less.
bool BroadPhase::RefillCells() {
    const size_t n = _proxies.size();
    const size_t kept = _built;
    _newOf.assign(kept, kNone);
    _moved.clear();
    size_t crowdCount = 0;
    for (uint32_t i = 0; i < n; ++i) {
        Hot& h = _hot[i];
        crowdCount += (h.info & kInfoCrowd) != 0 ? 1u : 0u;
        const uint32_t p = _previous[i];
        if (p < kept && _newOf[p] == kNone) {
            const Hot& k = _keptHot[p];
            // Bit for bit: a box that is not a number or a signed zero is filed again.
            if ((k.info & (kInfoDead | kInfoLarge | kInfoExtra)) == 0 &&
                ((k.info ^ h.info) & kInfoCrowd) == 0 && SameBits(k.lo, h.lo) &&
                SameBits(k.hi, h.hi)) {
                _newOf[p] = i;
                h.cellLo = k.cellLo;
                continue;
            }
        }
        _moved.push_back(i);
    }
    if (_moved.size() > n / 2) return false;
    _refiled = _moved.size();
    const auto nx = static_cast<uint32_t>(_dims[0]);
    const auto nxy = nx * static_cast<uint32_t>(_dims[1]);
    _filed.clear();
    for (uint32_t i : _moved) {
        Hot& h = _hot[i];
        const uint32_t x0 = CellOf(h.lo.x, 0), x1 = CellOf(h.hi.x, 0);
        const uint32_t y0 = CellOf(h.lo.y, 1), y1 = CellOf(h.hi.y, 1);
        const uint32_t z0 = CellOf(h.lo.z, 2), z1 = CellOf(h.hi.z, 2);
        h.cellLo = PackCell(x0, y0, z0) | ((h.info & kInfoCrowd) != 0 ? kCellCrowd : 0u);
        const uint64_t cells = uint64_t{x1 - x0 + 1} * (y1 - y0 + 1) * (z1 - z0 + 1);
        if (cells > kLargeCellLimit) {
            h.info |= kInfoLarge;
            _large.push_back(i);
            continue;
        }
        if (cells > 1) h.cellLo |= kCellMany;
        for (uint32_t z = z0; z <= z1; ++z)
            for (uint32_t y = y0; y <= y1; ++y)
                for (uint32_t x = x0; x <= x1; ++x)
                    _filed.push_back({z * nxy + y * nx + x, Entry{h.lo, i, h.hi, h.cellLo}});
    }
    std::sort(_filed.begin(), _filed.end(), [](const Filed& a, const Filed& b) {
        return a.cell != b.cell ? a.cell < b.cell : StartsLeftOf(a.entry, b.entry);
    });
    // Cell by cell: the kept listings still in force, renumbered, merged with the new ones.
    Reserve(_merged, _entries.size() + _filed.size());
    _merged.resize(_entries.size() + _filed.size());
    const size_t cellCount = _cellStart.size() - 1;
    const Filed* f = _filed.data();
    const Filed* fEnd = f + _filed.size();
    const Entry* from = _entries.data();
    const uint32_t* newOf = _newOf.data();
    Entry* const first = _merged.data();
    Entry* to = first;
    uint32_t oldStart = _cellStart[0];
    for (size_t c = 0; c < cellCount; ++c) {
        const uint32_t oldEnd = _cellStart[c + 1];
        _cellStart[c] = static_cast<uint32_t>(to - first);
        for (uint32_t e = oldStart; e < oldEnd; ++e) {
            Entry k = from[e];
            k.proxy = newOf[k.proxy];
            if (k.proxy == kNone) continue;
            for (; f != fEnd && f->cell == c && StartsLeftOf(f->entry, k); ++f) *to++ = f->entry;
            *to++ = k;
        }
        for (; f != fEnd && f->cell == c; ++f) *to++ = f->entry;
        oldStart = oldEnd;
    }
    _cellStart[cellCount] = static_cast<uint32_t>(to - first);
    _merged.resize(static_cast<size_t>(to - first));
    _entries.swap(_merged);
    IndexPlain(crowdCount);
    return true;
}

}  // namespace engine::physics
