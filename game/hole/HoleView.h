#pragma once
// What the renderer needs to draw the hole's opening and ring: published by the hole every
// frame, read by whoever draws the scene (it hands it to the scene renderer's hole).

#include "engine/math/Math.h"

namespace sh::game {

struct HoleView {
    bool enabled = false;
    Vec3 center;       // on the ground surface
    float radius = 0;  // metres
    float fill = 0;    // ring fill 0..1 toward the next size-up
    Color ringColor{0.35f, 0.8f, 1.0f, 1.0f};
    // The active skin's rim: second colour, pattern (HoleDesc::Pattern), repeats, width
    // factor and the inner wall's top colour.
    Color ringColor2{0.35f, 0.8f, 1.0f, 1.0f};
    int ringPattern = 0;
    float ringPatternCount = 0;
    float rimWidth = 1;
    Color wallColor{0.07f, 0.06f, 0.11f, 1.0f};

    static HoleView& Current();
};

}  // namespace sh::game
