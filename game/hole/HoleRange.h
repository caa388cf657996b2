#pragma once
// The hole's range rule: an item is in range when its body's horizontal squared distance to
// the hole lies between the squared bounds (no square roots, no physics queries). Distances
// are measured in hole units: world metres divided by the hole's world scale.

#include "engine/math/Math.h"

namespace sh::game {

struct HoleRangeRule {
    float inner2 = 0;         // closer^2
    float reducedInner2 = 0;  // (closer - 0.1)^2, for heavy weapons when reduction is on
    float outer2 = 0;         // further^2 + slack
    bool reduceClosePoint = false;
    float worldToUnits2 = 1;  // 1 / worldScale^2
    Vec3 hole;

    // Level of the weapons that get the reduced inner bound.
    static constexpr int kReducedFromWeaponLevel = 6;
    static constexpr float kClosePointReduction = 0.1f;

    static HoleRangeRule Make(Vec3 holePosition, float closer, float further, bool reduceClosePoint,
                              float slack, float worldScale) {
        HoleRangeRule r;
        r.hole = holePosition;
        r.inner2 = closer * closer;
        float reduced = closer > kClosePointReduction ? closer - kClosePointReduction : 0.0f;
        r.reducedInner2 = reduced * reduced;
        r.outer2 = further * further + slack;
        r.reduceClosePoint = reduceClosePoint;
        r.worldToUnits2 = worldScale > 0 ? 1.0f / (worldScale * worldScale) : 1.0f;
        return r;
    }

    // weaponLevel 0 for an item without a weapon.
    bool Accepts(Vec3 body, int weaponLevel) const {
        float dx = hole.x - body.x, dz = hole.z - body.z;
        float d2 = (dx * dx + dz * dz) * worldToUnits2;
        float in2 = reduceClosePoint && weaponLevel >= kReducedFromWeaponLevel ? reducedInner2 : inner2;
        return in2 <= d2 && d2 <= outer2;
    }
};

}  // namespace sh::game
