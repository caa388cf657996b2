/*
 * Cuts circular openings into ground bodies by editing contacts as Bullet generates them.
 * HoleDispatcher installs NearCallback, which passes a pair to HoleFilter::Process when there are
 * live holes and to Bullet's default callback otherwise. Process picks the holes that match the
 * pair's ground id and falling layer. A faller whose centre is below a surface loses its contacts;
 * otherwise the default narrow phase runs and ClipToOpenings edits its result. Points moved to a
 * rim carry the address of rimPointTag, so DropRimPoints can remove them before the pair's next
 * narrow phase.
 */
#include "engine/physics/HoleFilter.h"

#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace sh::physics_detail {

namespace {

BodyId IdOf(const btCollisionObject* o) {
    return static_cast<BodyId>(o->getUserIndex());
}
int LayerOf(const btCollisionObject* o) {
    return o->getUserIndex2();
}

// Tags contact points this filter moved onto a rim; they are rebuilt from fresh contacts each step.
char rimPointTag;

void DropRimPoints(btBroadphasePair& pair) {
    if (!pair.m_algorithm) return;
    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    // Points are walked from last to first because Bullet fills a removed slot with the last
    // point, which has then already been looked at.
    for (int m = 0; m < manifolds.size(); ++m)
        for (int p = manifolds[m]->getNumContacts() - 1; p >= 0; --p)
            if (manifolds[m]->getContactPoint(p).m_userPersistentData == &rimPointTag) {
                // The tag is cleared first so that Bullet's contact-destroyed callback, if one is
                // set, is not called with it.
                manifolds[m]->getContactPoint(p).m_userPersistentData = nullptr;
                manifolds[m]->removeContactPoint(p);
            }
}

void ClearManifolds(btBroadphasePair& pair) {
    if (!pair.m_algorithm) return;
    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

// Index of the first hole whose circle holds the ground-side point, or -1.
int InsideAny(const btVector3& at, const HoleState* const* holes, int count) {
    for (int i = 0; i < count; ++i) {
        const HoleOpeningDesc& d = holes[i]->desc;
        // centre is a ground-plane pair, so its y is compared with world z.
        const float dx = at.x() - d.centre.x, dz = at.z() - d.centre.y;
        // Strict, so a point exactly on the rim is on solid ground and a radius of 0 holds
        // nothing.
        if (dx * dx + dz * dz < d.radius * d.radius) return i;
    }
    return -1;
}

// Where the ground-plane segment from `outside` to `inside` first meets the circle, as 0..1.
float RimCrossing(const btVector3& outside, const btVector3& inside, const HoleOpeningDesc& d) {
    // Solves |outside + s * (inside - outside) - centre| = radius for s and takes the smaller
    // root, the entry point. With the centre at 0, radius 1, outside at x = 3 and inside at x = 0:
    // a = 9, b = -18, c = 8, disc = 36, so s = 12 / 18 = 0.667 and the crossing is at x = 1.
    const float dx = inside.x() - outside.x(), dz = inside.z() - outside.z();
    const float fx = outside.x() - d.centre.x, fz = outside.z() - d.centre.y;
    const float a = dx * dx + dz * dz;
    // The two points coincide on the plane; 0 keeps the outside one and avoids dividing by nearly
    // zero.
    if (a < 1e-12f) return 0.0f;
    const float b = 2.0f * (fx * dx + fz * dz);
    const float c = fx * fx + fz * fz - d.radius * d.radius;
    // Rounding can push a grazing segment slightly negative, which would make the root NaN.
    const float disc = std::max(0.0f, b * b - 4.0f * a * c);
    return std::clamp((-b - std::sqrt(disc)) / (2.0f * a), 0.0f, 1.0f);
}

// Contact points over an opening are moved to the rim, toward the nearest point that is still on
// solid ground: the body then rests on the ground it really overlaps rather than only on its
// outer corners. With nothing left on solid ground every point goes.
void ClipToOpenings(btPersistentManifold& manifold, bool groundIsA, const HoleState* const* holes,
                    int count) {
    const int n = manifold.getNumContacts();
    int holeOf[MANIFOLD_CACHE_SIZE];
    int insideCount = 0;
    for (int p = 0; p < n; ++p) {
        const btManifoldPoint& point = manifold.getContactPoint(p);
        holeOf[p] =
            InsideAny(groundIsA ? point.getPositionWorldOnA() : point.getPositionWorldOnB(), holes, count);
        if (holeOf[p] >= 0) ++insideCount;
    }
    if (insideCount == 0) return;
    if (insideCount == n) {
        manifold.clearManifold();
        return;
    }
    const btTransform& t0 = manifold.getBody0()->getWorldTransform();
    const btTransform& t1 = manifold.getBody1()->getWorldTransform();
    for (int p = n - 1; p >= 0; --p) {
        if (holeOf[p] < 0) continue;
        btManifoldPoint& point = manifold.getContactPoint(p);
        const btVector3& at = groundIsA ? point.m_positionWorldOnA : point.m_positionWorldOnB;
        // Some point is still on solid ground, since insideCount is below n here, so nearest ends
        // up a valid index.
        int nearest = -1;
        float best = 0.0f;
        for (int q = 0; q < n; ++q) {
            if (holeOf[q] >= 0) continue;
            const btManifoldPoint& kept = manifold.getContactPoint(q);
            const btVector3& k = groundIsA ? kept.m_positionWorldOnA : kept.m_positionWorldOnB;
            const float dx = k.x() - at.x(), dz = k.z() - at.z();
            const float distSq = dx * dx + dz * dz;
            if (nearest < 0 || distSq < best) {
                nearest = q;
                best = distSq;
            }
        }
        const btManifoldPoint& kept = manifold.getContactPoint(nearest);
        const btVector3& keptGround = groundIsA ? kept.m_positionWorldOnA : kept.m_positionWorldOnB;
        const float s = RimCrossing(keptGround, at, holes[holeOf[p]]->desc);
        // Both sides use the same s, and so does the distance below: with kept at -0.02, this
        // point at -0.04 and s = 0.5, the rim point gets -0.03.
        const btVector3 onA = kept.m_positionWorldOnA.lerp(point.m_positionWorldOnA, s);
        const btVector3 onB = kept.m_positionWorldOnB.lerp(point.m_positionWorldOnB, s);
        // Slightly inside the rim counts as over the opening; a second hole may also hold it.
        const btVector3 rimGround = groundIsA ? onA : onB;
        // The tested point lies 0.1% short of the rim on the kept point's side, so rounding at the
        // crossing does not make the hole reject its own rim point.
        const btVector3 nudged = keptGround.lerp(rimGround, 0.999f);
        if (InsideAny(nudged, holes, count) >= 0) {
            manifold.removeContactPoint(p);
            continue;
        }
        point.m_positionWorldOnA = onA;
        point.m_positionWorldOnB = onB;
        // Bullet recomputes world positions from the local points when it refreshes a manifold, so
        // moving only the world ones would not last.
        point.m_localPointA = t0.invXform(onA);
        point.m_localPointB = t1.invXform(onB);
        point.setDistance(kept.getDistance() + (point.getDistance() - kept.getDistance()) * s);
        point.m_userPersistentData = &rimPointTag;
    }
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    // The cast holds because only HoleDispatcher's constructor installs this callback.
    const HoleFilter* holes = static_cast<HoleDispatcher&>(dispatcher).Holes();
    if (holes == nullptr || holes->Empty()) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    holes->Process(pair, dispatcher, info);
}

}  // namespace

HoleId HoleFilter::Add(const HoleOpeningDesc& desc) {
    // Without a given height surfaceY starts at 0 as a placeholder until it is refreshed.
    holes_.push_back(HoleState{desc, desc.surfaceHeight.value_or(0.0f)});
    ++live_;
    // The id is the slot index plus one. Remove empties its slot without erasing it, so other ids
    // stay valid and Add does not reuse old ones.
    return static_cast<HoleId>(holes_.size());
}

void HoleFilter::Remove(HoleId id) {
    if (Find(id) == nullptr) return;
    holes_[id - 1].reset();
    --live_;
}

HoleState* HoleFilter::Find(HoleId id) {
    if (id == kNoHole || id > holes_.size() || !holes_[id - 1]) return nullptr;
    // Points into the vector, so a later Add may leave it dangling.
    return &*holes_[id - 1];
}

const HoleState* HoleFilter::Find(HoleId id) const {
    return const_cast<HoleFilter*>(this)->Find(id);
}

void HoleFilter::Process(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                         const btDispatcherInfo& info) const {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const BodyId id0 = IdOf(o0), id1 = IdOf(o1);

    // Holes that apply to this pair; a level has one or two, so a small fixed list will do.
    constexpr int kMaxApplying = 8;
    const HoleState* applying[kMaxApplying];
    int count = 0;
    bool groundIsBody0 = false;
    for (const auto& hole : holes_) {
        // Once eight holes match, further ones are ignored for this pair.
        if (!hole || count == kMaxApplying) continue;
        const HoleOpeningDesc& d = hole->desc;
        if (d.ground == id0 && LayerOf(o1) == d.fallingLayer) {
            groundIsBody0 = true;
        } else if (d.ground == id1 && LayerOf(o0) == d.fallingLayer) {
            groundIsBody0 = false;
        } else {
            continue;
        }
        applying[count++] = &*hole;
    }
    if (count == 0) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }

