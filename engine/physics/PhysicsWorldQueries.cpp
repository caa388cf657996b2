// Raycasts and overlap tests filtered by layer mask and trigger rule.

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace sh {

using physics_detail::IsFinite;
using physics_detail::ToBt;
using physics_detail::ToSh;

namespace {

// Keeps the end point of a ray finite. An infinite distance is allowed as input and ends up as
// this length.
constexpr float kMaxRayLength = 1.0e5f;

// The shared filter for rays and overlaps. It relies on each body's collision object carrying its
// id in the user index and its layer in the second user index.
bool Accepts(const btCollisionObject* object, LayerMask mask, QueryTriggers triggers) {
    if (object->getUserIndex() <= 0) return false;  // not one of our bodies (the query probe)
    // Bodies with collisions switched off carry an empty filter group.
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    // An object without a broadphase proxy has no group to read and goes on to the other tests.
    if (proxy != nullptr && proxy->m_collisionFilterGroup == 0) return false;
    if ((MaskOf(object->getUserIndex2()) & mask) == 0) return false;
    const bool isTrigger = (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    // Objects without contact response are the triggers. They are found only if the query asks for
    // QueryTriggers::Collide.
    return triggers == QueryTriggers::Collide || !isTrigger;
}

// A ray callback of Bullet's kind `Base` that skips the bodies the query does not accept.
template <typename Base>
struct FilteredRay : Base {
    FilteredRay(const btVector3& from, const btVector3& to, LayerMask m, QueryTriggers t)
        : Base(from, to), mask(m), triggers(t) {}
    // Replaces Bullet's own group and mask test. It runs before the shape is tested, so a refused
    // body neither counts as a hit nor hides what lies behind it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    LayerMask mask;
    QueryTriggers triggers;
};
using ClosestRay = FilteredRay<btCollisionWorld::ClosestRayResultCallback>;
using AllRays = FilteredRay<btCollisionWorld::AllHitsRayResultCallback>;

// Gathers the ids of bodies touching the probe. Bullet reports contact points rather than bodies,
// so an id can appear several times; RunOverlap removes the repeats.
struct Overlaps : btCollisionWorld::ContactResultCallback {
    Overlaps(const btCollisionObject* p, LayerMask m, QueryTriggers t) : probe(p), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet also reports points that are close but still apart. A distance of 0.01 is
        // skipped, while 0 or -0.02 counts as touching.
        if (point.getDistance() > 0.0f) return 0.0f;
        // The probe can arrive on either side of the pair, so the other object has to be picked by
        // comparison.
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        found.push_back(static_cast<BodyId>(other->getUserIndex()));
        return 0.0f;
    }
    const btCollisionObject* probe;
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<BodyId> found;
};

// Checks the input and rewrites it in place: afterwards the direction has unit length and the
// distance is capped. The callers depend on this, since they use direction * maxDistance as the
// ray and turn hit fractions back into distances.
bool RayInput(Vec3 origin, Vec3& direction, float& maxDistance) {
    if (!IsFinite(origin) || !IsFinite(direction) || direction.LengthSq() < 1e-12f ||
        std::isnan(maxDistance)) {
        Log::Warning("Physics: raycast with an invalid origin, direction or distance; no hit");
        return false;
    }
    // A zero or negative distance is a valid question with no hit, so it is not logged.
    if (maxDistance <= 0.0f) return false;
    direction = direction.Normalized();
    maxDistance = std::min(maxDistance, kMaxRayLength);
    return true;
}

// Tests a temporary object against the world without adding it. The shape is only borrowed and
// must outlive the call, which the callers ensure by keeping it on their stack.
std::vector<BodyId> RunOverlap(btCollisionWorld& world, btCollisionShape& shape, const btTransform& at,
                               LayerMask mask, QueryTriggers triggers) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(at);
    // Index 0 is what Accepts turns away, so the probe cannot be taken for a body.
    probe.setUserIndex(0);
    Overlaps result(&probe, mask, triggers);
    world.contactTest(&probe, result);
    // std::unique drops only neighbouring repeats, hence the sort: 7, 3, 7 becomes 3, 7, 7 and
    // then 3, 7. Callers get ids in ascending order.
    std::sort(result.found.begin(), result.found.end());
    result.found.erase(std::unique(result.found.begin(), result.found.end()), result.found.end());
    // The result is a member of a local object, which would be copied without the explicit move.
    return std::move(result.found);
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) const {
    if (!RayInput(origin, direction, maxDistance)) return std::nullopt;
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    ClosestRay ray(from, to, mask, triggers);
    impl_->world->rayTest(from, to, ray);
    if (!ray.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.body = static_cast<BodyId>(ray.m_collisionObject->getUserIndex());
    hit.point = ToSh(ray.m_hitPointWorld);
    hit.normal = ToSh(ray.m_hitNormalWorld.normalized());
    // The fraction runs from 0 at the origin to 1 at the end of the ray, so 0.25 on a ray of 80 is
    // a distance of 20.
    hit.distance = ray.m_closestHitFraction * maxDistance;
    return hit;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) const {
    std::vector<RaycastHit> hits;
    if (!RayInput(origin, direction, maxDistance)) return hits;
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    AllRays ray(from, to, mask, triggers);
    impl_->world->rayTest(from, to, ray);
    // Bullet fills parallel arrays, where one index describes the same hit in each, in no order of
    // distance.
    for (int i = 0; i < ray.m_collisionObjects.size(); ++i) {
        RaycastHit hit;
        hit.body = static_cast<BodyId>(ray.m_collisionObjects[i]->getUserIndex());
        hit.point = ToSh(ray.m_hitPointWorld[i]);
        hit.normal = ToSh(ray.m_hitNormalWorld[i].normalized());
        hit.distance = ray.m_hitFractions[i] * maxDistance;
        hits.push_back(hit);
    }
    // Nearest first; equal distances are ordered by body id so that the result does not depend on
    // the order Bullet found them in.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.body < b.body;
    });
    // A compound body can be hit once per part; keep its nearest hit.
    std::vector<RaycastHit> unique;
    // Since the hits are sorted, the first one seen for a body is its nearest. Body 4 at 2, body 7
    // at 3 and body 4 at 5 leave body 4 at 2 and body 7 at 3.
    for (const RaycastHit& hit : hits)
        if (std::none_of(unique.begin(), unique.end(),
                         [&](const RaycastHit& u) { return u.body == hit.body; }))
            unique.push_back(hit);
    return unique;
}

