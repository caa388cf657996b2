#pragma once
// The collider shapes: box, sphere, capsule, cylinder, convex hull, and any shape value.

#include <vector>

#include "engine/physics/ColliderComponent.h"

namespace sh {

class BoxCollider : public ColliderComponent {
public:
    // Full edge lengths in the object's own space.
    Vec3 size() const { return size_; }
    void SetSize(Vec3 size);
    Collider Shape(Vec3 scale) const override;

private:
    Vec3 size_{1, 1, 1};
};

class SphereCollider : public ColliderComponent {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    // The largest axis of the scale widens the sphere.
    Collider Shape(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
};

// Capsules and cylinders stand along one local axis: 0 = X, 1 = Y, 2 = Z.
class AxialCollider : public ColliderComponent {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);

protected:
    // `kind` names the collider in warnings.
    AxialCollider(const char* kind, float height) : kind_(kind), height_(height) {}
    // Radius and height multiplied by `scale`: the height by the standing axis, the radius by the
    // larger of the other two.
    void ScaledSize(Vec3 scale, float& radius, float& height) const;

private:
    const char* kind_;
    float radius_ = 0.5f;
    float height_;
    int direction_ = 1;
};

// Its height runs end to end, caps included.
class CapsuleCollider : public AxialCollider {
public:
    CapsuleCollider() : AxialCollider("CapsuleCollider", 2.0f) {}
    Collider Shape(Vec3 scale) const override;
};

class CylinderCollider : public AxialCollider {
public:
    CylinderCollider() : AxialCollider("CylinderCollider", 1.0f) {}
    Collider Shape(Vec3 scale) const override;
};

// The convex hull of a point cloud, such as a mesh's vertices, in the object's own space.
class ConvexCollider : public ColliderComponent {
public:
    const std::vector<Vec3>& points() const { return points_; }
    void SetPoints(std::vector<Vec3> points);
    Collider Shape(Vec3 scale) const override;

private:
    std::vector<Vec3> points_;
};

// Any shape given as a value (offset, turned or compound), such as a part list loaded from data,
// in the object's own space. Scaled as a whole: each size by its axis, radii by the largest axis.
class ValueCollider : public ColliderComponent {
public:
    const Collider& shape() const { return shape_; }
    void SetShape(Collider shape);
    Collider Shape(Vec3 scale) const override;

private:
    Collider shape_ = Collider::Sphere(0.5f);
};

}  // namespace sh
