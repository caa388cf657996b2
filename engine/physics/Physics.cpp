/*
 * Answers physics queries in terms of GameObjects rather than bodies. Each query gets the current
 * scene through Ready(), asks its physics world, and maps the resulting body ids back through the
 * scene, dropping bodies that no component owns. Settings go straight to the physics world without
 * a flush. PhysicsScene::Current() makes the scene if the current world has none, so even a getter
 * here can create one.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/PhysicsScene.h"

namespace sh {

namespace {

// Null only when there is no current world. Flush handles pending component work, such as joints
// not made yet, but moved Transforms are not pushed until a step or SyncTransforms().
PhysicsScene* Ready() {
    PhysicsScene* scene = PhysicsScene::Current();
    if (scene) scene->Flush();
    return scene;
}

std::optional<PhysicsHit> ToHit(const PhysicsScene& scene, const RaycastHit& hit) {
    GameObject* object = scene.ObjectOf(hit.body);
    if (!object) return std::nullopt;  // a body made on the world directly
    return PhysicsHit{hit.point, hit.normal, hit.distance, object, scene.RigidbodyOf(hit.body), hit.body};
}

// Several bodies can belong to one object, for example a solid body and a sensor, so repeats are
// dropped and the first position kept: bodies of A, B, A give A, B. The search is linear in the
// objects found so far.
std::vector<GameObject*> ToObjects(const PhysicsScene& scene, const std::vector<BodyId>& bodies) {
    std::vector<GameObject*> out;
    for (BodyId body : bodies) {
        GameObject* object = scene.ObjectOf(body);
        if (object && std::find(out.begin(), out.end(), object) == out.end()) out.push_back(object);
    }
    return out;
}

}  // namespace

std::optional<PhysicsHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                           LayerMask layerMask, QueryTriggers triggers) {
    PhysicsScene* scene = Ready();
    if (!scene) return std::nullopt;
    // The single nearest hit is tried first; the costlier full cast runs only when that hit has no
    // object behind it.
    const auto hit = scene->physics().Raycast(origin, direction, maxDistance, layerMask, triggers);
    if (!hit) return std::nullopt;
    if (auto found = ToHit(*scene, *hit)) return found;
    // The nearest body is not a component's: look past it.
    for (const RaycastHit& h :
         scene->physics().RaycastAll(origin, direction, maxDistance, layerMask, triggers))
        if (auto found = ToHit(*scene, h)) return found;
    return std::nullopt;
}

std::vector<PhysicsHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            LayerMask layerMask, QueryTriggers triggers) {
    std::vector<PhysicsHit> out;
    PhysicsScene* scene = Ready();
    if (!scene) return out;
    // Unlike the overlap queries, hits are not merged by object, so one with two bodies on the ray
    // can appear twice.
    for (const RaycastHit& h :
         scene->physics().RaycastAll(origin, direction, maxDistance, layerMask, triggers))
        if (auto found = ToHit(*scene, h)) out.push_back(*found);
    return out;
}

std::vector<GameObject*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                             LayerMask layerMask, QueryTriggers triggers) {
    PhysicsScene* scene = Ready();
    if (!scene) return {};
    return ToObjects(*scene, scene->physics().OverlapBox(center, halfExtents, rotation, layerMask, triggers));
}

std::vector<GameObject*> Physics::OverlapSphere(Vec3 center, float radius, LayerMask layerMask,
                                                QueryTriggers triggers) {
    PhysicsScene* scene = Ready();
    if (!scene) return {};
    return ToObjects(*scene, scene->physics().OverlapSphere(center, radius, layerMask, triggers));
}

void Physics::SetGravity(Vec3 gravity) {
    // Without a current world the value is dropped, not kept for a later one.
    if (PhysicsScene* scene = PhysicsScene::Current()) scene->physics().SetGravity(gravity);
}

Vec3 Physics::gravity() {
    PhysicsScene* scene = PhysicsScene::Current();
    // Without a world this reports the default a new PhysicsSettings holds.
    return scene ? scene->physics().Gravity() : PhysicsSettings{}.gravity;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsScene* scene = PhysicsScene::Current())
        scene->physics().SetLayerCollision(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsScene* scene = PhysicsScene::Current();
    // The world stores which layers collide, the opposite of ignoring, hence the negation here and
    // in the setter. Without a world no pair counts as ignored.
    return scene && !scene->physics().LayersCollide(layerA, layerB);
}

void Physics::SyncTransforms() {
    if (PhysicsScene* scene = PhysicsScene::Current()) scene->SyncTransforms();
}

}  // namespace sh
