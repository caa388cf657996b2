#pragma once
// A simulated body for its object. The body is made when the behaviour is enabled, from the
// object's layer, Transform and colliders (see ColliderComponent), taken out of the simulation
// while disabled and destroyed with the behaviour. Dynamic bodies write their pose back into the
// Transform after every step; editing the Transform teleports the body.

#include <cstdint>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace sh {

class PhysicsScene;
namespace physics_detail {
struct BodyGroup;
}

// Axes the solver may not move or turn the body along (world axes).
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) ==
           static_cast<std::uint32_t>(flag);
}

class Rigidbody : public Behaviour {
public:
    Rigidbody() = default;
    // Settings only: a copy builds its own body.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    // Velocity lost per second as a rate: after t seconds of drag d alone, v * exp(-d t) is left.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    // Kinematic bodies move only by MovePosition/MoveRotation or their Transform and push others.
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool isKinematic);
    // Without collisions the body still moves but touches nothing and is found by no query.
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool detect);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints::FreezeRotation); }
    void SetFreezeRotation(bool freeze);
    // Swept collision tests for small fast bodies.
    bool continuousCollision() const { return continuousCollision_; }
    void SetContinuousCollision(bool enabled);

    // Pose of the body (the Transform's while there is no body).
    Vec3 position() const;
    Quat rotation() const;
    // Teleports body and Transform: no sweep, no push.
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    // A kinematic body travels there during the next step, pushing what is in the way; a dynamic
    // one is placed there at the start of the next step.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    Vec3 velocity() const;
    void SetVelocity(Vec3 velocity);
    // Radians per second.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    // Dynamic bodies only; forces wake the body.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Puts the object on `layer` and the body with it at once (the scene also follows layer
    // changes made on the GameObject at the next step).
    void SetLayer(int layer);

    // The body in the scene's PhysicsWorld; kNoBody while the behaviour is not enabled.
    BodyId bodyId() const;
    PhysicsScene* scene() const { return scene_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsScene;
    // The body, built if its shape is pending; kNoBody when there is none.
    BodyId Body() const;
    void ApplyDamping();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    bool continuousCollision_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // Owned by the scene while registered.
    PhysicsScene* scene_ = nullptr;
    physics_detail::BodyGroup* group_ = nullptr;
    bool active_ = false;
};

}  // namespace sh
