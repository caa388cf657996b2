#pragma once
// The sun, the ambient light, fog and the sky behind everything.

#include "engine/math/Math.h"

namespace sh {

struct DirectionalLight {
    Vec3 direction{-0.35f, -1.0f, -0.45f};  // the way the light travels
    Color color = Color::White();
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.6f;   // 0 no darkening .. 1 full
    float shadowDistance = 60.0f;  // shadows are drawn this far from the camera
    float shadowSoftness = 1.5f;   // filter radius in shadow-map texels
    float shadowBias = 0.03f;      // world units, against shadow acne
    // How far from a caster its shadow may fall; casters further from the view are skipped.
    float shadowReach = 4.0f;
    bool operator==(const DirectionalLight&) const = default;
};

struct Fog {
    bool enabled = false;
    Color color{0.8f, 0.9f, 1.0f};
    float start = 20.0f;  // linear, by distance from the camera
    float end = 60.0f;
    bool operator==(const Fog&) const = default;
};

// Colours by the elevation of the view direction: `bottom` straight down, `horizon` level,
// `top` straight up.
struct SkyGradient {
    Color top{0.45f, 0.72f, 1.0f};
    Color horizon{0.85f, 0.93f, 1.0f};
    Color bottom{0.7f, 0.85f, 0.98f};
    bool operator==(const SkyGradient&) const = default;
};

struct Environment {
    Color ambient{0.45f, 0.47f, 0.52f};
    Fog fog;
    SkyGradient sky;
    bool operator==(const Environment&) const = default;
};

}  // namespace sh
