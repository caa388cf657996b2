#pragma once
// Collider shapes as plain values. The world turns them into collision shapes; a shape with a
// local offset (centre, rotation) or a compound of several is placed relative to the body.

#include <vector>

#include "engine/math/Math.h"

namespace sh {

struct Collider {
    enum class Type { Box, Sphere, Capsule, Cylinder, ConvexHull, Compound };

    Type type = Type::Box;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                 // sphere, capsule, cylinder
    float height = 1.0f;                 // capsule (caps included) and cylinder, along local Y
    std::vector<Vec3> points;            // convex hull, in the collider's own frame
    std::vector<Collider> children;      // compound, each with its own offset
    Vec3 center;                         // offset from the body's origin
    Quat rotation;                       // rotation relative to the body

    static Collider Box(Vec3 halfExtents, Vec3 center = {}, Quat rotation = {});
    static Collider Sphere(float radius, Vec3 center = {});
    static Collider Capsule(float radius, float height, Vec3 center = {}, Quat rotation = {});
    static Collider Cylinder(float radius, float height, Vec3 center = {}, Quat rotation = {});
    static Collider ConvexHull(std::vector<Vec3> points, Vec3 center = {}, Quat rotation = {});
    static Collider Compound(std::vector<Collider> children, Vec3 center = {}, Quat rotation = {});

    bool HasOffset() const;
};

}  // namespace sh
