#pragma once
// GenericPool<T>: hands out copies of a template component and takes them back, so that nothing of
// the battle is created or destroyed once the pools have grown to their working size. Never
// refuses: an empty pool makes a fresh copy. The copy returned last is handed out first.
// ZombiePool, BulletPool, ObjectPool and HitTextPool are members of the family. Given a
// PoolWarmer, the pre-fill is made a slice a frame rather than all when the pool is set up.
#include <vector>

#include "battle/pool_base.h"
#include "battle/pool_warmer.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

template <typename T>
class GenericPool : public PoolBase {
public:
    engine::Prefab<T> poolObject;
    // The template's local scale, learnt from the first copy made; every take restores it.
    glm::vec3 scale{1.0f};

    void Start() override { SetUp(); }

    // Pre-filled copies live through their first frame before they are parked, so every part of
    // them has woken and started by the time the battle takes them (a first take then costs
    // nothing, and no part waits for its Start while parked). The pool's parent should stand
    // away from the play area for that frame. Their colliders sit the frame out: copies made at
    // one spot would otherwise all touch each other, a number of contacts that grows with the
    // square of the pool. Off: copies are parked before they wake.
    bool warmPrefill = true;

    // Pre-fills the pool once; later calls do nothing. With a warmer the pre-fill is handed to it
    // and made over the next frames. Pools whose set-up belongs to "when created" call it from
    // Awake. Waits for a template: a holder that hands templates out sets the pools up after
    // doing so.
    void SetUp() {
        if (_setUp || !poolObject) return;
        _setUp = true;
        _pool.reserve(static_cast<size_t>(poolSize > 0 ? poolSize : 0) + 16);
        if (PoolWarmer* w = warmer.Get()) {
            w->Enlist(*this);
            return;
        }
        Warm(poolSize);
    }

    int Warm(int count) override {
        const bool warm = warmPrefill && ParksInactive();
        const uint32_t slice = ++_slices;
        int made = 0;
        while (made < count && WarmLeft() > 0) {
            T* copy = MakeCopy(!warm);
            if (!copy) {
                _warmEnded = true;
                break;
            }
            ++made;
            if (warm) {
                QuietColliders(*copy, slice);
                _warming.push_back({copy, slice});
            }
            Push(*copy);
        }
        if (warm && made > 0) ParkWarmCopiesLater(slice);
        return made;
    }

    virtual T* GetObjectFromPool() {
        T* copy = Pop();
        if (!copy) return MakeFresh();
        copy->transform().SetLocalScale(scale);
        copy->gameObject().SetActive(true);
        return copy;
    }

    virtual T* GetObjectFromPool(const glm::vec3& position) {
        T* copy = Pop();
        if (!copy) {
            copy = MakeFresh();
            if (copy) copy->transform().SetPosition(position);
            return copy;
        }
        copy->transform().SetLocalScale(scale);
        copy->transform().SetPosition(position);
        copy->gameObject().SetActive(true);
        return copy;
    }

    virtual T* GetObjectFromPool(engine::Transform* parent) {
        T* copy = Pop();
        if (copy) {
            copy->gameObject().SetActive(true);
        } else {
            copy = MakeFresh();
            if (!copy) return nullptr;
        }
        copy->transform().SetLocalScale(scale);
        copy->transform().SetParent(parent, true);
        return copy;
    }

    // A take that comes back by itself after `resendTime` seconds of real time.
    T* GetObjectFromPool(float resendTime) {
        T* copy = GetObjectFromPool();
        if (copy)
            ReturnLater(*copy->gameObject().template GetComponent<PoolMember>(), resendTime, true,
                        ResendResets());
        return copy;
    }

    // Takes back a copy handed out by this pool. A copy already idle, or one this pool did not
    // make, is left alone.
    virtual void SendToPool(T* obj, bool resetTransform) {
        (void)resetTransform;
        PoolMember* member = Member(obj);
        if (!member) return;
        obj->gameObject().SetActive(false);
        Push(*obj);
        ParkUnderPoolParent(obj->transform());
    }

    bool IsIdle(const T* obj) const {
        const PoolMember* m = Member(obj);
        return m && m->inPool();
    }

protected:
    // The reset flag a resend return passes (the base returns with it set).
    virtual bool ResendResets() const { return true; }
    // How a pre-filled copy waits in the pool: deactivated, or (particles) stopped but active.
    virtual bool ParksInactive() const { return true; }
    virtual void Park(T& copy) { copy.gameObject().SetActive(false); }

