// Trigger overlaps, read from the contact manifolds after each step.

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace sh {

namespace {
bool IsTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}
}  // namespace

// Lists the trigger pairs touching after a step and lets `triggers` compare them with the previous
// list to fill `entered` and `exited`. Pairs are ordered, trigger first.
void PhysicsWorld::Impl::CollectTriggerEvents(std::vector<TriggerEvent>& entered,
                                              std::vector<TriggerEvent>& exited) {
    std::vector<TriggerEvent> now;
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        const bool triggerA = IsTriggerObject(a), triggerB = IsTriggerObject(b);
        if (!triggerA && !triggerB) continue;
        const auto idA = static_cast<BodyId>(a->getUserIndex());
        const auto idB = static_cast<BodyId>(b->getUserIndex());
        bool touching = false;
        // For a resting pair the answer comes from the previous list, which `triggers` still holds
        // because Update runs last.
        if (!a->isActive() && !b->isActive()) {
            // Not tested this step: nothing moved, so the overlap is as it was.
            touching = triggers.Contains({triggerA ? idA : idB, triggerA ? idB : idA});
        } else {
            for (int p = 0; p < manifold->getNumContacts() && !touching; ++p)
                touching = manifold->getContactPoint(p).getDistance() <= 0.0f;
            // Sensor contacts feed no solver; kept points would only report overlaps late.
            manifold->clearManifold();
        }
        if (!touching) continue;
        // Two triggers touching each other give a pair each way: ids 3 and 8 produce {3, 8} and
        // {8, 3}.
        if (triggerA) now.push_back({idA, idB});
        if (triggerB) now.push_back({idB, idA});
    }
    // The list must be complete by now, since a pair left out would count as an exit.
    triggers.Update(std::move(now), entered, exited);
}

void PhysicsWorld::SetTriggerEnterCallback(TriggerCallback callback) {
    impl_->onEnter = std::move(callback);
}
void PhysicsWorld::SetTriggerExitCallback(TriggerCallback callback) {
    impl_->onExit = std::move(callback);
}

// Answers from the last collected list, and the order of the arguments matters.
bool PhysicsWorld::IsOverlapping(BodyId trigger, BodyId other) const {
    return impl_->triggers.Contains({trigger, other});
}

}  // namespace sh
