// Poses, kinematic moves, velocities, forces and sleeping.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace sh {

using physics_detail::Body;
using physics_detail::IsFinite;
using physics_detail::ToBt;
using physics_detail::ToSh;

namespace {

bool CheckFinite(Vec3 v, const char* operation) {
    if (IsFinite(v)) return true;
    Log::Warning("Physics: ", operation, " got a non-finite vector; ignored");
    return false;
}

// A quaternion of almost no length has no direction to normalize, so anything at or under a
// squared length of 1e-12 is refused. Other lengths pass, for instance (0, 0, 0, 2), and the
// callers normalize them.
bool CheckFinite(Quat q, const char* operation) {
    if (std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
        (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w) > 1e-12f)
        return true;
    Log::Warning("Physics: ", operation, " got an invalid rotation; ignored");
    return false;
}

// Places a body without giving it velocity (kinematic bodies compute theirs from the last pose).
void Teleport(btDiscreteDynamicsWorld& world, Body& body, const btTransform& to) {
    btRigidBody& rb = *body.rb;
    rb.setWorldTransform(to);
    // Bullet derives kinematic velocity from the gap between the interpolation pose and the world
    // pose. Making them equal keeps a jump from looking like very fast motion.
    rb.setInterpolationWorldTransform(to);
    // Refreshes the broadphase box at once, so a query made before the next step finds the body in
    // its new place. A body outside the world has no box to refresh.
    if (body.inWorld) world.updateSingleAabb(&rb);
    if (body.type != BodyType::Static) rb.activate(true);
}

}  // namespace

// Carries out the moves queued by MovePosition and MoveRotation. Kinematic bodies are swept to the
// target and push what they meet; other bodies jump there. A kinematic body moved 0.1 units in a
// step of 0.02 seconds acts on others as if travelling at 5 units per second.
void PhysicsWorld::Impl::ApplyPendingMoves() {
    std::vector<BodyId> moved;
    // Swapping empties the queue before any move is applied, so the loop works on its own list.
    moved.swap(pendingMoves);
    for (BodyId id : moved) {
        Body* body = Find(id);
        // An id can outlive its body in the queue, so a failed lookup is simply skipped.
        if (body == nullptr || (!body->pendingPosition && !body->pendingRotation)) continue;
        btRigidBody& rb = *body->rb;
        // Starting from the current pose keeps the half that was not requested: a lone
        // MovePosition leaves the rotation as it is.
        btTransform pose = body->Pose();
        if (body->pendingPosition) pose.setOrigin(*body->pendingPosition);
        if (body->pendingRotation) pose.setRotation(*body->pendingRotation);
        const btTransform target = body->ToSimulation(pose);
        // Clearing both is what lets the next MovePosition or MoveRotation queue this body again.
        body->pendingPosition.reset();
        body->pendingRotation.reset();
        if (body->type == BodyType::Kinematic) {
            // The previous pose stays as the interpolation pose, so the step sweeps from it and
            // the solver sees the kinematic velocity that pushes dynamic bodies.
            rb.setWorldTransform(target);
            rb.activate(true);
        } else {
            Teleport(*world, *body, target);
        }
    }
}

// Reports the pose held now. A queued move does not show until ApplyPendingMoves has placed the
// body. An unknown id gives a zero vector.
Vec3 PhysicsWorld::GetPosition(BodyId id) const {
    const Body* body = impl_->Get(id, "GetPosition");
    return body ? ToSh(body->Pose().getOrigin()) : Vec3{};
}

Quat PhysicsWorld::GetRotation(BodyId id) const {
    const Body* body = impl_->Get(id, "GetRotation");
    return body ? ToSh(body->Pose().getRotation()) : Quat{};
}

// Takes effect at once and keeps the rotation and velocity. It does not cancel a move queued
// earlier, which is still applied later.
void PhysicsWorld::SetPosition(BodyId id, Vec3 position) {
    Body* body = impl_->Get(id, "SetPosition");
    if (body == nullptr || !CheckFinite(position, "SetPosition")) return;
    btTransform to = body->Pose();
    to.setOrigin(ToBt(position));
    Teleport(*impl_->world, *body, body->ToSimulation(to));
}

