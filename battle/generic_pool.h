#pragma once
// GenericPool<T>: hands out copies of a template component and takes them back, so that nothing of
// the battle is created or destroyed once the pools have grown to their working size. Never
// refuses: an empty pool makes a fresh copy. The copy returned last is handed out first.
// ZombiePool, BulletPool, ObjectPool and HitTextPool are members of the family.
#include <vector>

#include "battle/pool_base.h"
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

    // Pre-fills the pool once; later calls do nothing. Pools whose set-up belongs to "when
    // created" call it from Awake. Waits for a template: a holder that hands templates out sets
    // the pools up after doing so.
    void SetUp() {
        if (_setUp || !poolObject) return;
        _setUp = true;
        _pool.reserve(static_cast<size_t>(poolSize > 0 ? poolSize : 0) + 16);
        const bool warm = warmPrefill && ParksInactive();
        for (int i = 0; i < poolSize; ++i) {
            T* copy = MakeCopy(!warm);
            if (!copy) break;
            if (warm) QuietColliders(*copy);
            Push(*copy);
        }
        if (warm && poolSize > 0) ParkWarmCopiesLater();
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
        if (auto* obj = dynamic_cast<T*>(member.pooled())) SendToPool(obj, reset);
    }

    // End of the frame after this one: the copies made now have run their Start by then.
    void ParkWarmCopiesLater() {
        engine::World& world = gameObject().scene().world();
        engine::Ref<GenericPool<T>> self(this);
        world.AtEndOfFrame([self, &world] {
            world.AtEndOfFrame([self] {
                GenericPool<T>* pool = self.Get();
                if (!pool) return;
                for (const engine::Ref<T>& ref : pool->_pool) {
                    if (T* copy = ref.Get()) pool->Park(*copy);
                }
                // Parked inactive, they take part in contacts again once taken.
                for (const engine::Ref<engine::Collider>& c : pool->_quieted) {
                    if (engine::Collider* collider = c.Get()) collider->SetEnabled(true);
                }
                pool->_quieted.clear();
            });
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

    void QuietColliders(T& copy) {
        for (engine::Collider* c :
             copy.gameObject().template GetComponentsInChildren<engine::Collider>(true)) {
            if (!c->enabled()) continue;
            c->SetEnabled(false);
            _quieted.emplace_back(c);
        }
    }

    // A copy taken during its warm frame plays at once, colliders and all.
    void WakeColliders(T& copy) {
        for (engine::Collider* c :
             copy.gameObject().template GetComponentsInChildren<engine::Collider>(true)) {
            for (auto it = _quieted.begin(); it != _quieted.end(); ++it) {
                if (it->Get() != c) continue;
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

    std::vector<engine::Ref<T>> _pool;
    std::vector<engine::Ref<engine::Collider>> _quieted;  // warm copies' colliders, this frame
};
