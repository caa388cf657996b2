#pragma once
// Internal state of PhysicsWorld, shared by its implementation files.

#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/HoleFilter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeFactory.h"
#include "engine/physics/TriggerTracker.h"

namespace sh {

namespace physics_detail {

struct Body {
    BodyId id = kNoBody;
    BodyType type = BodyType::Dynamic;
    int layer = 0;
    float mass = 1.0f;
    bool trigger = false;
    bool enabled = true;
    bool useGravity = true;
    bool keepAwake = false;
    bool inWorld = false;
    bool collisions = true;  // false: in the world for motion only, touching and found by nothing
    ShapeSet shape;
    std::unique_ptr<btRigidBody> rb;
    std::optional<btVector3> pendingPosition;
    std::optional<btQuaternion> pendingRotation;
    void* userData = nullptr;
    std::uint64_t userId = 0;
    std::vector<JointId> joints;

    // A folded shape is where the simulation places the body (`shape.offset` from the body's
    // frame); the API always speaks of the body's own frame.
    btTransform Pose() const {
        return shape.Folded() ? rb->getWorldTransform() * shape.offsetInverse : rb->getWorldTransform();
    }
    btTransform ToSimulation(const btTransform& pose) const { return shape.Folded() ? pose * shape.offset : pose; }
    btTransform ShapeFrame() const { return shape.Folded() ? shape.offset : btTransform::getIdentity(); }
    // Wraps the shape while dynamic and folds it otherwise, keeping the pose; out of the world only.
    void FitShape();
};

struct Joint {
    JointId id = kNoJoint;
    BodyId a = kNoBody, b = kNoBody;
    bool collideConnected = false;
    bool broken = false;
    bool inWorld = false;
    std::unique_ptr<btTypedConstraint> constraint;
};

// Broadphase pairs worth keeping: the layers must meet, and at least one of the two must be able
// to move by itself or be a sensor. Two bodies that only move when told to (static or kinematic)
// never push each other, so their pair would be visited every step for nothing; a body that
// changes kind is re-inserted and gets its pairs anew.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    explicit Impl(const PhysicsSettings& settings);
    ~Impl();

    physics_detail::Body* Find(BodyId id) const;
    // Reports an unknown handle under the name of the operation.
    physics_detail::Body* Get(BodyId id, const char* operation) const;
    physics_detail::Joint* FindJoint(JointId id) const;

    void AddToWorld(physics_detail::Body& body);
    void RemoveFromWorld(physics_detail::Body& body);
    // Re-inserts the body so filters, flags and shape changes take effect.
    void Refresh(physics_detail::Body& body);
    void ApplyType(physics_detail::Body& body);
    void ApplyGravity(physics_detail::Body& body);
    void RemoveJointFromWorld(physics_detail::Joint& joint);
    // The body's shape now sits elsewhere in its frame (folded or wrapped, or a new shape): its
    // joints' frames, which the library takes relative to the shape, move with it, so they keep
    // holding the same points of the body.
    void RefitJoints(physics_detail::Body& body, const btTransform& oldShapeFrame);

    void ApplyPendingMoves();
    void UpdateHoles();
    void CollectTriggerEvents(std::vector<TriggerEvent>& entered, std::vector<TriggerEvent>& exited);
    void CollectBrokenJoints(std::vector<JointId>& broken);

    PhysicsSettings settings;
    PhysicsLayers layers;
    physics_detail::HoleFilter holes;
    physics_detail::TriggerTracker triggers;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<physics_detail::HoleDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    physics_detail::PairFilter pairFilter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<std::unique_ptr<physics_detail::Body>> bodies;  // index = id - 1
    std::size_t liveBodies = 0;
    std::vector<std::unique_ptr<physics_detail::Joint>> joints;  // index = id - 1
    std::vector<BodyId> pendingMoves;  // bodies with a MovePosition/MoveRotation for the next step

    TriggerCallback onEnter, onExit;
    JointBreakCallback onJointBreak;
    std::uint64_t steps = 0;
};

}  // namespace sh
