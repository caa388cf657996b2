#include "game/hole/ScreenSteering.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/visual/CameraComponent.h"

namespace sh::game {

namespace {

// `v` flattened onto the ground and made unit length; `fallback` when it stands upright.
Vec3 Flat(Vec3 v, Vec3 fallback) {
    Vec3 f{v.x, 0, v.z};
    const float len = f.Length();
    return len < 1e-4f ? fallback : f / len;
}

}  // namespace

ScreenGroundBasis GroundBasisFor(Quat r) {
    ScreenGroundBasis b;
    b.right = Flat(r * Vec3{1, 0, 0}, b.right);
    // Looking straight down the forward axis flattens to nothing, looking level the up axis
    // does; their sum points up the screen on the ground in every pitch between.
    b.up = Flat(r * Vec3{0, 0, 1} + r * Vec3{0, 1, 0}, b.up);
    return b;
}

ScreenGroundBasis MainCameraGroundBasis(const World& world) {
    const CameraComponent* cam = CameraComponent::Main(world);
    if (!cam) return {};
    return GroundBasisFor(cam->transform()->rotation());
}

}  // namespace sh::game
