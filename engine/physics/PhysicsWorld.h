#pragma once
// A rigid-body world stepped at a fixed rate. Bodies are named by plain handles so that a thin
// component wrapper can own one each; the simulation library stays out of this header.
//
// Units: metres, seconds, kilograms; rotations as quaternions, joint angles in degrees,
// angular velocity in radians per second.
// Order: the same calls in the same order give the same results, bit for bit.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HoleDesc.h"
#include "engine/physics/JointDesc.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsTypes.h"

namespace sh {

struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    float fixedStep = 0.02f;
    int solverIterations = 10;
};

class PhysicsWorld {
public:
    using TriggerCallback = std::function<void(const TriggerEvent&)>;
    using JointBreakCallback = std::function<void(JointId)>;

    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: kinematic moves, the simulation, then trigger enters (sorted by trigger,
    // then other), trigger exits (same order) and broken joints (by id).
    void Step();
    float FixedStep() const;
    std::uint64_t StepCount() const;

    void SetGravity(Vec3 gravity);
    Vec3 Gravity() const;

    // Layers and the collision matrix; changes apply to existing bodies at once.
    const PhysicsLayers& Layers() const;
    void SetLayerName(int layer, std::string name);
    int LayerIndex(std::string_view name) const;
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // Bodies. Calls with an unknown handle are reported and do nothing.
    BodyId CreateBody(const BodyDesc& desc);
    void DestroyBody(BodyId body);  // also destroys its joints; no exit events for it
    bool IsValid(BodyId body) const;
    std::size_t BodyCount() const;

    BodyType GetBodyType(BodyId body) const;
    void SetBodyType(BodyId body, BodyType type);
    int GetLayer(BodyId body) const;
    void SetLayer(BodyId body, int layer);
    void SetCollider(BodyId body, const Collider& collider);
    // A disabled body leaves the simulation and queries (its overlaps end without exit events).
    void SetEnabled(BodyId body, bool enabled);
    bool IsEnabled(BodyId body) const;
    void SetTrigger(BodyId body, bool isTrigger);
    bool IsTrigger(BodyId body) const;

    void SetMass(BodyId body, float mass);
    float GetMass(BodyId body) const;
    void SetFriction(BodyId body, float friction);
    float GetFriction(BodyId body) const;
    void SetRestitution(BodyId body, float restitution);
    float GetRestitution(BodyId body) const;
    void SetDamping(BodyId body, float linear, float angular);
    void SetUseGravity(BodyId body, bool useGravity);
    void SetContinuousCollision(BodyId body, bool enabled);
    // A body without collisions still moves (gravity, forces, moves) but touches nothing, fires no
    // triggers and is found by no query.
    void SetCollisionsEnabled(BodyId body, bool enabled);
    bool CollisionsEnabled(BodyId body) const;
    // Per-axis factors on the motion the solver gives a dynamic body, 0 locks an axis (world axes).
    void SetAxisFactors(BodyId body, Vec3 linear, Vec3 angular);

    void SetUserData(BodyId body, void* userData);
    void* GetUserData(BodyId body) const;
    void SetUserId(BodyId body, std::uint64_t userId);
    std::uint64_t GetUserId(BodyId body) const;

    // Teleports: no sweep, no push.
    Vec3 GetPosition(BodyId body) const;
    Quat GetRotation(BodyId body) const;
    void SetPosition(BodyId body, Vec3 position);
    void SetRotation(BodyId body, Quat rotation);
    // SetPosition then SetRotation, to the same bits, with one bounding-box update.
    void SetPose(BodyId body, Vec3 position, Quat rotation);
    // Kinematic bodies travel to the target during the next step and push what is in the way;
    // other bodies are placed there at the start of the next step.
    void MovePosition(BodyId body, Vec3 position);
    void MoveRotation(BodyId body, Quat rotation);

    Vec3 GetLinearVelocity(BodyId body) const;
    void SetLinearVelocity(BodyId body, Vec3 velocity);
    Vec3 GetAngularVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, Vec3 velocity);
    // Affect dynamic bodies only, and wake them.
    void AddForce(BodyId body, Vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(BodyId body, Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId body, Vec3 torque, ForceMode mode = ForceMode::Force);

    void WakeUp(BodyId body);
    void Sleep(BodyId body);
    bool IsSleeping(BodyId body) const;
    void SetKeepAwake(BodyId body, bool keepAwake);
    void SetSleepThresholds(BodyId body, float linear, float angular);

    // Queries. Results of overlaps are sorted by handle.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      LayerMask mask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide) const;
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       LayerMask mask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide) const;
    std::vector<BodyId> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = {},
                                   LayerMask mask = kAllLayers,
                                   QueryTriggers triggers = QueryTriggers::Collide) const;
    std::vector<BodyId> OverlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide) const;

    // Trigger callbacks run after each step; a callback may create or destroy bodies.
    void SetTriggerEnterCallback(TriggerCallback callback);
    void SetTriggerExitCallback(TriggerCallback callback);
    bool IsOverlapping(BodyId trigger, BodyId other) const;

    // Openings in a ground body (see HoleOpeningDesc).
    HoleId CreateHole(const HoleOpeningDesc& desc);
    void DestroyHole(HoleId hole);
    bool IsValidHole(HoleId hole) const;
    void SetHoleCentre(HoleId hole, Vec2 centre);
    void SetHoleRadius(HoleId hole, float radius);
    std::optional<HoleOpeningDesc> GetHole(HoleId hole) const;

    // Joints.
    JointId CreateJoint(const JointDesc& desc);
    void DestroyJoint(JointId joint);
    bool IsValidJoint(JointId joint) const;
    bool IsJointBroken(JointId joint) const;
    void SetJointBreakCallback(JointBreakCallback callback);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sh
