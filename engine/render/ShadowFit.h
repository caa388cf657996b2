#pragma once
// Where the sun's shadow map looks: an orthographic box round the part of the camera's
// view within the shadow distance, snapped to whole texels so shadows do not shimmer as
// the camera moves.

#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"

namespace sh {

struct ShadowView {
    Mat4 viewProjection;
    Vec3 center;
    float radius = 0;
    float depthRange = 1;  // world units from the near to the far plane
};

ShadowView FitShadow(const Camera& camera, float aspect, const DirectionalLight& light, int mapSize);

}  // namespace sh