void PhysicsWorld::SetRotation(BodyId id, Quat rotation) {
    Body* body = impl_->Get(id, "SetRotation");
    if (body == nullptr || !CheckFinite(rotation, "SetRotation")) return;
    btTransform to = body->Pose();
    to.setRotation(ToBt(rotation.Normalized()));
    Teleport(*impl_->world, *body, body->ToSimulation(to));
}

// Position and rotation are judged separately: with a NaN position and a good rotation the body
// still turns, and the bad half is logged. The single Teleport at the end updates the box and the
// interpolation pose for both halves together.
void PhysicsWorld::SetPose(BodyId id, Vec3 position, Quat rotation) {
    Body* body = impl_->Get(id, "SetPose");
    if (body == nullptr) return;
    const bool move = CheckFinite(position, "SetPose"), turn = CheckFinite(rotation, "SetPose");
    if (!move && !turn) return;
    btTransform to = body->Pose();
    if (move) {
        to.setOrigin(ToBt(position));
        // Through the simulation's placement, as SetPosition leaves it for SetRotation to read.
        body->rb->setWorldTransform(body->ToSimulation(to));
        // Reads the pose back, since ToSimulation and Pose() need not return exactly the origin
        // that was put in. This gives the same result as SetPosition followed by SetRotation.
        to = body->Pose();
    }
    if (turn) to.setRotation(ToBt(rotation.Normalized()));
    Teleport(*impl_->world, *body, body->ToSimulation(to));
}

// Only records a target; ApplyPendingMoves does the moving. Calling it again before then replaces
// the target, so the last one wins.
void PhysicsWorld::MovePosition(BodyId id, Vec3 position) {
    Body* body = impl_->Get(id, "MovePosition");
    if (body == nullptr || !CheckFinite(position, "MovePosition")) return;
    // The id is queued only when nothing is pending yet, so this test must come before the target
    // is stored. Two MovePosition calls and one MoveRotation make a single queue entry.
    if (!body->pendingPosition && !body->pendingRotation) impl_->pendingMoves.push_back(id);
    body->pendingPosition = ToBt(position);
}

void PhysicsWorld::MoveRotation(BodyId id, Quat rotation) {
    Body* body = impl_->Get(id, "MoveRotation");
    if (body == nullptr || !CheckFinite(rotation, "MoveRotation")) return;
    if (!body->pendingPosition && !body->pendingRotation) impl_->pendingMoves.push_back(id);
    body->pendingRotation = ToBt(rotation.Normalized());
}

