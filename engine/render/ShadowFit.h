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

// How far along its view a perspective camera sees a ground plane at height `groundY`: the
// deepest hit of its four corner rays, plus `reach` for what stands on the ground. `fallback`
// when a corner looks at or above the horizon (or the camera is orthographic or below the
// plane). A shadow distance that stops there spends the map's texels on the visible ground.
float GroundShadowDistance(const Camera& camera, float aspect, float groundY, float reach, float fallback);

}  // namespace sh
