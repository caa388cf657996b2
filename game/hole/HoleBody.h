#pragma once
// The hole's bodies: a kinematic mover the joystick drives, with rim walls under the surface
// that are pushed out as the hole grows, the counting sphere under the opening, and the opening
// in the level's ground. They sit on an object of their own, since the hole's visible Transform
// trails the mover; the counting sphere's contacts go on to the hole.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sh {
class BoxCollider;
class HoleOpening;
class Rigidbody;
class SphereCollider;
}  // namespace sh

namespace sh::game {

class PlayerController;

class HoleBody : public Behaviour {
public:
    HoleBody() = default;
    HoleBody(const HoleBody&) = delete;

    // A root object named "HoleBody" at `position` on the hole layer, reporting to `hole`.
    static HoleBody* Create(World& world, PlayerController* hole, Vec3 position);

    PlayerController* hole = nullptr;

    Vec3 position() const;
    // At once: the mover, the counting sphere and the opening's centre.
    void PlaceAt(Vec3 position);
    // The mover travels there during the next step, pushing what is in the way; the opening
    // stands there for that step.
    void MoveTo(Vec3 position);
    // The opening in `ground`'s colliders (none until a ground is given).
    void SetGround(GameObject* ground);
    // The opening's radius in metres; the rim stands just outside it and the counting sphere,
    // of the same radius, under it.
    void SetOpeningRadius(float radius);

    void OnTriggerEnter(GameObject* other) override;
    void OnTriggerExit(GameObject* other) override;

private:
    sh::Rigidbody* mover_ = nullptr;
    SphereCollider* detector_ = nullptr;
    std::vector<BoxCollider*> rim_;
    HoleOpening* opening_ = nullptr;
    float radius_ = 0.5f;
    Vec2 centre_;
};

}  // namespace sh::game
