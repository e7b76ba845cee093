/*
 * Turns the touching pairs of one physics step into Enter, Stay and Exit callbacks. A step runs
 * BeginStep, then the pair tests, EndStep and Deliver, in that order. Ordinary pairs gather in
 * _found and are merged against the sorted _contacts of the step before, so both begins and ends
 * fall out. Pairs of two entry-only proxies go to _entered when _previous shows no touch at the
 * last step, and get neither Stay nor Exit. Listeners may call back into EraseContactsOf,
 * AfterDelivery and CancelAfterDelivery while Deliver loops, so those blank or append entries in
 * the lists it walks and never shift them.
 */
#include "engine/physics/contacts.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/trigger_listener.h"
#include "engine/physics/broad_phase.h"
#include "engine/physics/collider.h"
#include "engine/physics/crowd_pairs.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics {

namespace {

enum class Callback { Enter = 0, Stay = 1, Exit = 2 };

void NotifyObject(GameObject& object, Collider& other, Callback kind) {
    // By index: a listener may add components.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        // Checked right before each call, so a component switched off by an earlier listener is
        // not told.
        if (!c->isActiveAndEnabled()) continue;
        TriggerListener* listener = c->triggerListener();
        if (!listener) continue;
        switch (kind) {
            case Callback::Enter:
                listener->OnTriggerEnter(other);
                break;
            case Callback::Stay:
                listener->OnTriggerStay(other);
                break;
            case Callback::Exit:
                listener->OnTriggerExit(other);
                break;
        }
    }
}

void Notify(Collider& self, Collider& other, Callback kind) {
    GameObject& object = self.gameObject();
    NotifyObject(object, other, kind);
    // The body's object is told as well, unless it is the collider's own object, whose listeners
    // would then hear the same event twice.
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &object) {
        NotifyObject(body->gameObject(), other, kind);
    }
}

}  // namespace

// Both rows are written to keep the matrix symmetric, since the pair tests read one row only and
// in either order: ignoring 3 and 5 sets bit 5 of row 3 and bit 3 of row 5. A layer outside 0 to
// 31 changes nothing.
void Contacts::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (ignore) {
        _ignoreMatrix[a] |= 1u << b;
        _ignoreMatrix[b] |= 1u << a;
    } else {
        _ignoreMatrix[a] &= ~(1u << b);
        _ignoreMatrix[b] &= ~(1u << a);
    }
}

bool Contacts::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (_ignoreMatrix[a] >> b & 1u) != 0;
}

void Contacts::SetEntryOnlyLayer(int layer, bool entryOnly) {
    if (layer < 0 || layer >= 32) return;
    if (entryOnly) {
        _entryOnlyMask |= 1u << layer;
    } else {
        _entryOnlyMask &= ~(1u << layer);
    }
}

void Contacts::DescribeBefore(uint32_t previous, int layer, Crowd& crowd) const {
    crowd.state = kBeforeNone;
    if (previous == kNone) return;
    const Previous& r = _previous[previous];
    const uint32_t want = kInfoTrigger | kInfoLayerValid | kInfoEntryOnly;
    // The short form needs a sphere that did not sweep, was a trigger and was entry-only on this
    // same layer. A record that differs in any of these becomes kBeforeOther, which makes
    // CrowdPair ask TouchedAtLastStep instead of comparing spheres.
    if (r.shape == kNone && (r.info & want) == want &&
        static_cast<int>(r.info & kInfoLayer) == layer) {
        crowd.state = kBeforeSphere;
        crowd.before = r.center;
        crowd.beforeRadius = r.radius;
        crowd.beforeLo = r.lo;
        crowd.beforeHi = r.hi;
    } else {
        crowd.state = kBeforeOther;
    }
}

bool Contacts::SameRulesAsBefore(float margin) const {
    return margin == _previousMargin &&
           std::equal(std::begin(_ignoreMatrix), std::end(_ignoreMatrix),
                      std::begin(_previousIgnore));
}

// _contacts and _previous are left alone here, because they still describe the step before and
// this step is compared with them.
void Contacts::BeginStep() {
    _found.clear();
    _entered.clear();
    _lastEntryOnlyTouches = 0;
}

