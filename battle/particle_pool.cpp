/*
 * Plays pooled effects by starting and stopping them rather than switching their objects on and
 * off; PlayParticle takes a copy, places it, plays it and books its return.
 */
#include "battle/particle_pool.h"

engine::ParticleSystem* ParticlePool::GetObjectFromPool() {
    engine::ParticleSystem* copy = Pop();
    if (!copy) return MakeFresh();
    copy->transform().SetLocalScale(scale);
    copy->Play();
    return copy;
}

void ParticlePool::SendToPool(engine::ParticleSystem* obj, bool resetTransform) {
    PoolMember* member = Member(obj);
    if (!member) return;
    obj->Stop();
    Push(*obj);
    engine::Transform& t = obj->transform();
    ParkUnderPoolParent(t);
    // Local values are reset after the re-parenting, which keeps the world pose and would
    // otherwise overwrite them.
    if (resetTransform) {
        t.SetLocalScale(scale);
        t.SetLocalPosition(glm::vec3(0.0f));
        t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

engine::ParticleSystem* ParticlePool::PlayParticle(const glm::vec3& position,
                                                   const glm::quat& rotation, float scaleMultiplier,
                                                   engine::Transform* parent) {
    engine::ParticleSystem* copy = GetObjectFromPool();
    if (!copy) return nullptr;
    engine::Transform& t = copy->transform();
    t.SetPosition(position + t.localPosition());
    t.SetRotation(rotation);
    // Multiplies the template scale that the take restored, so factors do not pile up: 2 at 0.5
    // gives 1 on each showing.
    t.SetLocalScale(t.localScale() * scaleMultiplier);
    engine::Transform* under = parent ? parent : poolParent.Get();
    if (t.parent() != under) t.SetParent(under, true);
    // Needed for a fresh copy, which the take returns unplayed.
    copy->Play();
    if (PoolMember* member = copy->gameObject().GetComponent<PoolMember>()) {
        ReturnLater(*member, kPlayTime, true, true);
    }
    return copy;
}
