/*
 * Turns a Collider value into Bullet shapes held in a ShapeSet. BuildShape peels off one-child
 * compounds, gathering their offsets, then Build recurses through what is left. Finished shapes go
 * through Add or Wrap into `owned`; Bullet compounds and the set's other pointers only borrow from
 * there, so the set must outlive any body using its shapes. The result starts with the plain shape
 * as root, and Wrap can switch it later.
 */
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

// NaN, infinities, zero, negatives and anything under kMinSize take the warning path and come back
// as 0.001.
float CheckedSize(float value, const char* what) {
    if (std::isfinite(value) && value >= kMinSize) return value;
    Log::Warning("Physics: collider ", what, " ", value, " is not a positive size; using ", kMinSize);
    return kMinSize;
}

// Box-like shapes keep their margin inside the extents; a margin larger than the shape would
// invert it, so small shapes get a proportionally smaller one.
template <typename Shape>
void FitMargin(Shape& shape, float smallestExtent) {
    // The two limits meet at an extent of 0.2: a half extent of 0.05 gets a margin of 0.01, one of
    // 0.5 gets 0.04.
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
            // Bullet's capsule height is the distance between the cap centres, so both caps come
            // off: radius 0.5 and height 2 give 1. At two radii or less it is 0, which leaves a
            // sphere.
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
            // Points are added without updating the bounds, so recalcLocalAabb must run after the
            // loop or the hull would keep stale ones.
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

btCollisionShape* Build(ShapeSet& set, const Collider& c);

btCollisionShape* BuildCompound(ShapeSet& set, const Collider& c) {
    if (c.children.empty()) {
        Log::Warning("Physics: compound collider has no children; using a small sphere");
        return BuildFallback(set);
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(c.children.size()));
    for (const Collider& child : c.children) {
        btCollisionShape* shape = Build(set, child);
        compound->addChildShape(ToBt(child.center, child.rotation.Normalized()), shape);
    }
    return Add(set, std::move(compound));
}

// Children of a compound get their offsets from the compound; the root's offset is the body's.
btCollisionShape* Build(ShapeSet& set, const Collider& c) {
    return c.type == Collider::Type::Compound ? BuildCompound(set, c) : BuildPlain(set, c);
}

}  // namespace

// Only `root` changes here, so a body holding the earlier root has to be given the new one. The
// wrapper is made once and kept, so switching back and forth adds no further shapes.
void ShapeSet::Wrap(bool wrapped) {
    if (!hasOffset) return;
    if (wrapped && wrapper == nullptr) {
        auto compound = std::make_unique<btCompoundShape>(true, 1);
        compound->addChildShape(offset, plain);
        wrapper = compound.get();
        owned.push_back(std::move(compound));
    }
    root = wrapped ? wrapper : plain;
}

ShapeSet BuildShape(const Collider& collider) {
    ShapeSet set;
    btTransform offset = ToBt(collider.center, collider.rotation.Normalized());
    const Collider* c = &collider;
    // A compound of one child is that child, placed by both offsets.
    while (c->type == Collider::Type::Compound && c->children.size() == 1) {
        const Collider& child = c->children.front();
        // The outer offset comes first because the child sits in the outer frame. With no turns,
        // centres (0, 1, 0) and (0, 0.5, 0) add up to (0, 1.5, 0).
        offset = offset * ToBt(child.center, child.rotation.Normalized());
        c = &child;
    }
    set.plain = set.root = Build(set, *c);
    set.offset = offset;
    set.hasOffset = !(offset.getOrigin().fuzzyZero() && offset.getRotation() == btQuaternion::getIdentity());
    // A position that is nearly zero counts as no offset and is snapped to exact identity, so
    // offset and offsetInverse agree with hasOffset. The rotation must equal identity exactly.
    if (!set.hasOffset) set.offset = btTransform::getIdentity();
    set.offsetInverse = set.offset.inverse();
    return set;
}

}  // namespace sh::physics_detail