std::vector<BodyId> PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask,
                                             QueryTriggers triggers) const {
    if (!IsFinite(center) || !IsFinite(halfExtents) || halfExtents.x <= 0 || halfExtents.y <= 0 ||
        halfExtents.z <= 0) {
        Log::Warning("Physics: OverlapBox with an invalid centre or size; nothing found");
        return {};
    }
    btBoxShape box(ToBt(halfExtents));
    // The margin must stay smaller than the thinnest half extent or the box's inner core would
    // vanish. Half extents of 1 give a margin of 0.02, and a thinnest one of 0.01 gives 0.005. The
    // outer size does not change, as Bullet takes the margin out of the box.
    box.setMargin(std::min({0.04f, halfExtents.x, halfExtents.y, halfExtents.z}) * 0.5f);
    return RunOverlap(*impl_->world, box, ToBt(center, rotation.Normalized()), mask, triggers);
}

std::vector<BodyId> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                                QueryTriggers triggers) const {
    if (!IsFinite(center) || !std::isfinite(radius) || radius <= 0.0f) {
        Log::Warning("Physics: OverlapSphere with an invalid centre or radius; nothing found");
        return {};
    }
    btSphereShape sphere(radius);
    // A sphere looks the same from all sides, so a default rotation will do.
    return RunOverlap(*impl_->world, sphere, ToBt(center, Quat{}), mask, triggers);
}

}  // namespace sh
