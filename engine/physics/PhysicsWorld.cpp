/*
 * Runs rigid bodies on Bullet behind integer ids: a call looks up its Body by id, checks the
 * values and passes them to that body's btRigidBody. Creation builds the shape, applies the body
 * type and then inserts the body into Bullet's world. Changes of layer, type, shape or trigger
 * state take the body and its joints out and put them back, because Bullet fixes filters and pairs
 * at insertion. Step applies pending moves and hole changes, simulates once, collects events and
 * then runs the callbacks, which may change the world.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace sh {

using physics_detail::Body;
using physics_detail::ToBt;
using physics_detail::ToSh;

namespace {

// Bullet still finds the contacts of such an object but does not push anything apart, which is
// what a sensor needs.
constexpr int kTriggerFlag = btCollisionObject::CF_NO_CONTACT_RESPONSE;

// Out-of-range values are clamped with a warning: 1.5 becomes 1 and -0.2 becomes 0. NaN and
// infinity become 0.
float CheckedFraction(float value, const char* what) {
    if (std::isfinite(value) && value >= 0.0f && value <= 1.0f) return value;
    float fixed = std::isfinite(value) ? Clamp01(value) : 0.0f;
    Log::Warning("Physics: ", what, " ", value, " is outside 0..1; using ", fixed);
    return fixed;
}

// Zero is refused because Bullet takes a mass of zero to mean an immovable body.
float CheckedMass(float mass) {
    if (std::isfinite(mass) && mass > 0.0f) return mass;
    Log::Warning("Physics: mass ", mass, " is not positive; using 1");
    return 1.0f;
}

float CheckedStep(float step) {
    if (std::isfinite(step) && step > 0.0f) return step;
    Log::Warning("Physics: fixed step ", step, " is not positive; using 0.02");
    return 0.02f;
}

}  // namespace

// Replaces Bullet's own group and mask test, so it has to repeat it. Both sides must accept each
// other; a body with collisions off has group and mask 0 and pairs with nothing.
bool physics_detail::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
        return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // Two bodies that the solver cannot push need no pair, unless one is a sensor: a kinematic
    // body entering a static trigger must still be noticed.
    if (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()) return true;
    return ((a->getCollisionFlags() | b->getCollisionFlags()) & kTriggerFlag) != 0;
}

// Brings the shape into the form its body type needs, wrapped for dynamic bodies and unwrapped for
// the others, while the body's pose stays the same.
void physics_detail::Body::FitShape() {
    const bool wrapped = type == BodyType::Dynamic;
    // Without an offset, or already in the right form, there is nothing to convert; Bullet is just
    // pointed at the current root if it holds another one.
    if (!shape.hasOffset || shape.Folded() != wrapped) {
        if (rb && rb->getCollisionShape() != shape.root) rb->setCollisionShape(shape.root);
        return;
    }
    // Taken before Wrap, because the conversion between body pose and Bullet's transform depends
    // on the current form of the shape.
    const btTransform pose = Pose();
    shape.Wrap(wrapped);
    if (!rb) return;
    rb->setCollisionShape(shape.root);
    rb->setWorldTransform(ToSimulation(pose));
    // Both transforms must agree, or the change of frame would look like movement during the step.
    rb->setInterpolationWorldTransform(rb->getWorldTransform());
}

// ---- Impl ----------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(const PhysicsSettings& s) : settings(s) {
    // Corrected before first use, since Step hands this value straight to Bullet.
    settings.fixedStep = CheckedStep(settings.fixedStep);
    // Bullet fills a pool of 4,096 contact manifolds and as many pair algorithms at start
    // (4.4 MB, every page written); resting bodies make no pairs, so a few hundred cover the
    // busiest moments (falling items, ragdolls), and a pool that runs out takes from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
    // Extra contacts for pairs with fewer than two, so round shapes stand still instead of rocking;
    // one perturbed pass buys most of the steadiness at a fraction of the default's cost.
    configuration->setConvexConvexMultipointIterations(1, 2);
    configuration->setPlaneConvexMultipointIterations();
    dispatcher = std::make_unique<physics_detail::HoleDispatcher>(configuration.get(), &holes);
    broadphase = std::make_unique<btDbvtBroadphase>();
    // Set before any body is added, so that no pair is formed under Bullet's default rule.
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // Bullet's world keeps plain pointers to these parts and owns none of them, so they must
    // outlive it.
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    // Only bodies that are awake get their bounding boxes refreshed each step; every teleport and
    // re-insertion refreshes the box of the body it moves.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(ToBt(settings.gravity));
    world->getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
}

// Joints leave before bodies, because a constraint refers to the bodies it links; both leave while
// Bullet's world still exists.
PhysicsWorld::Impl::~Impl() {
    for (auto& joint : joints)
        if (joint) RemoveJointFromWorld(*joint);
    for (auto& body : bodies)
        if (body) RemoveFromWorld(*body);
}

// Ids are slot index plus one, so id 1 reads slot 0. A destroyed body leaves a null slot, which
// gives null here without a warning.
Body* PhysicsWorld::Impl::Find(BodyId id) const {
    if (id == kNoBody || id > bodies.size()) return nullptr;
    return bodies[id - 1].get();
}

Body* PhysicsWorld::Impl::Get(BodyId id, const char* operation) const {
    Body* body = Find(id);
    if (body == nullptr) Log::Warning("Physics: ", operation, " on unknown body ", id);
    return body;
}

void PhysicsWorld::Impl::AddToWorld(Body& body) {
    if (!body.enabled || body.inWorld) return;
    // Each layer is one bit: layer 3 gives group 8, and the mask holds the layers it collides
    // with. Bullet copies both at insertion, so later changes need Refresh.
    const int group = body.collisions ? static_cast<int>(MaskOf(body.layer)) : 0;
    const int mask = body.collisions ? static_cast<int>(layers.CollisionMask(body.layer)) : 0;
    world->addRigidBody(body.rb.get(), group, mask);
    body.inWorld = true;
    for (JointId id : body.joints) {
        physics_detail::Joint* joint = FindJoint(id);
        // Broken joints stay out even when their bodies come back.
        if (joint == nullptr || joint->inWorld || joint->broken) continue;
        const Body* a = Find(joint->a);
        const Body* b = Find(joint->b);
        // A joint can return once each body it has is in the world, so the body inserted last
        // brings it in. An end without a body does not hold it back.
        if ((a && !a->inWorld) || (b && !b->inWorld)) continue;
        // The second argument switches off collisions between the two linked bodies, which makes
        // sense when there is a second body.
        world->addConstraint(joint->constraint.get(), b != nullptr && !joint->collideConnected);
        joint->inWorld = true;
    }
}

// Joints go first, or Bullet would keep solving constraints on a body it no longer simulates.
// AddToWorld brings them back.
void PhysicsWorld::Impl::RemoveFromWorld(Body& body) {
    if (!body.inWorld) return;
    for (JointId id : body.joints)
        if (physics_detail::Joint* joint = FindJoint(id)) RemoveJointFromWorld(*joint);
    world->removeRigidBody(body.rb.get());
    body.inWorld = false;
}

// Re-inserts the body so that Bullet reads its layer bits again and forms its pairs anew.
void PhysicsWorld::Impl::Refresh(Body& body) {
    RemoveFromWorld(body);
    AddToWorld(body);
    // What held it up may no longer touch it.
    if (body.type == BodyType::Dynamic) body.rb->activate(true);
}

// Sets everything in Bullet that depends on the body type. The order matters: shape, then mass,
// flags, gravity and sleep state. SetBodyType calls this with the body out of the world, and
// CreateBody before it goes in.
void PhysicsWorld::Impl::ApplyType(Body& body) {
    // The old frame must be kept from before FitShape, as RefitJoints needs it to carry the joints
    // over to the new one.
    const btTransform frame = body.ShapeFrame();
    body.FitShape();
    RefitJoints(body, frame);
    btRigidBody& rb = *body.rb;
    // Read before setMassProps, which changes the static bit itself. The value written back below
    // keeps other bits, such as the sensor flag.
    int flags = rb.getCollisionFlags();
    if (body.type == BodyType::Dynamic) {
        btVector3 inertia(0, 0, 0);
        rb.getCollisionShape()->calculateLocalInertia(body.mass, inertia);
        rb.setMassProps(body.mass, inertia);
        flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    } else {
        // Zero mass makes Bullet mark the body static; the flags set further down correct that for
        // kinematic bodies.
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        // Kinematic bodies stay out of the static set so that they can fall asleep and wake.
        flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        flags |= body.type == BodyType::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                  : btCollisionObject::CF_STATIC_OBJECT;
    }
    rb.setCollisionFlags(flags);
    rb.updateInertiaTensor();
    // After the mass, because Bullet stores gravity as a force: acceleration times mass.
    ApplyGravity(body);
    if (body.keepAwake && body.type != BodyType::Static) {
        // Forced, because Bullet's ordinary setter does not leave the state that disables
        // sleeping.
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else if (body.type == BodyType::Dynamic) {
        rb.forceActivationState(ACTIVE_TAG);
        // Restarts the sleep timer, so that a body just made dynamic does not doze off from time
        // counted earlier.
        rb.setDeactivationTime(0.0f);
    } else {
        // Resting kinematic and static bodies wake when moved or touched.
        rb.forceActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsWorld::Impl::ApplyGravity(Body& body) {
    btRigidBody& rb = *body.rb;
    if (body.type == BodyType::Dynamic && body.useGravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(settings.gravity));
    } else {
        // Without this flag Bullet would give the body the world's gravity again when it is
        // inserted or when world gravity changes.
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
}

// ---- World ---------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}
// Defined here, where Impl is a complete type, as its unique_ptr requires for deletion.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step() {
    Impl& w = *impl_;
    const float dt = w.settings.fixedStep;
    // Moves and holes are applied before the simulation so that this step already sees them.
    w.ApplyPendingMoves();
    w.UpdateHoles();
    // With zero substeps allowed, Bullet advances by exactly dt in one go and keeps no leftover
    // time, so each call is one fixed step.
    w.world->stepSimulation(dt, 0, dt);
    ++w.steps;

    // All events are gathered before the first callback runs, so that changes made by callbacks
    // cannot alter what this step reports.
    std::vector<TriggerEvent> entered, exited;
    w.CollectTriggerEvents(entered, exited);
    std::vector<JointId> broken;
    w.CollectBrokenJoints(broken);

    // Callbacks may destroy bodies, so each event is checked just before it is delivered.
    for (const TriggerEvent& e : entered) {
        // Copied for each event, because a callback may replace or clear the stored one while it
        // is running.
        TriggerCallback callback = w.onEnter;
        if (callback && IsValid(e.trigger) && IsValid(e.other)) callback(e);
    }
    for (const TriggerEvent& e : exited) {
        TriggerCallback callback = w.onExit;
        if (callback && IsValid(e.trigger) && IsValid(e.other)) callback(e);
    }
    for (JointId id : broken) {
        JointBreakCallback callback = w.onJointBreak;
        if (callback && IsValidJoint(id)) callback(id);
    }
}

float PhysicsWorld::FixedStep() const {
    return impl_->settings.fixedStep;
}
std::uint64_t PhysicsWorld::StepCount() const {
    return impl_->steps;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    if (!physics_detail::IsFinite(gravity)) {
        Log::Warning("Physics: gravity is not finite; unchanged");
        return;
    }
    impl_->settings.gravity = gravity;
    impl_->world->setGravity(ToBt(gravity));
    // The world only updates awake bodies; sleeping ones must fall the same way when woken.
    for (auto& body : impl_->bodies)
        if (body) impl_->ApplyGravity(*body);
}

Vec3 PhysicsWorld::Gravity() const {
    return impl_->settings.gravity;
}

// ---- Layers --------------------------------------------------------------------------------

const PhysicsLayers& PhysicsWorld::Layers() const {
    return impl_->layers;
}
void PhysicsWorld::SetLayerName(int layer, std::string name) {
    impl_->layers.SetName(layer, std::move(name));
}
int PhysicsWorld::LayerIndex(std::string_view name) const {
    return impl_->layers.IndexOf(name);
}
bool PhysicsWorld::LayersCollide(int a, int b) const {
    return impl_->layers.Collides(a, b);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (!PhysicsLayers::IsValid(a) || !PhysicsLayers::IsValid(b)) {
        impl_->layers.SetCollision(a, b, collide);  // reports the bad pair
        return;
    }
    // An unchanged pair returns early, since the loop below re-inserts bodies and wakes the
    // dynamic ones.
    if (impl_->layers.Collides(a, b) == collide) return;
    impl_->layers.SetCollision(a, b, collide);
    // Masks were copied into Bullet at insertion, so bodies on either layer must go in again to
    // follow the new rule.
    for (auto& body : impl_->bodies)
        if (body && (body->layer == a || body->layer == b)) impl_->Refresh(*body);
}

// ---- Bodies --------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    Impl& w = *impl_;
    auto body = std::make_unique<Body>();
    // The id names the slot that push_back fills further down, so no other body may be added in
    // between. The first id is 1, which leaves 0 for kNoBody.
    body->id = static_cast<BodyId>(w.bodies.size() + 1);
    body->type = desc.type;
    body->layer = desc.layer;
    if (!PhysicsLayers::IsValid(desc.layer)) {
        Log::Warning("Physics: layer ", desc.layer, " is out of range 0..", kMaxLayers - 1, "; using 0");
        body->layer = 0;
    }
    // Static and kinematic bodies keep a positive mass for a later switch to Dynamic: a static
    // body described with 5 weighs 5 once it is dynamic. For them zero or less becomes 1 without a
    // warning.
    body->mass = desc.type == BodyType::Dynamic ? CheckedMass(desc.mass) : (desc.mass > 0 ? desc.mass : 1.0f);
    body->trigger = desc.isTrigger;
    body->useGravity = desc.useGravity;
    body->userData = desc.userData;
    body->userId = desc.userId;
    body->shape = physics_detail::BuildShape(desc.collider);
    // Wrapped before the construction info is filled, because both the root shape and ToSimulation
    // depend on it.
    body->shape.Wrap(body->type == BodyType::Dynamic);

    Vec3 position = desc.position;
    if (!physics_detail::IsFinite(position)) {
        Log::Warning("Physics: body position is not finite; using the origin");
        position = {};
    }
    // Starts without mass or inertia; ApplyType sets the real values from the type.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body->shape.root, btVector3(0, 0, 0));
    info.m_startWorldTransform = body->ToSimulation(ToBt(position, desc.rotation.Normalized()));
    // Negative friction and NaN both come out as 0; there is no upper limit.
    info.m_friction = std::max(0.0f, desc.friction);
    info.m_restitution = CheckedFraction(desc.restitution, "restitution");
    info.m_linearDamping = CheckedFraction(desc.linearDamping, "linear damping");
    info.m_angularDamping = CheckedFraction(desc.angularDamping, "angular damping");
    body->rb = std::make_unique<btRigidBody>(info);
    body->rb->setUserIndex(static_cast<int>(body->id));
    // Stays valid when the vector of bodies grows, because each Body lives on the heap behind its
    // unique_ptr.
    body->rb->setUserPointer(body.get());
    body->rb->setUserIndex2(body->layer);
    if (body->trigger) body->rb->setCollisionFlags(body->rb->getCollisionFlags() | kTriggerFlag);

    // Before insertion, since Bullet treats static, kinematic and dynamic bodies differently when
    // it adds them.
    w.ApplyType(*body);
    w.AddToWorld(*body);
    const BodyId id = body->id;
    w.bodies.push_back(std::move(body));
    ++w.liveBodies;
    // Comes after push_back, because the setter looks the body up by its id.
    if (desc.continuousCollision) SetContinuousCollision(id, true);
    return id;
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& w = *impl_;
    Body* body = w.Get(id, "DestroyBody");
    if (body == nullptr) return;
    // A copy, so that the loop does not depend on body->joints staying unchanged while the joints
    // are destroyed.
    const std::vector<JointId> joints = body->joints;
    for (JointId joint : joints) DestroyJoint(joint);
    w.RemoveFromWorld(*body);
    w.triggers.Forget(id);
    // The slot is emptied but kept, so the ids of the other bodies still point at their own slots.
    w.bodies[id - 1].reset();
    --w.liveBodies;
}

// Stays silent for unknown ids, so it suits checks where a body may be gone, as in Step.
bool PhysicsWorld::IsValid(BodyId id) const {
    return impl_->Find(id) != nullptr;
}
std::size_t PhysicsWorld::BodyCount() const {
    return impl_->liveBodies;
}

// An unknown id is warned about and reads as Static. The other body getters here fall back in the
// same way to zero, false or null.
BodyType PhysicsWorld::GetBodyType(BodyId id) const {
    const Body* body = impl_->Get(id, "GetBodyType");
    return body ? body->type : BodyType::Static;
}

void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
    Body* body = impl_->Get(id, "SetBodyType");
    if (body == nullptr || body->type == type) return;
    // The type changes while the body is out, so Bullet never holds it under flags it was not
    // inserted with.
    impl_->RemoveFromWorld(*body);
    body->type = type;
    impl_->ApplyType(*body);
    impl_->AddToWorld(*body);
}

int PhysicsWorld::GetLayer(BodyId id) const {
    const Body* body = impl_->Get(id, "GetLayer");
    return body ? body->layer : 0;
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
    Body* body = impl_->Get(id, "SetLayer");
    if (body == nullptr) return;
    // An invalid layer leaves the body where it was, whereas CreateBody falls back to layer 0.
    if (!PhysicsLayers::IsValid(layer)) {
        Log::Warning("Physics: layer ", layer, " is out of range 0..", kMaxLayers - 1, "; body ", id,
                     " keeps layer ", body->layer);
        return;
    }
    if (body->layer == layer) return;
    body->layer = layer;
    body->rb->setUserIndex2(layer);
    impl_->Refresh(*body);
}

void PhysicsWorld::SetCollider(BodyId id, const Collider& collider) {
    Body* body = impl_->Get(id, "SetCollider");
    if (body == nullptr) return;
    impl_->RemoveFromWorld(*body);
    // Read while the old shape is still in place, since the pose is worked out through it.
    const btTransform pose = body->Pose();
    physics_detail::ShapeSet shape = physics_detail::BuildShape(collider);
    shape.Wrap(body->type == BodyType::Dynamic);
    const btTransform frame = body->ShapeFrame();
    // Bullet gets the new root before the assignment below releases the old shape, so the body
    // never points at a freed one.
    body->rb->setCollisionShape(shape.root);
    body->shape = std::move(shape);
    impl_->RefitJoints(*body, frame);
    // The body keeps its pose; the shape may now sit elsewhere in it.
    body->rb->setWorldTransform(body->ToSimulation(pose));
    body->rb->setInterpolationWorldTransform(body->rb->getWorldTransform());
    // Inertia follows the shape even at the same mass. The body is woken because its support may
    // have changed with its form.
    if (body->type == BodyType::Dynamic) {
        btVector3 inertia(0, 0, 0);
        body->shape.root->calculateLocalInertia(body->mass, inertia);
        body->rb->setMassProps(body->mass, inertia);
        body->rb->updateInertiaTensor();
        impl_->ApplyGravity(*body);
        body->rb->activate(true);
    }
    impl_->AddToWorld(*body);
}

// Disabling takes the body out of Bullet's world but keeps the object, its settings and its id.
// Its joints leave too and return through AddToWorld.
void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    Body* body = impl_->Get(id, "SetEnabled");
    if (body == nullptr || body->enabled == enabled) return;
    body->enabled = enabled;
    if (enabled) {
        // Moves made while out of the world are not a sweep to push with.
        body->rb->setInterpolationWorldTransform(body->rb->getWorldTransform());
        impl_->AddToWorld(*body);
        if (body->type == BodyType::Dynamic) body->rb->activate(true);
    } else {
        impl_->RemoveFromWorld(*body);
        // Drops the overlaps recorded for this body, as it no longer takes part in them.
        impl_->triggers.Forget(id);
    }
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
    const Body* body = impl_->Get(id, "IsEnabled");
    return body && body->enabled;
}

void PhysicsWorld::SetTrigger(BodyId id, bool isTrigger) {
    Body* body = impl_->Get(id, "SetTrigger");
    if (body == nullptr || body->trigger == isTrigger) return;
    body->trigger = isTrigger;
    int flags = body->rb->getCollisionFlags();
    body->rb->setCollisionFlags(isTrigger ? flags | kTriggerFlag : flags & ~kTriggerFlag);
    // PairFilter looks at the sensor flag when a pair is formed, so existing pairs must be made
    // anew.
    impl_->Refresh(*body);
}

bool PhysicsWorld::IsTrigger(BodyId id) const {
    const Body* body = impl_->Get(id, "IsTrigger");
    return body && body->trigger;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    Body* body = impl_->Get(id, "SetMass");
    if (body == nullptr) return;
    // Kept for every type, but handed to Bullet just for dynamic bodies; the others use it when
    // ApplyType makes them dynamic.
    body->mass = CheckedMass(mass);
    if (body->type != BodyType::Dynamic) return;
    btVector3 inertia(0, 0, 0);
    body->shape.root->calculateLocalInertia(body->mass, inertia);
    body->rb->setMassProps(body->mass, inertia);
    body->rb->updateInertiaTensor();
    // Bullet's stored gravity force still has the old mass in it: going from 1 to 2 must double
    // the force for the same fall.
    impl_->ApplyGravity(*body);
}

float PhysicsWorld::GetMass(BodyId id) const {
    const Body* body = impl_->Get(id, "GetMass");
    return body ? body->mass : 0.0f;
}

void PhysicsWorld::SetFriction(BodyId id, float friction) {
    if (Body* body = impl_->Get(id, "SetFriction")) body->rb->setFriction(std::max(0.0f, friction));
}

float PhysicsWorld::GetFriction(BodyId id) const {
    const Body* body = impl_->Get(id, "GetFriction");
    return body ? body->rb->getFriction() : 0.0f;
}

void PhysicsWorld::SetRestitution(BodyId id, float restitution) {
    if (Body* body = impl_->Get(id, "SetRestitution"))
        body->rb->setRestitution(CheckedFraction(restitution, "restitution"));
}

float PhysicsWorld::GetRestitution(BodyId id) const {
    const Body* body = impl_->Get(id, "GetRestitution");
    return body ? body->rb->getRestitution() : 0.0f;
}

// Both values are the fraction of velocity lost per second, as DragToDamping produces: 0.2 leaves
// 80 percent after one second.
void PhysicsWorld::SetDamping(BodyId id, float linear, float angular) {
    if (Body* body = impl_->Get(id, "SetDamping"))
        body->rb->setDamping(CheckedFraction(linear, "linear damping"),
                             CheckedFraction(angular, "angular damping"));
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    Body* body = impl_->Get(id, "SetUseGravity");
    if (body == nullptr) return;
    body->useGravity = useGravity;
    impl_->ApplyGravity(*body);
    // A sleeping body would otherwise hang where it is after gravity is switched on.
    if (body->type == BodyType::Dynamic) body->rb->activate(true);
}

void PhysicsWorld::SetContinuousCollision(BodyId id, bool enabled) {
    Body* body = impl_->Get(id, "SetContinuousCollision");
    if (body == nullptr) return;
    if (!enabled) {
        // A threshold of zero is how Bullet marks the sweep test as off.
        body->rb->setCcdMotionThreshold(0.0f);
        body->rb->setCcdSweptSphereRadius(0.0f);
        return;
    }
    btVector3 lo, hi;
    body->shape.root->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // Half the thinnest side: a box of 2 x 1 x 0.4 gives about 0.2, so moving further than that in
    // a step triggers a sweep with a sphere of radius 0.16. The floor of 0.001 keeps a flat shape
    // from reaching zero, which would turn the test off. A later SetCollider does not update these
    // values.
    const float smallest = std::max(0.001f, std::min({half.x(), half.y(), half.z()}));
    body->rb->setCcdMotionThreshold(smallest);
    body->rb->setCcdSweptSphereRadius(0.8f * smallest);
}

void PhysicsWorld::SetUserData(BodyId id, void* userData) {
    if (Body* body = impl_->Get(id, "SetUserData")) body->userData = userData;
}

void* PhysicsWorld::GetUserData(BodyId id) const {
    const Body* body = impl_->Get(id, "GetUserData");
    return body ? body->userData : nullptr;
}

void PhysicsWorld::SetUserId(BodyId id, std::uint64_t userId) {
    if (Body* body = impl_->Get(id, "SetUserId")) body->userId = userId;
}

// Zero can mean an unknown body or an id that was never set to anything else; IsValid tells them
// apart.
std::uint64_t PhysicsWorld::GetUserId(BodyId id) const {
    const Body* body = impl_->Get(id, "GetUserId");
    return body ? body->userId : 0;
}

}  // namespace sh
