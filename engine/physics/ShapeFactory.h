#pragma once
// Builds collision shapes from collider values (internal header). Bad sizes are reported and
// replaced by small valid ones so a body always gets a shape.

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collider.h"

namespace sh::physics_detail {

// Owns every shape of one body; `root` is the one the body uses.
struct ShapeSet {
    std::vector<std::unique_ptr<btCollisionShape>> owned;
    btCollisionShape* root = nullptr;
};

ShapeSet BuildShape(const Collider& collider);

}  // namespace sh::physics_detail
