// Openings in the ground: declaration, per-step surface heights and keeping nearby bodies awake.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace sh {

namespace {
// Zero passes. The finite test is there for +infinity, since NaN already fails the comparison.
bool ValidRadius(float radius) {
    return std::isfinite(radius) && radius >= 0.0f;
}
}  // namespace

// Works in two parts per hole: settle the height of its surface, then wake the dynamic bodies near
// it. Both read the descriptor afresh, so changes made through the setters count from the next
// call.
void PhysicsWorld::Impl::UpdateHoles() {
    if (holes.Empty()) return;
    for (auto& slot : holes.All()) {
        if (!slot) continue;
        physics_detail::HoleState& hole = *slot;
        const physics_detail::Body* ground = Find(hole.desc.ground);
        // An explicit height wins over the ground's own box, even if the ground is gone.
        if (hole.desc.surfaceHeight) {
            hole.surfaceY = *hole.desc.surfaceHeight;
        } else if (ground != nullptr) {
            btVector3 lo, hi;
            ground->rb->getAabb(lo, hi);
            // The top of the world bounding box is one height for the whole ground, so on a tilted
            // or uneven body it is the highest point.
            hole.surfaceY = hi.y();
        } else {
            // With no ground left and no explicit height, the surface lies below every finite
            // height.
            hole.surfaceY = -std::numeric_limits<float>::infinity();
        }

        // A sleeping body would not notice the opening arriving under it.
        const float reach = hole.desc.radius + std::max(0.0f, hole.desc.keepAwakeMargin);
        // The centre is a point on the horizontal plane: its y is world z.
        const float cx = hole.desc.centre.x, cz = hole.desc.centre.y;
        for (auto& body : bodies) {
            if (!body || body->type != BodyType::Dynamic || !body->inWorld) continue;
            btVector3 lo, hi;
            body->rb->getAabb(lo, hi);
            // Distance runs from the centre to the nearest point of the body's box, ignoring
            // height. With cx 5 and a box from x 1 to 3, dx is 2; with cx 2 it is 0. If dz is 0,
            // radius 1.5 and margin 0.5 give reach 2, and 4 <= 4 wakes the body.
            const float dx = cx - std::clamp(cx, lo.x(), hi.x());
            const float dz = cz - std::clamp(cz, lo.z(), hi.z());
            if (dx * dx + dz * dz <= reach * reach) body->rb->activate(true);
        }
    }
}

HoleId PhysicsWorld::CreateHole(const HoleOpeningDesc& desc) {
    if (impl_->Find(desc.ground) == nullptr) {
        Log::Warning("Physics: hole needs a ground body; ", desc.ground, " is unknown");
        return kNoHole;
    }
    if (!PhysicsLayers::IsValid(desc.fallingLayer)) {
        Log::Warning("Physics: hole falling layer ", desc.fallingLayer, " is out of range; no hole");
        return kNoHole;
    }
    HoleOpeningDesc fixed = desc;
    // A bad radius is replaced by 0 and the hole still made, whereas an unknown ground or bad
    // layer refuses it.
    if (!ValidRadius(fixed.radius)) {
        Log::Warning("Physics: hole radius ", fixed.radius, " is invalid; using 0");
        fixed.radius = 0.0f;
    }
    return impl_->holes.Add(fixed);
}

void PhysicsWorld::DestroyHole(HoleId hole) {
    impl_->holes.Remove(hole);
}
bool PhysicsWorld::IsValidHole(HoleId hole) const {
    return impl_->holes.Find(hole) != nullptr;
}

void PhysicsWorld::SetHoleCentre(HoleId id, Vec2 centre) {
    physics_detail::HoleState* hole = impl_->holes.Find(id);
    if (hole == nullptr) {
        Log::Warning("Physics: SetHoleCentre on unknown hole ", id);
        return;
    }
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) {
        Log::Warning("Physics: hole centre is not finite; unchanged");
        return;
    }
    hole->desc.centre = centre;
}

// Unlike CreateHole, a bad radius here keeps the old one.
void PhysicsWorld::SetHoleRadius(HoleId id, float radius) {
    physics_detail::HoleState* hole = impl_->holes.Find(id);
    if (hole == nullptr) {
        Log::Warning("Physics: SetHoleRadius on unknown hole ", id);
        return;
    }
    if (!ValidRadius(radius)) {
        Log::Warning("Physics: hole radius ", radius, " is invalid; unchanged");
        return;
    }
    hole->desc.radius = radius;
}

// Returns a copy of the descriptor, without the computed surface height; an unknown handle gives
// nullopt with no warning.
std::optional<HoleOpeningDesc> PhysicsWorld::GetHole(HoleId id) const {
    const physics_detail::HoleState* hole = impl_->holes.Find(id);
    if (hole == nullptr) return std::nullopt;
    return hole->desc;
}

}  // namespace sh
