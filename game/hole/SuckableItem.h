#pragma once
// Anything the hole can swallow. Enabled items list themselves, in enable order, in one static
// registry the hole scans. An item lies on its normal layer with colliders only (a static body
// the physics leaves out of every per-step loop) until the hole first finds it in range; from
// then on it carries a Rigidbody on the falling layer, for good.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sh {
class ColliderComponent;
class Rigidbody;
}  // namespace sh

namespace sh::game {

class Weapon;

class SuckableItem : public Behaviour {
public:
    SuckableItem() = default;
    // Settings only: the copy finds its own weapon, colliders and body when it wakes.
    SuckableItem(const SuckableItem& other) : Behaviour(other), mass(other.mass) {}
    ~SuckableItem() override;

    static const std::vector<SuckableItem*>& Instances() { return _instances; }

    // Of the body the item gets when it is freed.
    float mass = 1;

    Weapon* weapon() const { return weapon_; }
    // The item's body once it is freed; null while it lies there.
    sh::Rigidbody* Rigidbody() const { return body_; }
    const std::vector<ColliderComponent*>& Colliders() const { return colliders_; }
    bool PhysicsEnabled() const { return physicsEnabled_; }
    // Where the body is (the object's own position while it lies there).
    Vec3 BodyPosition() const;

    // One way: falling layer, a dynamic body whose pose the object follows.
    void SetPhysicsEnabled();
    // After it dropped in: kinematic, its colliders off, tagged "Object".
    void DisableItem();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static std::vector<SuckableItem*> _instances;

    Weapon* weapon_ = nullptr;
    sh::Rigidbody* body_ = nullptr;
    std::vector<ColliderComponent*> colliders_;
    bool physicsEnabled_ = false;
};

}  // namespace sh::game
