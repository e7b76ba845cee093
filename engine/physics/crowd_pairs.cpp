#include "engine/physics/crowd_pairs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/broad_phase.h"
#include "engine/physics/contacts.h"

namespace engine::physics {

namespace {

// What narrow::Overlap works out for two spheres, in the same order.
inline bool SpheresMeet(const glm::vec4& a, const glm::vec4& b, float margin) {
    const float r = a.w + b.w + margin;
    const glm::vec3 d = glm::vec3(a) - glm::vec3(b);
    return glm::dot(d, d) <= r * r;
}

constexpr float kNothing = -std::numeric_limits<float>::infinity();

// What a member's own numbers say for the shortcut of the pair walk: its radius now and its
// radius at the step before less how far it moved since, each less a bound of the rounding the
// exact tests could make at its coordinates (a hundred times a float's precision there and more).
// A pair whose squared distance now is within the square of the sum of its members' first
// numbers plus the margin has boxes that meet; within that of their second numbers plus the last
// step's margin it stood within touching distance then too.
glm::vec2 InnerRadii(const Crowd& c, bool droppedBegin) {
    const glm::vec3 reach = glm::max(glm::abs(c.center), glm::abs(c.before));
    const float slack = 1e-5f + 1e-6f * std::max({reach.x, reach.y, reach.z});
    glm::vec2 inner(c.radius >= 0.0f ? c.radius - slack : kNothing, kNothing);
    if (c.state == kBeforeSphere && !droppedBegin && c.beforeRadius >= 0.0f)
        inner.y = c.beforeRadius - glm::length(c.center - c.before) - slack;
    return inner;
}

}  // namespace

template <bool still, typename Visit>
void CrowdPairs::ForEachRun(Visit&& visit) const {
    const int32_t* dims = _dims;
    const CrowdBox* boxes = _sorted.data();
    const float reach = _reachX;
    // Each member of one run with the members of another whose boxes can meet its own along x:
    // both runs go by their boxes' low x, so the window moves only forwards.
    // A short run is cheaper taken whole than windowed.
    constexpr uint32_t kWindowFrom = 8;
    auto across = [&](uint32_t eFirst, uint32_t eEnd, uint32_t fFirst, uint32_t fEnd) {
        if (eFirst == eEnd || fFirst == fEnd) return;
        if (fEnd - fFirst < kWindowFrom) {
            for (uint32_t e = eFirst; e < eEnd; ++e) visit(e, fFirst, fEnd);
            return;
        }
        uint32_t from = fFirst, to = fFirst;
        for (uint32_t e = eFirst; e < eEnd; ++e) {
            const float x = boxes[e].lo.x;
            while (from < fEnd && boxes[from].lo.x < x - reach) ++from;
            to = std::max(to, from);
            while (to < fEnd && boxes[to].lo.x <= x + reach) ++to;
            if (from < to) visit(e, from, to);
        }
    };
    // Each member of a run with the ones after it in the run whose boxes can meet its own.
    auto within = [&](uint32_t first, uint32_t end) {
        if (end - first < kWindowFrom) {
            for (uint32_t e = first; e + 1 < end; ++e) visit(e, e + 1, end);
            return;
        }
        uint32_t to = first;
        for (uint32_t e = first; e + 1 < end; ++e) {
            to = std::max(to, e + 1);
            while (to < end && boxes[to].lo.x <= boxes[e].lo.x + reach) ++to;
            if (e + 1 < to) visit(e, e + 1, to);
        }
    };
    for (int32_t z = 0; z < dims[2]; ++z)
        for (int32_t y = 0; y < dims[1]; ++y)
            for (int32_t x = 0; x < dims[0]; ++x) {
                const auto c = static_cast<uint32_t>((z * dims[1] + y) * dims[0] + x);
                const uint32_t start = _cellStart[c];
                const uint32_t end = _cellStart[c + 1];
                if (start == end) continue;
                // A cell's moved members are one run and its still ones another. Pairs with a
                // moved member, or (when `still`) pairs of two still ones.
                const uint32_t split = start + _cellMoved[c];
                if constexpr (still) {
                    if (split == end) continue;
                    within(split, end);
                } else {
                    within(start, split);
                    // The moved run ends where the still run starts: `split` is both ends.
                    // NOLINTNEXTLINE(readability-suspicious-call-argument)
                    across(start, split, split, end);
                }
                // The neighbours ahead of this cell: the rest of the 3×3×3 block around it pairs
                // up from theirs.
                for (int32_t dz = 0; dz <= 1; ++dz)
                    for (int32_t dy = dz == 0 ? 0 : -1; dy <= 1; ++dy)
                        for (int32_t dx = dz == 0 && dy == 0 ? 1 : -1; dx <= 1; ++dx) {
                            const int32_t nx = x + dx, ny = y + dy, nz = z + dz;
                            if (nx < 0 || ny < 0 || nx >= dims[0] || ny >= dims[1] ||
                                nz >= dims[2]) {
                                continue;
                            }
                            const auto o =
                                static_cast<uint32_t>((nz * dims[1] + ny) * dims[0] + nx);
                            const uint32_t oStart = _cellStart[o];
                            const uint32_t oEnd = _cellStart[o + 1];
                            if (oStart == oEnd) continue;
                            const uint32_t oSplit = oStart + _cellMoved[o];
                            if constexpr (still) {
                                across(split, end, oSplit, oEnd);
                            } else if (split == end && oSplit == oEnd) {
                                across(start, end, oStart, oEnd);  // no still member either side
                            } else {
                                across(start, split, oStart, oSplit);
                                across(start, split, oSplit, oEnd);
                                across(split, end, oStart, oSplit);
                            }
                        }
            }
}

// Each pair once, from the cell of the one that comes first, tested as the broad phase's pairs
// are (boxes, then the spheres with the margin), so the same pairs touch.
void CrowdPairs::Find(const BroadPhase& broad, float margin, Contacts& contacts) {
    _boxes.clear();
    _sorted.clear();
    _dims[0] = _dims[1] = _dims[2] = 0;
    _stillMembers = 0;
    _stillTouches = 0;
    _margin = margin;
    std::copy_n(contacts.ignoreMatrix(), 32, _ignore);
    const Extent extent = Gather(broad, contacts);
    const size_t n = _boxes.size();
    if (n < 2) return;
    int32_t dims[3];
    const float cell = GridCell(extent, n, dims);
    const size_t cellCount = Bin(extent.lo, cell, dims);
    const uint32_t fullest = SortIntoRuns(cellCount, n);
    // Most touching pairs of a crowd stand well inside touching distance, now and at the step
    // before; when the layer matrix lets the crowd's layer meet itself, then and now, those are
    // only counted. The rest take the exact tests. A small crowd has too few pairs to pay for the
    // members' inner radii.
    const bool shortcut = n >= kShortcutFrom && extent.oneLayer >= 0 &&
                          contacts.LayerMeetsItselfNowAndBefore(extent.oneLayer);
    CopyInRunOrder(n, shortcut, contacts);
    std::copy_n(dims, 3, _dims);
    // Boxes that meet start within the widest box of each other along x.
    _reachX = extent.widest * 1.001f;
    _stillTouches = -1;
    WalkPairs(broad, margin, shortcut, fullest, contacts);
}

// The members with a finite place, each boxed and marked when it stood still since the step
// before; and what the grid needs of them.
CrowdPairs::Extent CrowdPairs::Gather(const BroadPhase& broad, const Contacts& contacts) {
    // Standing still counts only under the rules the step before was tested with.
    const bool rulesKept = contacts.SameRulesAsBefore(_margin);
    Extent x;
    const Hot* hot = broad.hotData();
    for (uint32_t i = 0; i < broad.size(); ++i) {
        const Hot& h = hot[i];
        if ((h.info & kInfoCrowd) == 0) continue;
        const Crowd& c = _crowd[i];
        // A member somewhere strange (not a finite number) meets nothing.
        const glm::vec3 e = h.hi - h.lo;
        if (!std::isfinite(e.x + e.y + e.z + c.center.x + c.center.y + c.center.z)) continue;
        x.lo = glm::min(x.lo, c.center);
        x.hi = glm::max(x.hi, c.center);
        x.widest = std::max({x.widest, e.x, e.y, e.z});
        x.oneLayer = x.oneLayer == -1 || x.oneLayer == c.layer ? c.layer : -2;
        const bool still = rulesKept && c.state == kBeforeSphere && c.center == c.before &&
                           c.radius == c.beforeRadius && h.lo == c.beforeLo && h.hi == c.beforeHi &&
                           !contacts.HadBeginDropped(c.serial);
        _boxes.push_back(CrowdBox{h.lo, i, h.hi, still ? kStill : 0u});
    }
    return x;
}

// Two boxes meet only when their centres are closer than the widest box on every axis: cells of
// that size, grown while the grid would have far more cells than members.
float CrowdPairs::GridCell(const Extent& extent, size_t n, int32_t dims[3]) {
    float cell = std::max(extent.widest * 1.001f, 1e-3f);
    const glm::vec3 spread = extent.hi - extent.lo;
    for (int attempt = 0;; ++attempt) {
        double cells = 1.0;
        for (int a = 0; a < 3; ++a) {
            dims[a] = static_cast<int32_t>(
                std::min(std::floor(static_cast<double>(spread[a]) / cell) + 1.0, 1024.0));
            cells *= dims[a];
        }
        if (cells <= 4.0 * static_cast<double>(n) + 64.0 || attempt > 60) break;
        cell *= 1.5f;
    }
    return cell;
}

// Each member's cell, and per cell how many there are and how many of them moved.
size_t CrowdPairs::Bin(const glm::vec3& lo, float cell, const int32_t dims[3]) {
    const float inv = 1.0f / cell;
    auto cellOf = [&](float v, int a) {
        const float c = std::floor((v - lo[a]) * inv);
        return static_cast<int32_t>(std::clamp(c, 0.0f, static_cast<float>(dims[a] - 1)));
    };
    const size_t cellCount =
        static_cast<size_t>(dims[0]) * static_cast<size_t>(dims[1]) * static_cast<size_t>(dims[2]);
    Reserve(_cellStart, cellCount + 1);
    Reserve(_cellMoved, cellCount);
    _cellStart.assign(cellCount + 1, 0);
    _cellMoved.assign(cellCount, 0);
    for (CrowdBox& b : _boxes) {
        const glm::vec3& c = _crowd[b.proxy].center;
        const auto at = static_cast<uint32_t>(
            (cellOf(c.z, 2) * dims[1] + cellOf(c.y, 1)) * dims[0] + cellOf(c.x, 0));
        ++_cellStart[at + 1];
        if ((b.cell & kStill) == 0) {
            ++_cellMoved[at];
        } else {
            ++_stillMembers;
        }
        b.cell |= at;
    }
    for (size_t c = 0; c < cellCount; ++c) _cellStart[c + 1] += _cellStart[c];
    return cellCount;
}

// The members in _sorted by cell, a cell's moved ones first; the most members a cell holds.
uint32_t CrowdPairs::SortIntoRuns(size_t cellCount, size_t n) {
    Reserve(_sorted, n);
    Reserve(_spheres, n);
    Reserve(_records, n);
    Reserve(_inner, n);
    Reserve(_objects, n);
    _sorted.resize(n);
    _spheres.resize(n);
    _records.resize(n);
    _inner.resize(n);
    _objects.resize(n);
    // The moved members of a cell first, then the still ones, so that each is one run; each run
    // by its boxes' low x (a few members a cell: insertion sort).
    for (int still = 0; still < 2; ++still) {
        for (const CrowdBox& b : _boxes) {
            if (((b.cell & kStill) != 0) != (still != 0)) continue;
            _sorted[_cellStart[b.cell & ~kStill]++] = b;
        }
    }
    for (size_t c = cellCount; c > 0; --c) _cellStart[c] = _cellStart[c - 1];
    _cellStart[0] = 0;
    auto sortRun = [](CrowdBox* first, CrowdBox* last) {
        for (CrowdBox* e = first + 1; e < last; ++e) {
            const CrowdBox moved = *e;
            CrowdBox* to = e;
            for (; to > first && moved.lo.x < (to - 1)->lo.x; --to) *to = *(to - 1);
            *to = moved;
        }
    };
    uint32_t fullest = 0;
    for (size_t c = 0; c < cellCount; ++c) {
        CrowdBox* first = _sorted.data() + _cellStart[c];
        CrowdBox* split = first + _cellMoved[c];
        CrowdBox* last = _sorted.data() + _cellStart[c + 1];
        if (last - first < 2) continue;
        sortRun(first, split);
        sortRun(split, last);
        fullest = std::max(fullest, static_cast<uint32_t>(last - first));
    }
    return fullest;
}

// What the walk reads of each member, in _sorted's order.
void CrowdPairs::CopyInRunOrder(size_t n, bool shortcut, const Contacts& contacts) {
    for (size_t at = 0; at < n; ++at) {
        const Crowd& c = _crowd[_sorted[at].proxy];
        _spheres[at] = glm::vec4(c.center, c.radius);
        _records[at] = c;
        if (shortcut) _inner[at] = InnerRadii(c, contacts.HadBeginDropped(c.serial));
        _objects[at] = c.object;
    }
}

void CrowdPairs::WalkPairs(const BroadPhase& broad, float margin, bool shortcut, uint32_t fullest,
                           Contacts& contacts) {
    _hits.resize(fullest + 1);
    _hitDistances.resize(fullest + 1);
    const CrowdBox* boxes = _sorted.data();
    const glm::vec4* spheres = _spheres.data();
    const Crowd* records = _records.data();
    const glm::vec2* inner = _inner.data();
    const void* const* objects = _objects.data();
    uint32_t* hits = _hits.data();
    float* hitDistances = _hitDistances.data();
    const float marginBefore = contacts.previousMargin();
    int staying = 0;
    ForEachRun<false>([&](uint32_t e, uint32_t fFirst, uint32_t fEnd) {
        const glm::vec4 sa = spheres[e];
        // Without a branch per candidate: in a dense crowd whether two meet is a coin toss.
        uint32_t count = 0;
        for (uint32_t f = fFirst; f < fEnd; ++f) {
            const glm::vec4 sb = spheres[f];
            // What narrow::Overlap works out for two spheres, in the same order.
            const float r = sa.w + sb.w + margin;
            const glm::vec3 d = glm::vec3(sa) - glm::vec3(sb);
            const float dd = glm::dot(d, d);
            hits[count] = f;
            hitDistances[count] = dd;
            count += dd <= r * r ? 1u : 0u;
        }
        const CrowdBox& a = boxes[e];
        const glm::vec2 ia = inner[e];
        const void* objectA = objects[e];
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t f = hits[k];
            if (shortcut) {
                const float dd = hitDistances[k];
                const glm::vec2 ib = inner[f];
                const float now = ia.x + ib.x + margin;
                const float before = ia.y + ib.y + marginBefore;
                if (now > 0.0f && before > 0.0f && dd <= now * now && dd <= before * before) {
                    staying += objectA != objects[f] ? 1 : 0;
                    continue;
                }
            }
            const CrowdBox& b = boxes[f];
            if (BoxesMeet(a.lo, a.hi, b.lo, b.hi))
                contacts.CrowdPair(broad, records[e], records[f], a.proxy, b.proxy);
        }
    });
    contacts.AddStayingCrowdTouches(staying);
}

// The same tests CrowdPair makes before it counts a pair, on the still pairs the walk skipped.
int CrowdPairs::StillTouches() const {
    if (_stillTouches >= 0) return _stillTouches;
    int touches = 0;
    if (_stillMembers >= 2) {
        const CrowdBox* boxes = _sorted.data();
        const glm::vec4* spheres = _spheres.data();
        const Crowd* records = _records.data();
        ForEachRun<true>([&](uint32_t e, uint32_t fFirst, uint32_t fEnd) {
            const Crowd& ce = records[e];
            const uint32_t ignore = _ignore[ce.layer];
            for (uint32_t f = fFirst; f < fEnd; ++f) {
                const Crowd& cf = records[f];
                touches += SpheresMeet(spheres[e], spheres[f], _margin) &&
                                   BoxesMeet(boxes[e].lo, boxes[e].hi, boxes[f].lo, boxes[f].hi) &&
                                   (ignore >> cf.layer & 1u) == 0 && ce.object != cf.object
                               ? 1
                               : 0;
            }
        });
    }
    _stillTouches = touches;
    return touches;
}

}  // namespace engine::physics
