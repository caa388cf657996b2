#pragma once
// One object's bodies inside a PhysicsScene (internal header): the solid body of a Rigidbody or
// of an object's static colliders, and one sensor body per trigger collider.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace sh {

class GameObject;
class Rigidbody;
class ColliderComponent;

namespace physics_detail {

struct TriggerPart {
    ColliderComponent* collider = nullptr;
    BodyId body = kNoBody;
    Vec3 position;  // the collider object's pose as last given to the body
    Quat rotation;
    bool moved = false;  // static sensors turn kinematic once they move
};

struct BodyGroup {
    GameObject* owner = nullptr;
    std::uint64_t ownerId = 0;
    Rigidbody* rigidbody = nullptr;
    std::vector<ColliderComponent*> colliders;  // enabled ones, in the order they were enabled
    BodyId body = kNoBody;
    bool standIn = false;  // a bare Rigidbody's body: a small shape that touches nothing
    std::vector<TriggerPart> triggers;
    bool dirty = false;  // the shape or settings changed: rebuild before the next use
    bool moved = false;  // static colliders turn kinematic once their Transform moves
    // The owner's Transform pose as last synchronised (read back from the Transform, so an
    // unchanged Transform compares equal), and the body pose last written into it.
    Vec3 position;
    Quat rotation;
    Vec3 bodyPosition;
    Quat bodyRotation;
    std::optional<Vec3> movePosition;
    std::optional<Quat> moveRotation;
    bool queued = false;     // in the scene's push queue
    bool moving = false;     // in the scene's list of bodies pulled after each step
    bool movedThisStep = false;  // a kinematic move was sent for the coming step
    bool pulledAsleep = false;   // asleep when last pulled: its Transform is where it rests
    bool repull = false;         // moved by an ancestor's pull: its own pull writes it back
};

}  // namespace physics_detail
}  // namespace sh
