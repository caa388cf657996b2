#pragma once
// Joints as components. A joint sits on an object with a Rigidbody and holds that body to
// `connectedBody` (none: to a fixed point in the world). The scene makes it in the physics once
// both bodies exist (at its next step, query or Flush), leaves it out of the simulation while
// either body is disabled, and destroys it with the component, when the component is disabled,
// or when either body goes; a joint whose connected body was destroyed stays unmade (it does not
// fall back to the world). Anchors are in the objects' own frames and scale with them.
//
//   auto* rb = arm->AddComponent<sh::Rigidbody>();
//   auto* shoulder = arm->AddComponent<sh::CharacterJoint>();
//   shoulder->SetConnectedBody(torsoBody);
//   shoulder->SetAnchor({0, 0.4f, 0});  // the connected anchor is taken from where this is

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/physics/JointDesc.h"
#include "engine/physics/PhysicsTypes.h"

namespace sh {

class PhysicsScene;
class Rigidbody;

class Joint : public Behaviour {
public:
    // Settings only: a copy makes its own joint; a connected body inside the copied tree is
    // replaced by its copy.
    Joint(const Joint& other);
    ~Joint() override;

    Rigidbody* connectedBody() const { return connected_.Get(); }
    // Null pins the body to the world at the anchor.
    void SetConnectedBody(Rigidbody* body);
    Vec3 anchor() const { return anchor_; }
    void SetAnchor(Vec3 anchor);
    // While on, the connected anchor is where the anchor is when the joint is made (so a figure
    // jointed in its pose keeps that pose at rest); otherwise `connectedAnchor`, in the connected
    // body's own frame (world coordinates without one).
    bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    Vec3 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vec3 anchor);
    // Force along a held axis (newtons) past which the joint breaks for good; infinite by default.
    float breakForce() const { return breakForce_; }
    void SetBreakForce(float force);
    // Whether the two bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    // The joint in the scene's PhysicsWorld; kNoJoint while it is not made.
    JointId jointId() const;
    bool IsBroken() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

protected:
    Joint() = default;
    // The kind, axis and limits; the scene fills in the bodies and anchors.
    virtual void Describe(JointDesc& desc) const = 0;
    // A setting changed: the joint is made again at the next step.
    void Changed();

private:
    friend class PhysicsScene;
    Handle<Rigidbody> connected_;
    bool hasConnected_ = false;  // a connected body was given (it may since have gone)
    Vec3 anchor_;
    Vec3 connectedAnchor_;
    bool autoConnectedAnchor_ = true;
    float breakForce_ = kInfinity;
    bool enableCollision_ = false;
    // Owned by the scene while registered.
    PhysicsScene* scene_ = nullptr;
    JointId joint_ = kNoJoint;
    BodyId builtA_ = kNoBody, builtB_ = kNoBody;
    bool changed_ = false;
    bool warnedNoBody_ = false;
};

// Ball and socket: the anchors stay together, every turn is free.
class PointJoint final : public Joint {
protected:
    void Describe(JointDesc& desc) const override;
};

// Turns about one axis only, optionally between two angles.
class HingeJoint final : public Joint {
public:
    // In the object's own frame.
    Vec3 axis() const { return axis_; }
    void SetAxis(Vec3 axis);
    bool useLimits() const { return useLimits_; }
    // Degrees from the pose the joint was made in; lower <= upper.
    float lowerLimit() const { return lower_; }
    float upperLimit() const { return upper_; }
    void SetLimits(float lower, float upper);
    void SetUseLimits(bool use);

protected:
    void Describe(JointDesc& desc) const override;

private:
    Vec3 axis_{1, 0, 0};
    bool useLimits_ = false;
    float lower_ = -45.0f, upper_ = 45.0f;
};

// A shoulder or hip: the limb swings within a cone about its twist axis and twists about it a
// limited amount.
class CharacterJoint final : public Joint {
public:
    // In the object's own frame.
    Vec3 twistAxis() const { return twistAxis_; }
    void SetTwistAxis(Vec3 axis);
    // Half angles in degrees: the cone's two spans and the twist either way.
    float swingLimit1() const { return swing1_; }
    float swingLimit2() const { return swing2_; }
    float twistLimit() const { return twist_; }
    void SetSwingLimits(float span1, float span2);
    void SetTwistLimit(float span);

protected:
    void Describe(JointDesc& desc) const override;

private:
    Vec3 twistAxis_{1, 0, 0};
    float swing1_ = 45.0f, swing2_ = 45.0f, twist_ = 30.0f;
};

}  // namespace sh
