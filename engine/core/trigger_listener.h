#pragma once
// TriggerListener: a component that also derives from this hears about trigger contacts of the
// colliders on its GameObject (and, for a Rigidbody's object, of the colliders under it). The
// physics step calls every listener on both objects of a contact, after the step has moved
// everything, in a fixed order.
namespace engine {

class Collider;

class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    // Once, when the contact begins.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    // Every step while it lasts; only when the physics settings ask for it (reportTriggerStay).
    virtual void OnTriggerStay(Collider& /*other*/) {}
    // Once, when the two part or one of them is disabled or deactivated.
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // Once after all the callbacks of a step, for a listener that asked for it in one of them
    // (PhysicsWorld::AfterDelivery): what several contacts of one step decide together is then
    // acted on once instead of once a contact.
    virtual void OnTriggersDelivered() {}
};

}  // namespace engine
