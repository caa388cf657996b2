#pragma once
// Builds collision shapes from collider values (internal header). Bad sizes are reported and
// replaced by small valid ones so a body always gets a shape.

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collider.h"

namespace sh::physics_detail {

// Owns every shape of one body; `root` is the one the body uses. A collider's offset (or a
// compound of one child) is `offset` from the body's frame. A body that only moves when told to
// uses the shape itself, placed at the offset (folded), which halves its contact work; a dynamic
// body keeps its mass centre at its own origin, so it uses `wrapper`, a one-child compound.
struct ShapeSet {
    std::vector<std::unique_ptr<btCollisionShape>> owned;
    btCollisionShape* root = nullptr;
    btCollisionShape* plain = nullptr;
    btCompoundShape* wrapper = nullptr;  // made when first needed
    btTransform offset = btTransform::getIdentity();
    btTransform offsetInverse = btTransform::getIdentity();
    bool hasOffset = false;

    bool Folded() const { return hasOffset && root == plain; }
    // Picks the wrapped or the folded form.
    void Wrap(bool wrapped);
};

ShapeSet BuildShape(const Collider& collider);

}  // namespace sh::physics_detail