Vec3 PhysicsWorld::GetLinearVelocity(BodyId id) const {
    const Body* body = impl_->Get(id, "GetLinearVelocity");
    return body ? ToSh(body->rb->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::SetLinearVelocity(BodyId id, Vec3 velocity) {
    Body* body = impl_->Get(id, "SetLinearVelocity");
    if (body == nullptr || !CheckFinite(velocity, "SetLinearVelocity")) return;
    if (body->type != BodyType::Dynamic) return;  // kinematic velocity comes from its moves
    body->rb->setLinearVelocity(ToBt(velocity));
    // Setting a zero velocity does not wake a sleeping body, so stopping something already at rest
    // costs nothing.
    if (velocity.LengthSq() > 0.0f) body->rb->activate(true);
}

Vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    const Body* body = impl_->Get(id, "GetAngularVelocity");
    return body ? ToSh(body->rb->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 velocity) {
    Body* body = impl_->Get(id, "SetAngularVelocity");
    if (body == nullptr || !CheckFinite(velocity, "SetAngularVelocity")) return;
    if (body->type != BodyType::Dynamic) return;
    body->rb->setAngularVelocity(ToBt(velocity));
    if (velocity.LengthSq() > 0.0f) body->rb->activate(true);
}

// The modes differ in whether mass counts and whether the change is spread over the step. For a
// body of mass 4 and a force of 10, Force accelerates it by 2.5 and Acceleration by 10. Impulse
// changes its speed by 2.5 at once, and VelocityChange by 10 at once.
void PhysicsWorld::AddForce(BodyId id, Vec3 force, ForceMode mode) {
    Body* body = impl_->Get(id, "AddForce");
    if (body == nullptr || body->type != BodyType::Dynamic || !CheckFinite(force, "AddForce")) return;
    btRigidBody& rb = *body->rb;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels the division the solver makes, so bodies of different
            // mass speed up alike.
            rb.applyCentralForce(f * body->mass);
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rb.setLinearVelocity(rb.getLinearVelocity() + f);
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, Vec3 force, Vec3 worldPoint, ForceMode mode) {
    Body* body = impl_->Get(id, "AddForceAtPosition");
    if (body == nullptr || body->type != BodyType::Dynamic || !CheckFinite(force, "AddForceAtPosition") ||
        !CheckFinite(worldPoint, "AddForceAtPosition"))
        return;
    btRigidBody& rb = *body->rb;
    const btVector3 f = ToBt(force);
    // Bullet wants the lever arm from the centre of mass, in world axes, not the world point
    // itself. A force of 10 along Y at an arm of 2 along X adds a torque of 20 about Z; a force
    // through the centre adds none.
    const btVector3 arm = ToBt(worldPoint) - rb.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            rb.applyForce(f * body->mass, arm);
            break;
        case ForceMode::Impulse:
            rb.applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // Scaled by mass, the impulse changes the linear velocity by exactly `f`. The spin it
            // adds still depends on the body's inertia.
            rb.applyImpulse(f * body->mass, arm);
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, Vec3 torque, ForceMode mode) {
    Body* body = impl_->Get(id, "AddTorque");
    if (body == nullptr || body->type != BodyType::Dynamic || !CheckFinite(torque, "AddTorque")) return;
    btRigidBody& rb = *body->rb;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(t);
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration: {
            // Torque that gives this angular acceleration: world inertia R * I * R^T times it.
            const btMatrix3x3& r = rb.getWorldTransform().getBasis();
            // `scaled` multiplies the columns of R by the local inertia, which gives R * I. For an
            // unrotated body with inertia (2, 3, 4), an acceleration of 5 about Z needs a torque
            // of 20.
            const btMatrix3x3 inertia = r.scaled(rb.getLocalInertia()) * r.transpose();
            rb.applyTorque(inertia * t);
            break;
        }
        case ForceMode::VelocityChange:
            // Adds to the spin directly, so inertia plays no part.
            rb.setAngularVelocity(rb.getAngularVelocity() + t);
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::WakeUp(BodyId id) {
    Body* body = impl_->Get(id, "WakeUp");
    if (body && body->type != BodyType::Static) body->rb->activate(true);
}

// Refused for a body that must stay awake. The velocities are cleared first so that the body does
// not carry on with its old motion when something wakes it.
void PhysicsWorld::Sleep(BodyId id) {
    Body* body = impl_->Get(id, "Sleep");
    if (body == nullptr || body->type == BodyType::Static || body->keepAwake) return;
    body->rb->setLinearVelocity(btVector3(0, 0, 0));
    body->rb->setAngularVelocity(btVector3(0, 0, 0));
    body->rb->setActivationState(ISLAND_SLEEPING);
}

// A static body reports false whatever activation state Bullet gives it.
bool PhysicsWorld::IsSleeping(BodyId id) const {
    const Body* body = impl_->Get(id, "IsSleeping");
    return body && body->type != BodyType::Static && body->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetKeepAwake(BodyId id, bool keepAwake) {
    Body* body = impl_->Get(id, "SetKeepAwake");
    if (body == nullptr || body->keepAwake == keepAwake) return;
    // The flag is stored for a static body too, though its activation state is left alone.
    body->keepAwake = keepAwake;
    if (body->type == BodyType::Static) return;
    // The forced call is needed because the ordinary setter will not leave DISABLE_DEACTIVATION.
    // Resetting the timer below makes the body wait out the full idle time before it may sleep.
    body->rb->forceActivationState(keepAwake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body->rb->setDeactivationTime(0.0f);
}

void PhysicsWorld::SetSleepThresholds(BodyId id, float linear, float angular) {
    Body* body = impl_->Get(id, "SetSleepThresholds");
    if (body == nullptr) return;
    // Negative thresholds become 0. So does NaN, because std::max returns its first argument when
    // the comparison fails; keep the arguments in this order.
    body->rb->setSleepingThresholds(std::max(0.0f, linear), std::max(0.0f, angular));
}

}  // namespace sh
