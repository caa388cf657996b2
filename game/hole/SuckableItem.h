#pragma once
// Anything the hole can swallow. Enabled items list themselves, in enable order, in one static
// registry the hole scans. An item rests static on its normal layer until the hole first
// finds it in range; from then on it is a free body on the falling layer, for good.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace sh::game {

class Weapon;

class SuckableItem : public Behaviour {
public:
    SuckableItem() = default;
    // A copy gets its own body when it is first enabled.
    SuckableItem(const SuckableItem& other);
    ~SuckableItem() override;

    static const std::vector<SuckableItem*>& Instances() { return _instances; }

    // The body's shape (relative to the object) and mass; the body is made at once when the
    // item is enabled in a level, else when it next is.
    void Configure(const Collider& collider, float mass);
    // A new shape for the body (the item was rescaled).
    void SetShape(const Collider& collider);

    Weapon* weapon() const { return weapon_; }
    BodyId Rigidbody() const { return body_; }
    bool PhysicsEnabled() const { return physicsEnabled_; }
    // Horizontal position of the body (x, z); the object's own position without a body.
    Vec3 BodyPosition() const;

    // One way: falling layer, dynamic, its pose copied back to the object every step.
    void SetPhysicsEnabled();
    // After it dropped in: kinematic again, out of the simulation, tagged "Object".
    void DisableItem();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static std::vector<SuckableItem*> _instances;
    void CreateBody();

    Collider collider_;
    float mass_ = 1;
    bool configured_ = false;
    Weapon* weapon_ = nullptr;
    BodyId body_ = kNoBody;
    bool physicsEnabled_ = false;
};

}  // namespace sh::game
