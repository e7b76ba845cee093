#pragma once
// CrowdPairs: the pairs of a crowd, trigger spheres on entry-only layers that did not sweep (every
// member of a crowd). They pair up in a grid of their own, one cell per member (at its centre) and
// cells at least as wide as the widest box, so two members whose boxes meet are in the same or
// neighbouring cells; each member tests the rest of its cell and the 13 cells ahead of it. The
// broad phase skips pairs of two members.
//
// A pair of two members that stand exactly where they stood at the step before (same sphere, same
// box, same rules) touches now exactly when it touched then, so it can begin nothing: the walk
// skips it, and how many such pairs touch is counted only when asked. Internal to engine/physics.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

namespace engine::physics {

class BroadPhase;
class Contacts;

// What a crowd member's record says of the step before.
constexpr uint16_t kBeforeNone = 0;    // it took no part: every pair it has now is new
constexpr uint16_t kBeforeSphere = 1;  // a trigger sphere on the same layer, at `before`
constexpr uint16_t kBeforeOther = 2;   // something else: the general test decides

// Per proxy: for a crowd member, what its pairs with others like it are tested on, in one run of
// memory.
struct Crowd {
    glm::vec3 center;
    float radius;
    glm::vec3 before;  // at the last step, when `state` says so
    float beforeRadius;
    glm::vec3 beforeLo;
    glm::vec3 beforeHi;
    const void* object;
    uint32_t serial;
    uint16_t layer;
    uint16_t state;  // kBefore* above
};

class CrowdPairs {
public:
    CrowdPairs() { _crowd.reserve(1024); }
    void Clear() { _crowd.clear(); }
    // The record of the broad phase's next proxy (every proxy has one; members fill it).
    Crowd& Append() { return _crowd.emplace_back(); }
    const Crowd& record(uint32_t proxy) const { return _crowd[proxy]; }

    // Each pair of members whose boxes and spheres meet (with the margin, as the broad phase's
    // pairs are tested) and one of which moved since the step before, once, to
    // contacts.CrowdPair.
    void Find(const BroadPhase& broad, float margin, Contacts& contacts);
    // The pairs of the last Find that touch and that it skipped (both members stood still).
    int StillTouches() const;
    // Members of the last Find, and how many of them stood still.
    size_t memberCount() const { return _sorted.size(); }
    size_t stillCount() const { return _stillMembers; }

private:
    struct CrowdBox {
        glm::vec3 lo;
        uint32_t proxy;
        glm::vec3 hi;
        uint32_t cell;
    };
    static constexpr size_t kShortcutFrom = 256;  // members, for the walk's shortcut (Find)
    static constexpr uint32_t kStill =
        1u << 31;  // in CrowdBox::cell: stood still since the step before
    // What Gather finds of the members: the box round their centres, the widest member box, and
    // the one layer they share (-2 when they do not).
    struct Extent {
        glm::vec3 lo{std::numeric_limits<float>::max()};
        glm::vec3 hi{std::numeric_limits<float>::lowest()};
        float widest = 0.0f;
        int oneLayer = -1;
    };
    // Find's steps, in their order.
    Extent Gather(const BroadPhase& broad, const Contacts& contacts);
    static float GridCell(const Extent& extent, size_t n, int32_t dims[3]);
    size_t Bin(const glm::vec3& lo, float cell, const int32_t dims[3]);
    uint32_t SortIntoRuns(size_t cellCount, size_t n);
    void CopyInRunOrder(size_t n, bool shortcut, const Contacts& contacts);
    void WalkPairs(const BroadPhase& broad, float margin, bool shortcut, uint32_t fullest,
                   Contacts& contacts);
    // Every (member, run of candidates) of the last Find's grid: all of a cell's pairs with one
    // moved member when `still` is false, those of two still members when it is true.
    template <bool still, typename Visit>
    void ForEachRun(Visit&& visit) const;

    std::vector<Crowd> _crowd;
    std::vector<CrowdBox> _boxes;
    std::vector<CrowdBox> _sorted;
    std::vector<glm::vec4> _spheres;  // centre and radius, in _sorted's order
    // The same order: the radius now and the radius of the step before less the member's move
    // since then, each less a bound of rounding (below 0 when it says nothing; see Find), and
    // the member's object.
    std::vector<glm::vec2> _inner;
    std::vector<const void*> _objects;
    std::vector<float> _hitDistances;  // squared, of _hits
    std::vector<Crowd> _records;       // the same order
    std::vector<uint32_t> _hits;       // candidates whose spheres meet, of one member
    std::vector<uint32_t> _cellStart;
    std::vector<uint32_t> _cellMoved;  // per cell, its moved members (they come first in it)
    int32_t _dims[3] = {0, 0, 0};
    float _margin = 0.0f;
    float _reachX = 0.0f;
    uint32_t _ignore[32] = {};
    size_t _stillMembers = 0;
    mutable int _stillTouches = -1;  // counted at the first ask after a Find
};

}  // namespace engine::physics
