#pragma once
// The base of the collider components. A collider gives its object's body a shape: colliders on
// an object with a Rigidbody, or on its children without a Rigidbody of their own, form one
// compound body; colliders with no Rigidbody above them make a static body per object (kinematic
// once its Transform moves). Every trigger collider gets a sensor body of its own.

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

namespace sh {

class PhysicsScene;
class Rigidbody;
namespace physics_detail {
struct BodyGroup;
}

class ColliderComponent : public Behaviour {
public:
    ColliderComponent() = default;
    // Settings only: a copy builds its own body.
    ColliderComponent(const ColliderComponent& other);
    ~ColliderComponent() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool isTrigger);
    // Offset of the shape in the object's own space (scaled with the object).
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);
    // The first solid collider of a body sets its surface.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The Rigidbody whose body this collider is part of; null for a static collider.
    Rigidbody* attachedRigidbody() const;

    // The shape in this object's own frame, sizes and centre multiplied by `scale` (the world scale).
    virtual Collider Shape(Vec3 scale) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // A size changed: the body is rebuilt before the next step or query.
    void Changed();

private:
    friend class PhysicsScene;
    bool isTrigger_ = false;
    Vec3 center_;
    float friction_ = 0.5f;
    float bounciness_ = 0.0f;
    // Owned by the scene while registered.
    PhysicsScene* scene_ = nullptr;
    physics_detail::BodyGroup* group_ = nullptr;
    Vec3 builtScale_{1, 1, 1};
    Vec3 builtOffset_;
    Quat builtTurn_;
};

}  // namespace sh
