// Switching a body's collisions off and locking axes of its motion.

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace sh {

using physics_detail::Body;
using physics_detail::ToBt;

void PhysicsWorld::SetCollisionsEnabled(BodyId id, bool enabled) {
    Body* body = impl_->Get(id, "SetCollisionsEnabled");
    // Setting the current value again stops here, which spares the body a needless re-insertion.
    if (body == nullptr || body->collisions == enabled) return;
    body->collisions = enabled;
    if (!enabled) impl_->triggers.Forget(id);
    // The flag must already hold its new value here, because re-inserting the body is what makes
    // the change take effect.
    impl_->Refresh(*body);
}

// An unknown handle also gives false, so IsValid is needed to tell it from a body with collisions
// off.
bool PhysicsWorld::CollisionsEnabled(BodyId id) const {
    const Body* body = impl_->Get(id, "CollisionsEnabled");
    return body && body->collisions;
}

void PhysicsWorld::SetAxisFactors(BodyId id, Vec3 linear, Vec3 angular) {
    Body* body = impl_->Get(id, "SetAxisFactors");
    if (body == nullptr) return;
    // Both vectors are checked before either is applied, so one bad factor leaves the body's old
    // pair intact.
    if (!physics_detail::IsFinite(linear) || !physics_detail::IsFinite(angular)) {
        Log::Warning("Physics: SetAxisFactors got a non-finite factor; ignored");
        return;
    }
    body->rb->setLinearFactor(ToBt(linear));
    body->rb->setAngularFactor(ToBt(angular));
    if (body->type == BodyType::Dynamic) body->rb->activate(true);
}

}  // namespace sh
