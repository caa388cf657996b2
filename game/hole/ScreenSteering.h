#pragma once
// The stick's axes are in screen terms (x right, y up the screen). The hole moves on the
// ground, so the axes are turned into a ground direction through the camera that shows it:
// pushing up moves the hole up the screen whatever way the camera faces or how far out it is.

#include "engine/math/Math.h"

namespace sh {
class Transform;
class World;
}  // namespace sh

namespace sh::game {

// The ground (x, z) directions that look like "right" and "up" on the screen of a camera with
// the given rotation. Unit length; for a camera without roll they are at right angles.
struct ScreenGroundBasis {
    Vec3 right{1, 0, 0};
    Vec3 up{0, 0, 1};
};

ScreenGroundBasis GroundBasisFor(Quat cameraRotation);
// The main camera's basis, or the fixed one (right = +x, up = +z) when there is no camera.
ScreenGroundBasis MainCameraGroundBasis(const World& world);

// Stick axes → a ground step direction (y = 0), same length as the axes.
inline Vec3 GroundDirection(Vec2 axes, const ScreenGroundBasis& b) {
    return b.right * axes.x + b.up * axes.y;
}

}  // namespace sh::game
