#pragma once
// Queries and settings of the current world's physics (PhysicsScene::Current()), answered in
// objects. Queries see the bodies as of the last step; the Transform edits since then reach them
// at the next step or with SyncTransforms(). Without a current world they find nothing.

#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace sh {

class GameObject;
class Rigidbody;

struct PhysicsHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
    GameObject* gameObject = nullptr;  // see PhysicsScene::ObjectOf
    Rigidbody* rigidbody = nullptr;    // null for static colliders
    BodyId body = kNoBody;
};

class Physics {
public:
    static std::optional<PhysicsHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                             LayerMask layerMask = kAllLayers,
                                             QueryTriggers triggers = QueryTriggers::Collide);
    // Every object along the ray, nearest first.
    static std::vector<PhysicsHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                              LayerMask layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);
    // Objects overlapping the box, each once, ordered by body creation.
    static std::vector<GameObject*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = {},
                                               LayerMask layerMask = kAllLayers,
                                               QueryTriggers triggers = QueryTriggers::Collide);
    static std::vector<GameObject*> OverlapSphere(Vec3 center, float radius, LayerMask layerMask = kAllLayers,
                                                  QueryTriggers triggers = QueryTriggers::Collide);

    static void SetGravity(Vec3 gravity);
    static Vec3 gravity();
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void SyncTransforms();
};

}  // namespace sh
