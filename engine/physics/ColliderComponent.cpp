/*
 * Keeps a collider registered with its world's PhysicsScene while enabled and reports setting
 * changes to it. Nothing here assigns scene_ or group_ after construction: they follow from
 * AddCollider and RemoveCollider, and every use tests them first.
 */
#include "engine/physics/ColliderComponent.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsSceneGroup.h"

namespace sh {

// scene_, group_ and the built values are left at their defaults, so destroying an unregistered
// copy cannot unregister the source.
ColliderComponent::ColliderComponent(const ColliderComponent& o)
    : Behaviour(o),
      isTrigger_(o.isTrigger_),
      center_(o.center_),
      friction_(o.friction_),
      bounciness_(o.bounciness_) {}

ColliderComponent::~ColliderComponent() {
    if (scene_) scene_->RemoveCollider(this);
}

void ColliderComponent::OnEnable() {
    if (!scene_) PhysicsScene::For(world()).AddCollider(this);
}

void ColliderComponent::OnDisable() {
    if (scene_) scene_->RemoveCollider(this);
}

void ColliderComponent::Changed() {
    // Without a group there is no body to rebuild; the new value just waits in its field.
    if (scene_ && group_) scene_->MarkDirty(group_);
}

Rigidbody* ColliderComponent::attachedRigidbody() const {
    return group_ ? group_->rigidbody : nullptr;
}

void ColliderComponent::SetTrigger(bool isTrigger) {
    if (isTrigger_ == isTrigger) return;
    isTrigger_ = isTrigger;
    Changed();
}

void ColliderComponent::SetCenter(Vec3 center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Log::Warning("Collider: centre is not finite; unchanged");
        return;
    }
    if (center == center_) return;
    center_ = center;
    Changed();
}

void ColliderComponent::SetFriction(float friction) {
    friction_ = friction;
    Changed();
}

void ColliderComponent::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    Changed();
}

}  // namespace sh
