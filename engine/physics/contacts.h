#pragma once
// Contacts: which pairs of a step's proxies touch, which of them began or ended since the step
// before, and their delivery to the listeners. Pairs are kept as records sorted by pair key,
// except pairs of two entry-only proxies: those keep no record, and whether one touched at the
// step before is worked out again from what that step recorded per proxy (docs/contacts.md).
// Also holds the layer rules contacts follow. Internal to engine/physics.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/physics/broad_phase.h"
#include "engine/physics/crowd_pairs.h"
#include "engine/physics/proxy.h"

namespace engine {
class TriggerListener;
}

namespace engine::physics {

class Contacts {
public:
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    void SetEntryOnlyLayer(int layer, bool entryOnly);
    bool IsEntryOnlyLayer(int layer) const {
        return layer >= 0 && layer < 32 && (_entryOnlyMask >> layer & 1u) != 0;
    }

    // For the proxies of a step being made: the record the step before kept of a collider (by the
    // index it was given then and its serial), or kNone; and the index of its record in this step.
    uint32_t PreviousOf(uint32_t entryIndex, uint32_t serial) const {
        return entryIndex < _previous.size() && _previous[entryIndex].serial == serial ? entryIndex
                                                                                       : kNone;
    }
    void BeginEntries() { _entryCount = 0; }
    uint32_t TakeEntryIndex() { return _entryCount++; }
    // What a crowd member on `layer` was at the step before, from its record there.
    void DescribeBefore(uint32_t previous, int layer, Crowd& crowd) const;
    // Whether a pair of two crowd members that stand exactly where they stood at the step before
    // is told nothing now: the layer matrix and the margin are those of that step, and neither
    // member had a begin dropped in its delivery (a dropped begin comes again).
    bool SameRulesAsBefore(float margin) const;
    bool HadBeginDropped(uint32_t serial) const {
        // Asked for every crowd member of a step: the bits rule out nearly all without a lookup.
        return (_unbegunBits[serial >> 6 & 15u] >> (serial & 63u) & 1u) != 0 &&
               _unbegunSerials.contains(serial);
    }
    const uint32_t* ignoreMatrix() const { return _ignoreMatrix; }
    // Whether pairs of two members of `layer` meet under the layer matrix now and did at the
    // step before, and the margin that step tested with.
    bool LayerMeetsItselfNowAndBefore(int layer) const {
        return (_ignoreMatrix[layer] >> layer & 1u) == 0 &&
               (_previousIgnore[layer] >> layer & 1u) == 0;
    }
    float previousMargin() const { return _previousMargin; }
    // Crowd pairs that touch now and surely touched at the step before (so begin nothing), counted
    // by the crowd's walk without a call per pair.
    void AddStayingCrowdTouches(int count) { _lastEntryOnlyTouches += count; }

    // One step: the pairs the broad phase and the crowd found, then the changes since the step
    // before, then their delivery.
    void BeginStep();
    void TestPair(const BroadPhase& broad, uint32_t i, uint32_t j, float margin);
    void CrowdPair(const BroadPhase& broad, const Crowd& ci, const Crowd& cj, uint32_t i,
                   uint32_t j);
    void EndStep(const BroadPhase& broad, float margin);
    void Deliver(bool reportStay);

    void EraseContactsOf(const Collider& collider);
    void AfterDelivery(TriggerListener& listener);
    void CancelAfterDelivery(const TriggerListener& listener);

    int contactCount() const { return static_cast<int>(_contacts.size()); }
    int lastEntryOnlyTouches() const { return _lastEntryOnlyTouches; }
    int lastBegins() const { return _lastBegins; }
    int lastEnds() const { return _lastEnds; }

private:
    // An entry-only proxy as the step before saw it, in the order of that step. A sphere that
    // did not sweep keeps its centre and radius here; any other shape also keeps an entry in
    // _previousShapes.
    struct Previous {
        glm::vec3 lo;  // the box the pair search saw
        glm::vec3 hi;
        glm::vec3 center;
        float radius;
        uint32_t serial;
        uint32_t info;
        uint32_t shape;  // into _previousShapes, or kNone
    };
    struct PreviousShape {
        WorldShape shape;
        glm::vec3 motion;
    };
    bool TouchedAtLastStep(const Proxy& p, const Proxy& q) const;
    bool Unbegun(uint64_t key) const { return !_unbegun.empty() && _unbegun.contains(key); }
    void RememberEntryOnly(const BroadPhase& broad, float margin);
    float TimeOfImpact(const BroadPhase& broad, const Contact& k, float margin) const;
    void SortByKey(std::vector<Contact>& contacts);

    uint32_t _ignoreMatrix[32] = {};
    uint32_t _entryOnlyMask = 0;
    bool _delivering = false;

    std::vector<Contact> _contacts;  // sorted by pair key
    std::vector<Contact> _found;
    std::vector<Contact> _begins;
    std::vector<Contact> _ends;
    std::vector<Contact> _stays;
    std::vector<Contact> _sortScratch;
    std::vector<uint32_t> _radixCounts;
    std::vector<TriggerListener*> _afterDelivery;

    std::vector<Previous> _previous;
    std::vector<PreviousShape> _previousShapes;
    uint32_t _previousIgnore[32] = {};
    float _previousMargin = 0.0f;
    uint32_t _entryCount = 0;  // entry-only proxies of the step being made
    // Entry-only pairs whose begin was dropped in the last delivery (one side switched off by an
    // earlier callback): they never touched, whatever their shapes said.
    std::unordered_set<uint64_t> _unbegun;
    std::unordered_set<uint32_t> _unbegunSerials;  // both sides of each
    uint64_t _unbegunBits[16] = {};                // serials of _unbegunSerials, modulo 1024
    std::vector<Contact> _entered;
    int _lastEntryOnlyTouches = 0;
    int _lastBegins = 0;
    int _lastEnds = 0;
};

// The rest of TestPair for two crowd members whose boxes and spheres meet, on their Crowd
// records alone. Here, so that the crowd's pair walk makes it without a call: it runs for every
// pair of a crowd that touches.
inline void Contacts::CrowdPair(const BroadPhase& broad, const Crowd& ci, const Crowd& cj,
                                uint32_t i, uint32_t j) {
    if ((_ignoreMatrix[ci.layer] >> cj.layer & 1u) != 0 || ci.object == cj.object) return;
    ++_lastEntryOnlyTouches;
    if (cj.serial < ci.serial) std::swap(i, j);
    if (ci.state != kBeforeNone && cj.state != kBeforeNone) {
        bool touched;
        if (ci.state == kBeforeSphere && cj.state == kBeforeSphere) {
            const float rb = ci.beforeRadius + cj.beforeRadius + _previousMargin;
            const glm::vec3 db = ci.before - cj.before;
            touched = (_previousIgnore[ci.layer] >> cj.layer & 1u) == 0 &&
                      BoxesMeet(ci.beforeLo, ci.beforeHi, cj.beforeLo, cj.beforeHi) &&
                      glm::dot(db, db) <= rb * rb && !Unbegun(PairKey(ci.serial, cj.serial));
        } else {
            touched = TouchedAtLastStep(broad.proxy(i), broad.proxy(j));
        }
        if (touched) return;
    }
    const Proxy& p = broad.proxy(i);
    const Proxy& q = broad.proxy(j);
    _entered.push_back(
        Contact{PairKey(p.serial, q.serial), p.collider, q.collider, 0.0f, i, j, true});
}

}  // namespace engine::physics
