/*
 * Each Add function fills a BodyDesc, passes it to CreateBody on the caller's world and returns
 * the new BodyId. A test builds its bodies first, then advances them with Simulate, which runs
 * whole fixed steps. No state is kept here between calls; it all lives in the world passed in.
 */
#pragma once
// Small scene builders shared by the physics tests.

#include "engine/physics/PhysicsWorld.h"

namespace sh::test {

constexpr int kFallingLayer = 6;

inline PhysicsWorld::TriggerCallback Ignore() {
    return [](const TriggerEvent&) {};
}

// A static slab whose top face is at y = 0.
inline BodyId AddGround(PhysicsWorld& world, float halfSize = 20.0f, int layer = 0) {
    BodyDesc d;
    d.type = BodyType::Static;
    d.collider = Collider::Box({halfSize, 0.5f, halfSize});
    d.position = {0, -0.5f, 0};
    d.layer = layer;
    return world.CreateBody(d);
}

inline BodyId AddBox(PhysicsWorld& world, Vec3 position, Vec3 halfExtents, int layer = 0,
                     BodyType type = BodyType::Dynamic) {
    BodyDesc d;
    d.type = type;
    d.collider = Collider::Box(halfExtents);
    d.position = position;
    d.layer = layer;
    return world.CreateBody(d);
}

inline BodyId AddSphere(PhysicsWorld& world, Vec3 position, float radius, int layer = 0,
                        BodyType type = BodyType::Dynamic, bool trigger = false) {
    BodyDesc d;
    d.type = type;
    d.collider = Collider::Sphere(radius);
    d.position = position;
    d.layer = layer;
    d.isTrigger = trigger;
    return world.CreateBody(d);
}

inline void Simulate(PhysicsWorld& world, float seconds) {
    // Adding 0.5 before the cast rounds to the nearest step: a quotient of 14.9999 gives 15, where
    // plain truncation would lose a step.
    const int steps = static_cast<int>(seconds / world.FixedStep() + 0.5f);
    for (int i = 0; i < steps; ++i) world.Step();
}

}  // namespace sh::test
