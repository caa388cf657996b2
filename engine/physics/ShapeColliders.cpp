/*
 * Turns collider settings and an object's scale into plain Collider values. Setters of a number or
 * size call Changed() only when the value differs; those taking a point list or a whole shape call
 * it every time. Shape() reads the settings without altering them, so scale is applied afresh on
 * each call and never builds up in the stored sizes.
 */
#include "engine/physics/ShapeColliders.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace sh {

namespace {

Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float Largest(Vec3 v) {
    v = Abs(v);
    return std::max({v.x, v.y, v.z});
}

bool ValidAxis(int axis, const char* what) {
    if (axis >= 0 && axis <= 2) return true;
    Log::Warning(what, ": direction ", axis, " is not 0, 1 or 2; unchanged");
    return false;
}

// Shapes are built standing along Y; this turns Y onto the chosen axis.
Quat AxisTurn(int axis) {
    // A turn of -90 degrees about Z takes +Y to +X; 90 degrees about X takes +Y to +Z.
    if (axis == 0) return Quat::AngleAxis(-90.0f, {0, 0, 1});
    if (axis == 2) return Quat::AngleAxis(90.0f, {1, 0, 0});
    return {};
}

// Applies a scale to a whole shape tree by recursion, taking `c` by value so the stored shape
// stays as it was. Signs are dropped first, since a mirrored scale must not yield negative sizes.
// With scale (1, -3, 2) a radius of 0.5 becomes 1.5 and a height of 2 becomes 6.
Collider Scaled(Collider c, Vec3 s) {
    s = Abs(s);
    c.center = Scale(c.center, s);
    c.halfExtents = Scale(c.halfExtents, s);
    c.radius *= Largest(s);
    c.height *= s.y;
    for (Vec3& p : c.points) p = Scale(p, s);
    for (Collider& child : c.children) child = Scaled(child, s);
    return c;
}

}  // namespace

void BoxCollider::SetSize(Vec3 size) {
    if (size == size_) return;
    size_ = size;
    Changed();
}

Collider BoxCollider::Shape(Vec3 scale) const {
    return Collider::Box(Abs(Scale(size_, scale)) * 0.5f, Scale(center(), scale));
}

void SphereCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    Changed();
}

Collider SphereCollider::Shape(Vec3 scale) const {
    return Collider::Sphere(radius_ * Largest(scale), Scale(center(), scale));
}

void AxialCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    Changed();
}

void AxialCollider::SetHeight(float height) {
    if (height == height_) return;
    height_ = height;
    Changed();
}

void AxialCollider::SetDirection(int axis) {
    // A bad axis must be kept out here: ScaledSize uses direction_ as an index without checking
    // it.
    if (!ValidAxis(axis, kind_) || axis == direction_) return;
    direction_ = axis;
    Changed();
}

void AxialCollider::ScaledSize(Vec3 scale, float& radius, float& height) const {
    const Vec3 s = Abs(scale);
    height = height_ * s[direction_];
    // The modulo picks the two axes across the standing one. Standing along Z (2) with scale (2,
    // 3, 4), the height grows by 4 and the radius by max(2, 3) = 3.
    radius = radius_ * std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
}

Collider CapsuleCollider::Shape(Vec3 scale) const {
    float radius = 0, height = 0;
    ScaledSize(scale, radius, height);
    // Shorter than its caps: a sphere of that radius, as the ends meet.
    return Collider::Capsule(radius, std::max(height, 2.0f * radius), Scale(center(), scale),
                             AxisTurn(direction()));
}

Collider CylinderCollider::Shape(Vec3 scale) const {
    float radius = 0, height = 0;
    ScaledSize(scale, radius, height);
    return Collider::Cylinder(radius, height, Scale(center(), scale), AxisTurn(direction()));
}

void ConvexCollider::SetPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    Changed();
}

Collider ConvexCollider::Shape(Vec3 scale) const {
    std::vector<Vec3> scaled;
    scaled.reserve(points_.size());
    for (Vec3 p : points_) scaled.push_back(Scale(p, scale));
    return Collider::ConvexHull(std::move(scaled), Scale(center(), scale));
}

void ValueCollider::SetShape(Collider shape) {
    shape_ = std::move(shape);
    Changed();
}

Collider ValueCollider::Shape(Vec3 scale) const {
    Collider c = Scaled(shape_, scale);
    c.center = c.center + Scale(center(), scale);
    return c;
}

}  // namespace sh
