/*
 * Builds Collider values. Each factory starts from Make, which sets type and placement, then
 * overwrites the sizes or lists its shape uses, so the other fields keep their header defaults. No
 * size is checked or clamped on the way.
 */
#include "engine/physics/Collider.h"

#include <utility>

namespace sh {

namespace {
Collider Make(Collider::Type type, Vec3 center, Quat rotation) {
    Collider c;
    c.type = type;
    c.center = center;
    c.rotation = rotation;
    return c;
}
}  // namespace

Collider Collider::Box(Vec3 halfExtents, Vec3 center, Quat rotation) {
    Collider c = Make(Type::Box, center, rotation);
    c.halfExtents = halfExtents;
    return c;
}

Collider Collider::Sphere(float radius, Vec3 center) {
    Collider c = Make(Type::Sphere, center, {});
    c.radius = radius;
    return c;
}

Collider Collider::Capsule(float radius, float height, Vec3 center, Quat rotation) {
    Collider c = Make(Type::Capsule, center, rotation);
    c.radius = radius;
    c.height = height;
    return c;
}

Collider Collider::Cylinder(float radius, float height, Vec3 center, Quat rotation) {
    Collider c = Make(Type::Cylinder, center, rotation);
    c.radius = radius;
    c.height = height;
    return c;
}

Collider Collider::ConvexHull(std::vector<Vec3> points, Vec3 center, Quat rotation) {
    Collider c = Make(Type::ConvexHull, center, rotation);
    // The list is taken by value and moved on, so a caller passing a temporary pays for no copy of
    // the points.
    c.points = std::move(points);
    return c;
}

Collider Collider::Compound(std::vector<Collider> children, Vec3 center, Quat rotation) {
    Collider c = Make(Type::Compound, center, rotation);
    c.children = std::move(children);
    return c;
}

// Looks at this collider's own placement only; offsets of a compound's children do not count.
bool Collider::HasOffset() const {
    return !(center == Vec3{}) || !(rotation == Quat{});
}

}  // namespace sh