    const btCollisionObject* faller = groundIsBody0 ? o1 : o0;
    // The body's own origin, not its shape's centre.
    const auto* body = static_cast<const Body*>(faller->getUserPointer());
    const float centreY = body ? body->Pose().getOrigin().y() : faller->getWorldTransform().getOrigin().y();
    for (int i = 0; i < count; ++i) {
        // One matching hole is enough, and x and z are not checked: under the surface the ground
        // stops counting even outside the circle. A centre exactly at surfaceY still collides.
        if (centreY < applying[i]->surfaceY) {
            // Skipping the narrow phase alone would leave the previous step's cached contacts for
            // the solver.
            ClearManifolds(pair);
            return;
        }
    }

    // Has to run before the narrow phase, or old rim points would stay cached beside the fresh
    // contacts.
    DropRimPoints(pair);
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (!pair.m_algorithm) return;

    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    // Bullet may order a manifold's bodies differently from the pair, so the ground side is worked
    // out per manifold by id.
    for (int m = 0; m < manifolds.size(); ++m)
        ClipToOpenings(*manifolds[m], IdOf(manifolds[m]->getBody0()) != IdOf(faller), applying, count);
}

// Only the pointer is kept, so the filter must outlive the dispatcher.
HoleDispatcher::HoleDispatcher(btCollisionConfiguration* config, const HoleFilter* holes)
    : btCollisionDispatcher(config), holes_(holes) {
    setNearCallback(NearCallback);
}

}  // namespace sh::physics_detail