    void ReturnMember(PoolMember& member, bool reset) override {
        if (member.index() >= _copies.size()) return;
        if (T* obj = _copies[member.index()].Get()) SendToPool(obj, reset);
    }

    // End of the frame after this one: the copies of the slice made now have run their Start by
    // then. A copy taken meanwhile plays on.
    void ParkWarmCopiesLater(uint32_t slice) {
        engine::World& world = gameObject().scene().world();
        engine::Ref<GenericPool<T>> self(this);
        world.AtEndOfFrame([self, slice, &world] {
            world.AtEndOfFrame([self, slice] {
                if (GenericPool<T>* pool = self.Get()) pool->ParkSlice(slice);
            });
        });
    }

    void ParkSlice(uint32_t slice) {
        std::erase_if(_warming, [&](const Warming& w) {
            if (w.slice != slice) return false;
            T* copy = w.copy.Get();
            const PoolMember* member =
                copy ? copy->gameObject().template GetComponent<PoolMember>() : nullptr;
            if (member && member->inPool()) Park(*copy);
            return true;
        });
        // Parked inactive, they take part in contacts again once taken.
        std::erase_if(_quieted, [&](const Quieted& q) {
            if (q.slice != slice) return false;
            if (engine::Collider* collider = q.collider.Get()) collider->SetEnabled(true);
            return true;
        });
    }

    // Most copies never left the pool's parent; re-parenting in place would cost a world-space
    // round trip for nothing.
    void ParkUnderPoolParent(engine::Transform& t) const {
        if (t.parent() != poolParent.Get()) t.SetParent(poolParent.Get(), true);
    }

    // The pool's member record for a copy that is out of this pool; null otherwise.
    PoolMember* Member(const T* obj) const {
        if (!obj) return nullptr;
        PoolMember* m = obj->gameObject().template GetComponent<PoolMember>();
        if (!m || m->owner() != this || m->inPool()) return nullptr;
        return m;
    }

    T* MakeCopy(bool parked) {
        if (!poolObject) return nullptr;
        engine::World& world = gameObject().scene().world();
        world.BeginConstruction();
        T* copy = poolObject(poolParent.Get());
        if (copy) {
            if (Population() == 0) scale = copy->transform().localScale();
            Enlist(*copy);
            _copies.emplace_back(copy);
            if (parked && ParksInactive()) Park(*copy);
        }
        world.EndConstruction();
        if (copy && parked && !ParksInactive()) Park(*copy);
        return copy;
    }

    T* MakeFresh() {
        T* copy = MakeCopy(false);
        if (copy) MarkTaken(*copy->gameObject().template GetComponent<PoolMember>());
        return copy;
    }

    // Pops the most recently returned copy that still exists.
    T* Pop() {
        while (!_pool.empty()) {
            T* copy = _pool.back().Get();
            _pool.pop_back();
            if (!copy) {
                MarkLost();
                continue;
            }
            if (!_quieted.empty()) WakeColliders(*copy);
            MarkTaken(*copy->gameObject().template GetComponent<PoolMember>());
            return copy;
        }
        return nullptr;
    }

    void QuietColliders(T& copy, uint32_t slice) {
        for (engine::Collider* c :
             copy.gameObject().template GetComponentsInChildren<engine::Collider>(true)) {
            if (!c->enabled()) continue;
            c->SetEnabled(false);
            _quieted.push_back({c, slice});
        }
    }

    // A copy taken during its warm frame plays at once, colliders and all.
    void WakeColliders(T& copy) {
        for (engine::Collider* c :
             copy.gameObject().template GetComponentsInChildren<engine::Collider>(true)) {
            for (auto it = _quieted.begin(); it != _quieted.end(); ++it) {
                if (it->collider.Get() != c) continue;
                c->SetEnabled(true);
                _quieted.erase(it);
                break;
            }
        }
    }

    void Push(T& copy) {
        MarkIdle(*copy.gameObject().template GetComponent<PoolMember>());
        _pool.emplace_back(&copy);
    }

    struct Warming {
        engine::Ref<T> copy;
        uint32_t slice;
    };
    struct Quieted {
        engine::Ref<engine::Collider> collider;
        uint32_t slice;
    };

    std::vector<engine::Ref<T>> _pool;
    std::vector<engine::Ref<T>> _copies;  // every copy made, by its member record's index
    std::vector<Warming> _warming;        // copies in their warm frame, parked when it ends
    std::vector<Quieted> _quieted;        // their colliders
    uint32_t _slices = 0;
};