void Contacts::TestPair(const BroadPhase& broad, uint32_t i, uint32_t j, float margin) {
    // Both flags are read before the swap below and do not follow it. That is harmless because the
    // later uses combine them with | or &, which give the same result either way round.
    const uint32_t pInfo = broad.hot(i).info;
    const uint32_t qInfo = broad.hot(j).info;
    if (((pInfo | qInfo) & kInfoTrigger) == 0) return;
    if ((pInfo & qInfo & kInfoLayerValid) != 0 &&
        (_ignoreMatrix[pInfo & kInfoLayer] >> (qInfo & kInfoLayer) & 1u) != 0) {
        return;
    }
    // The earlier made one first, so that the answer never hangs on where the grid met them.
    if (broad.proxy(j).serial < broad.proxy(i).serial) std::swap(i, j);
    const Proxy& p = broad.proxy(i);
    const Proxy& q = broad.proxy(j);
    if (p.object == q.object) return;
    const bool moving = ((pInfo | qInfo) & kInfoMoving) != 0;
    if (!Meets(p.shape, p.motion, q.shape, q.motion, moving, margin)) return;
    const Contact contact{PairKey(p.serial, q.serial), p.collider, q.collider, 0.0f, i, j, false};
    if ((pInfo & qInfo & kInfoEntryOnly) == 0) {
        _found.push_back(contact);
        return;
    }
    // Counted before the look back, so the total covers pairs that stay in touch as well as new
    // ones.
    ++_lastEntryOnlyTouches;
    if (TouchedAtLastStep(p, q)) return;
    _entered.push_back(contact);
    _entered.back().entryOnly = true;
}

// The test the last step made of the pair, made again on what it recorded: the same shapes, flags,
// layer matrix and margin give the same answer. `p` is the earlier made, as it was then.
bool Contacts::TouchedAtLastStep(const Proxy& p, const Proxy& q) const {
    // A proxy without a record was not entry-only at the last step, so the pair counts as new.
    if (p.previous == kNone || q.previous == kNone) return false;
    const Previous& a = _previous[p.previous];
    const Previous& b = _previous[q.previous];
    if ((a.info & b.info & kInfoEntryOnly) == 0 || ((a.info | b.info) & kInfoTrigger) == 0)
        return false;
    if ((_previousIgnore[a.info & kInfoLayer] >> (b.info & kInfoLayer) & 1u) != 0) return false;
    if (Unbegun(PairKey(a.serial, b.serial))) return false;
    // The last step tested only pairs whose boxes met.
    if (!BoxesMeet(a.lo, a.hi, b.lo, b.hi)) return false;
    if (a.shape == kNone && b.shape == kNone) {
        // What narrow::Overlap works out for two spheres, in the same order.
        const float r = a.radius + b.radius + _previousMargin;
        const glm::vec3 d = a.center - b.center;
        return glm::dot(d, d) <= r * r;
    }
    // A sphere that did not sweep has no stored shape, so one is rebuilt from its record with both
    // end points at the centre and no motion.
    auto shapeOf = [this](const Previous& r) {
        if (r.shape != kNone) return _previousShapes[r.shape];
        PreviousShape s;
        s.shape.kind = ShapeKind::Sphere;
        s.shape.a = s.shape.b = r.center;
        s.shape.radius = r.radius;
        s.motion = glm::vec3(0.0f);
        return s;
    };
    const PreviousShape sa = shapeOf(a);
    const PreviousShape sb = shapeOf(b);
    return Meets(sa.shape, sa.motion, sb.shape, sb.motion, ((a.info | b.info) & kInfoMoving) != 0,
                 _previousMargin);
}

