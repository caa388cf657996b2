#include "game/powerups/PowerupVisuals.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/hole/PlayerController.h"

namespace sh::game {

float MagnetRing::ReachInMetres(float holeSize, float worldScale, bool super, float superMultiplier) {
    // The magnet scan's outer bound: the swallow radius plus 5/7 of the hole's size (times
    // the super multiplier).
    const float range = 5.0f / 7.0f * holeSize * (super ? superMultiplier : 1.0f);
    return (holeSize / 2.3f + range) * worldScale;
}

void MagnetRing::OnEnable() {
    phase_ = 0;
    LateUpdate();
}

void MagnetRing::LateUpdate() {
    if (!hole) return;
    phase_ += time().deltaTime;
    const float reach =
        ReachInMetres(hole->HoleSize(), hole->worldScale, hole->isMagnetSuper, hole->superMagnetRangeMultiplier);
    // A slow breath of 4 % around the reach, so the ring reads as something at work.
    const float breath = 1.0f + 0.04f * std::sin(phase_ * 4.0f);
    Transform* t = transform();
    const Vec3 parent = t->parent() ? t->parent()->lossyScale() : Vec3::One();
    const float s = reach * breath;
    t->SetLocalScale({parent.x != 0 ? s / parent.x : s, 1, parent.z != 0 ? s / parent.z : s});
    t->SetLocalEulerAngles({0, phase_ * 40.0f, 0});
}

}  // namespace sh::game
