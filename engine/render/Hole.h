#pragma once
// The opening in the ground: grounds with Material::cutByHole lose this disc, a dark wall
// runs down from its rim, and a glowing ring around it shows a fill fraction.

#include "engine/math/Math.h"

namespace sh {

struct HoleDesc {
    bool enabled = false;
    Vec3 center;  // on the ground surface
    float radius = 1.0f;
    float depth = 4.0f;
    Color wallTop{0.16f, 0.13f, 0.24f};
    Color wallBottom{0.0f, 0.0f, 0.0f};
    bool ring = true;
    Color ringColor{0.35f, 0.8f, 1.0f};
    float ringWidth = 0.15f;  // world units outward from the rim
    // 0..1 of the ring lit, sweeping from the rim's +Z side toward +X (clockwise seen from
    // above with +Z up the screen).
    float fill = 0.0f;
    // The ring's pattern: a second colour laid over `ringColor` by one of the patterns below,
    // `ringPatternCount` repeats round the rim.
    enum class Pattern : int { Solid = 0, Stripes, Dots, Checker, Gradient, Zigzag, Double, Spiral };
    Pattern ringPattern = Pattern::Solid;
    Color ringColor2{0.35f, 0.8f, 1.0f};
    float ringPatternCount = 0;
    bool operator==(const HoleDesc&) const = default;
};

}  // namespace sh
