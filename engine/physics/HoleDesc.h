#pragma once
// An opening in a ground body: bodies on `fallingLayer` ignore the ground's contacts inside the
// circle and, once their centre is below the surface, the ground altogether.

#include <optional>

#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace sh {

struct HoleOpeningDesc {
    BodyId ground = kNoBody;
    int fallingLayer = 0;
    Vec2 centre;  // x and z on the ground plane
    float radius = 0.5f;
    // Height of the ground's top face; the top of the ground's bounds when not given.
    std::optional<float> surfaceHeight;
    // Dynamic bodies whose bounds come this close to the circle are kept awake.
    float keepAwakeMargin = 0.5f;
};

}  // namespace sh
