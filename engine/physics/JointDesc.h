#pragma once
// Constraints between two bodies (or a body and the world), as used by ragdolls.

#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace sh {

struct JointDesc {
    enum class Type { PointToPoint, Hinge, ConeTwist };

    Type type = Type::PointToPoint;
    BodyId bodyA = kNoBody;
    BodyId bodyB = kNoBody;  // kNoBody pins bodyA to the world
    Vec3 anchorA;            // pivot in bodyA's local frame
    // Pivot in bodyB's local frame (a world position when bodyB is none). With `autoAnchorB`
    // it is taken from where anchorA is at creation, which suits ragdolls built in pose.
    Vec3 anchorB;
    bool autoAnchorB = true;
    Vec3 axis{1, 0, 0};  // hinge axis / twist axis in bodyA's local frame
    // Hinge limits in degrees; no limit while lower > upper.
    float lowerLimit = 1.0f;
    float upperLimit = -1.0f;
    // Cone-twist spans in degrees (half angles).
    float swingSpan1 = 45.0f;
    float swingSpan2 = 45.0f;
    float twistSpan = 45.0f;
    // Force along any constrained axis that breaks the joint (per fixed step).
    float breakForce = kInfinity;
    bool collideConnected = false;
};

}  // namespace sh
