/*
 * Takes an item from lying still, through falling, to swallowed. Awake caches the weapon, body and
 * colliders found in the object's tree, and SetPhysicsEnabled and DisableItem then act on those
 * cached pointers, so a collider added later is missed.
 */
#include "game/hole/SuckableItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/Rigidbody.h"
#include "game/config/GameLayers.h"
#include "game/shootout/Weapon.h"

namespace sh::game {

namespace {
// A freed item loses a tenth of its spin every second.
constexpr float kAngularDrag = 0.1053605f;
}  // namespace

std::vector<SuckableItem*> SuckableItem::_instances;

SuckableItem::~SuckableItem() {
    // The destructor, OnDisable and OnDestroy each erase the item, so no path leaves a dead
    // pointer in the registry; erasing one that is already gone does nothing.
    std::erase(_instances, this);
}

void SuckableItem::Awake() {
    weapon_ = gameObject()->GetComponentInChildren<Weapon>(true);
    body_ = gameObject()->GetComponentInChildren<sh::Rigidbody>(true);
    colliders_ = gameObject()->GetComponentsInChildren<ColliderComponent>(true);
}

void SuckableItem::OnEnable() {
    _instances.push_back(this);
}

void SuckableItem::OnDisable() {
    std::erase(_instances, this);
}

void SuckableItem::OnDestroy() {
    std::erase(_instances, this);
    body_ = nullptr;
}

Vec3 SuckableItem::BodyPosition() const {
    return body_ ? body_->position() : transform()->position();
}

void SuckableItem::SetPhysicsEnabled() {
    if (physicsEnabled_) return;
    physicsEnabled_ = true;
    gameObject()->SetLayer(layers::kFalling);
    for (ColliderComponent* c : colliders_) c->gameObject()->SetLayer(layers::kFalling);
    // A body found by Awake keeps its own mass and drag and is only turned dynamic.
    if (!body_) {
        body_ = gameObject()->AddComponent<sh::Rigidbody>();
        body_->SetMass(mass);
        body_->SetAngularDrag(kAngularDrag);
    } else {
        body_->SetKinematic(false);
    }
    // The body takes the layer at once, not at the next step.
    body_->SetLayer(layers::kFalling);
    body_->WakeUp();
}

void SuckableItem::DisableItem() {
    gameObject()->SetTag("Object");
    if (body_) {
        body_->gameObject()->SetTag("Object");
        body_->SetKinematic(true);
    }
    // physicsEnabled_ stays set, so a freed item can't be made dynamic again by SetPhysicsEnabled.
    for (ColliderComponent* c : colliders_) c->SetEnabled(false);
}

}  // namespace sh::game
