#pragma once
// The collider shapes: box, sphere, capsule, cylinder and convex hull.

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
class CapsuleCollider : public ColliderComponent {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    // End to end, caps included.
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);
    Collider Shape(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

class CylinderCollider : public ColliderComponent {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);
    Collider Shape(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 1.0f;
    int direction_ = 1;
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

}  // namespace sh
