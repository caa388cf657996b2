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

    static HoleView& Current();
};

}  // namespace sh::game
