#include "engine/physics/ShapeFactory.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"

namespace sh::physics_detail {

namespace {

constexpr float kMinSize = 0.001f;
constexpr float kDefaultMargin = 0.04f;
constexpr float kHullMargin = 0.01f;

float CheckedSize(float value, const char* what) {
    if (std::isfinite(value) && value >= kMinSize) return value;
    Log::Warning("Physics: collider ", what, " ", value, " is not a positive size; using ", kMinSize);
    return kMinSize;
}

// Box-like shapes keep their margin inside the extents; a margin larger than the shape would
// invert it, so small shapes get a proportionally smaller one.
template <typename Shape>
void FitMargin(Shape& shape, float smallestExtent) {
    shape.setMargin(std::min(kDefaultMargin, 0.2f * smallestExtent));
}

btCollisionShape* Add(ShapeSet& set, std::unique_ptr<btCollisionShape> shape) {
    set.owned.push_back(std::move(shape));
    return set.owned.back().get();
}

btCollisionShape* BuildFallback(ShapeSet& set) {
    return Add(set, std::make_unique<btSphereShape>(0.05f));
}

btCollisionShape* BuildPlain(ShapeSet& set, const Collider& c) {
    switch (c.type) {
        case Collider::Type::Box: {
            Vec3 h{CheckedSize(c.halfExtents.x, "half extent x"),
                   CheckedSize(c.halfExtents.y, "half extent y"),
                   CheckedSize(c.halfExtents.z, "half extent z")};
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            FitMargin(*box, std::min({h.x, h.y, h.z}));
            return Add(set, std::move(box));
        }
        case Collider::Type::Sphere:
            return Add(set, std::make_unique<btSphereShape>(CheckedSize(c.radius, "radius")));
        case Collider::Type::Capsule: {
            float r = CheckedSize(c.radius, "radius");
            float h = CheckedSize(c.height, "height");
            return Add(set, std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r)));
        }
        case Collider::Type::Cylinder: {
            float r = CheckedSize(c.radius, "radius");
            float h = CheckedSize(c.height, "height");
            auto cyl = std::make_unique<btCylinderShape>(btVector3(r, 0.5f * h, r));
            FitMargin(*cyl, std::min(r, 0.5f * h));
            return Add(set, std::move(cyl));
        }
        case Collider::Type::ConvexHull: {
            auto hull = std::make_unique<btConvexHullShape>();
            int skipped = 0;
            for (Vec3 p : c.points) {
                if (IsFinite(p))
                    hull->addPoint(ToBt(p), false);
                else
                    ++skipped;
            }
            if (skipped > 0) Log::Warning("Physics: convex hull skipped ", skipped, " non-finite points");
            if (hull->getNumPoints() == 0) {
                Log::Warning("Physics: convex hull has no points; using a small sphere");
                return BuildFallback(set);
            }
            hull->recalcLocalAabb();
            hull->setMargin(kHullMargin);
            return Add(set, std::move(hull));
        }
        case Collider::Type::Compound:
            break;
    }
    return BuildFallback(set);
}

btCollisionShape* Build(ShapeSet& set, const Collider& c, bool placeOffset);

btCollisionShape* BuildCompound(ShapeSet& set, const Collider& c) {
    if (c.children.empty()) {
        Log::Warning("Physics: compound collider has no children; using a small sphere");
        return BuildFallback(set);
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(c.children.size()));
    for (const Collider& child : c.children) {
        btCollisionShape* shape = Build(set, child, false);
        compound->addChildShape(ToBt(child.center, child.rotation.Normalized()), shape);
    }
    return Add(set, std::move(compound));
}

// With `placeOffset`, a collider's own offset is applied by wrapping it in a one-child compound;
// children of a compound get theirs from the parent instead.
btCollisionShape* Build(ShapeSet& set, const Collider& c, bool placeOffset) {
    btCollisionShape* shape = c.type == Collider::Type::Compound ? BuildCompound(set, c) : BuildPlain(set, c);
    if (!placeOffset || !c.HasOffset()) return shape;
    auto wrapper = std::make_unique<btCompoundShape>(true, 1);
    wrapper->addChildShape(ToBt(c.center, c.rotation.Normalized()), shape);
    return Add(set, std::move(wrapper));
}

}  // namespace

ShapeSet BuildShape(const Collider& collider) {
    ShapeSet set;
    set.root = Build(set, collider, true);
    return set;
}

}  // namespace sh::physics_detail