void Contacts::EndStep(const BroadPhase& broad, float margin) {
    SortByKey(_found);
    _begins.clear();
    _ends.clear();
    size_t i = 0, j = 0;
    // Merges two lists sorted by key. With old keys 3 and 5 and found keys 5 and 9, 3 ends, 5
    // advances both sides and is neither, and 9 begins.
    while (i < _found.size() || j < _contacts.size()) {
        if (j == _contacts.size() || (i < _found.size() && _found[i].key < _contacts[j].key)) {
            _begins.push_back(_found[i++]);
        } else if (i == _found.size() || _contacts[j].key < _found[i].key) {
            _ends.push_back(_contacts[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    _contacts.swap(_found);
    // Has to come after every pair test of the step, since it overwrites the records
    // TouchedAtLastStep reads.
    RememberEntryOnly(broad, margin);
    _begins.insert(_begins.end(), _entered.begin(), _entered.end());
    for (Contact& k : _begins) k.toi = TimeOfImpact(broad, k, margin);
    // What met first along its path is told first: a bullet meets the nearer target first.
    std::sort(_begins.begin(), _begins.end(), [](const Contact& x, const Contact& y) {
        return x.toi != y.toi ? x.toi < y.toi : x.key < y.key;
    });
    _lastBegins = static_cast<int>(_begins.size());
    _lastEnds = static_cast<int>(_ends.size());
}

void Contacts::RememberEntryOnly(const BroadPhase& broad, float margin) {
    _previous.clear();
    _previousShapes.clear();
    for (uint32_t i = 0; i < broad.size(); ++i) {
        const Hot& hot = broad.hot(i);
        if ((hot.info & kInfoEntryOnly) == 0) continue;
        const Proxy& p = broad.proxy(i);
        Previous& r = _previous.emplace_back(
            Previous{hot.lo, hot.hi, p.shape.a, p.shape.radius, p.serial, hot.info, kNone});
        // A moving sphere is stored in full too, because its centre and radius alone cannot repeat
        // a swept test.
        if (p.shape.kind != ShapeKind::Sphere || (hot.info & kInfoMoving) != 0) {
            r.shape = static_cast<uint32_t>(_previousShapes.size());
            _previousShapes.push_back(PreviousShape{p.shape, p.motion});
        }
    }
    std::copy(std::begin(_ignoreMatrix), std::end(_ignoreMatrix), std::begin(_previousIgnore));
    _previousMargin = margin;
    // Dropped begins matter for one step only; the Deliver that follows fills these again.
    _unbegun.clear();
    _unbegunSerials.clear();
    std::fill(std::begin(_unbegunBits), std::end(_unbegunBits), uint64_t{0});
}

float Contacts::TimeOfImpact(const BroadPhase& broad, const Contact& k, float margin) const {
    if (((broad.hot(k.proxyA).info | broad.hot(k.proxyB).info) & kInfoMoving) == 0) return 0.0f;
    const Proxy& p = broad.proxy(k.proxyA);
    const Proxy& q = broad.proxy(k.proxyB);
    float toi = 0.0f;
    // Only the relative motion counts, so one shape sweeps while the other stands still. If just
    // one is a sphere, it is the one that sweeps: with p moving 3 and q moving 1 along x, p sweeps
    // by 2, or q by -2.
    if (p.shape.kind == ShapeKind::Sphere || q.shape.kind != ShapeKind::Sphere) {
        narrow::SweptOverlap(p.shape, p.motion - q.motion, q.shape, margin, toi);
    } else {
        narrow::SweptOverlap(q.shape, q.motion - p.motion, p.shape, margin, toi);
    }
    return toi;
}

// Radix sort, 16 bits a pass from the lowest: a dense crowd has tens of thousands of contacts a
// step, and a comparison sort of them cost as much as finding them. A pass whose digit is the
// same in every key is skipped (a battle's serials use far fewer than 32 bits). Keys are unique,
// so the order is the one any sort by key gives.
void Contacts::SortByKey(std::vector<Contact>& contacts) {
    if (contacts.size() < 256) {
        std::sort(contacts.begin(), contacts.end(),
                  [](const Contact& x, const Contact& y) { return x.key < y.key; });
        return;
    }
    uint64_t differ = 0;
    // Collects the bits in which any key differs from the first. If both serials of every pair are
    // below 65536, the passes at shifts 16 and 48 are skipped and two remain.
    for (const Contact& k : contacts) differ |= k.key ^ contacts.front().key;
    _sortScratch.resize(contacts.size());
    _radixCounts.resize(65536);
    for (int shift = 0; shift < 64; shift += 16) {
        if ((differ >> shift & 0xFFFFu) == 0) continue;
        std::fill(_radixCounts.begin(), _radixCounts.end(), 0u);
        for (const Contact& k : contacts) ++_radixCounts[k.key >> shift & 0xFFFFu];
        uint32_t sum = 0;
        // Turns counts into start positions: 2, 0, 3 becomes 0, 2, 2.
        for (uint32_t& c : _radixCounts) {
            const uint32_t n = c;
            c = sum;
            sum += n;
        }
        // Walking in order keeps contacts with equal digits in the order of the earlier passes,
        // which a sort from the lowest digit depends on.
        for (const Contact& k : contacts)
            _sortScratch[_radixCounts[k.key >> shift & 0xFFFFu]++] = k;
        contacts.swap(_sortScratch);
    }
}

void Contacts::Deliver(bool reportStay) {
    _delivering = true;
    for (size_t i = 0; i < _ends.size(); ++i) {
        // A copy, because the first callback may blank the entry through EraseContactsOf. The live
        // entry is therefore looked at again before the second side is told, as the copied
        // pointers may be dead by then.
        const Contact k = _ends[i];
        if (!k.a || !k.b) continue;
        Notify(*k.a, *k.b, Callback::Exit);
        if (_ends[i].a) Notify(*k.b, *k.a, Callback::Exit);
    }
    for (size_t i = 0; i < _begins.size(); ++i) {
        const Contact k = _begins[i];
        if (!k.a || !k.b) continue;
        // A callback earlier in this step may have switched one of them off (a bullet that already
        // hit something); then this contact never began.
        if (!k.a->isActiveAndEnabled() || !k.b->isActiveAndEnabled()) {
            // Either way the pair is forgotten as a touch, so it begins again at the next step if
            // it still meets, and no Exit is sent for it.
            if (k.entryOnly) {
                _unbegun.insert(k.key);
                for (const auto serial :
                     {static_cast<uint32_t>(k.key >> 32), static_cast<uint32_t>(k.key)}) {
                    _unbegunSerials.insert(serial);
                    // Serial 1100 sets bit 12 of word 1, the same bit as serial 76. A set bit
                    // therefore means maybe, and HadBeginDropped confirms it in the set.
                    _unbegunBits[serial >> 6 & 15u] |= uint64_t{1} << (serial & 63u);
                }
            } else {
                // The binary search relies on _contacts still being in key order, which erasing
                // single records preserves.
                auto it =
                    std::lower_bound(_contacts.begin(), _contacts.end(), k.key,
                                     [](const Contact& c, uint64_t key) { return c.key < key; });
                if (it != _contacts.end() && it->key == k.key) _contacts.erase(it);
            }
            --_lastBegins;
            continue;
        }
        Notify(*k.a, *k.b, Callback::Enter);
        if (_begins[i].a) Notify(*k.b, *k.a, Callback::Enter);
    }
    if (reportStay) {
        // Walks a copy, since a callback may erase from _contacts. It includes contacts that began
        // in this step, so those get Enter and then Stay.
        _stays = _contacts;
        for (size_t i = 0; i < _stays.size(); ++i) {
            const Contact k = _stays[i];
            if (!k.a || !k.b) continue;
            Notify(*k.a, *k.b, Callback::Stay);
            if (_stays[i].a) Notify(*k.b, *k.a, Callback::Stay);
        }
    }
    // By index and still delivering: one of these may ask again (for this same step) or cancel.
    for (size_t i = 0; i < _afterDelivery.size(); ++i) {
        if (TriggerListener* listener = _afterDelivery[i]) listener->OnTriggersDelivered();
    }
    _afterDelivery.clear();
    _delivering = false;
}

void Contacts::EraseContactsOf(const Collider& c) {
    // The records go without an Exit, and the next EndStep cannot report an end for them either.
    std::erase_if(_contacts, [&c](const Contact& k) { return k.a == &c || k.b == &c; });
    if (!_delivering) return;
    // Pending callbacks of this step must not reach it any more.
    for (auto* list : {&_begins, &_ends, &_stays}) {
        for (Contact& k : *list) {
            // Blanked in place so that the indices Deliver is looping over stay valid. Both sides
            // are cleared together, which is why Deliver need only look at one.
            if (k.a == &c || k.b == &c) k.a = k.b = nullptr;
        }
    }
}

// Outside a delivery the listener is called at once. During one it waits until all trigger
// callbacks are done, and a listener queued twice is called twice.
void Contacts::AfterDelivery(TriggerListener& listener) {
    if (!_delivering) {
        listener.OnTriggersDelivered();
        return;
    }
    _afterDelivery.push_back(&listener);
}

void Contacts::CancelAfterDelivery(const TriggerListener& listener) {
    // Replaces every queued entry with null, which Deliver skips; removing them would shift the
    // list while it may be being walked. The queue holds plain pointers, so a queued listener must
    // cancel before it is destroyed.
    std::replace(_afterDelivery.begin(), _afterDelivery.end(),
                 const_cast<TriggerListener*>(&listener), static_cast<TriggerListener*>(nullptr));
}

}  // namespace engine::physics
