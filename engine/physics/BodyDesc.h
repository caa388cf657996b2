#pragma once
// Everything needed to create a rigid body.

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace sh {

struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    Collider collider;
    Vec3 position;
    Quat rotation;
    float mass = 1.0f;  // used while dynamic; must be > 0
    float friction = 0.5f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;  // fraction of velocity lost per second, 0..1
    float angularDamping = 0.05f;
    int layer = 0;
    bool isTrigger = false;  // a sensor: reports overlaps, never pushes
    bool useGravity = true;
    bool continuousCollision = false;  // swept tests for small fast bodies
    void* userData = nullptr;
    std::uint64_t userId = 0;
};

}  // namespace sh
