/*
 * Turns the camera's view into the sun's shadow projection and works out how far that shadow needs
 * to reach. FitShadow wraps the near slice of the view in a sphere, looks at it along the light
 * and snaps the result to texels. GroundShadowDistance gives a distance that suits the light's
 * shadowDistance, which FitShadow reads. Neither keeps state between calls.
 */
#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

namespace sh {

ShadowView FitShadow(const Camera& camera, float aspect, const DirectionalLight& light, int mapSize) {
    const float nearD = camera.nearClip;
    const float farD = std::max(nearD + 0.01f, std::min(camera.farClip, light.shadowDistance));
    const Vec3 f = camera.Forward(), r = camera.Right(), u = camera.Up();
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: 1 is right, 2 is up, 4 is far, so i = 5 is far, right and
        // low.
        const float d = (i & 4) ? farD : nearD;
        float hh, hw;
        if (camera.orthographic) {
            hh = camera.orthographicSize;
        } else {
            hh = std::tan(Clamp(camera.fieldOfView, 1.0f, 179.0f) * kDeg2Rad * 0.5f) * d;
        }
        hw = hh * aspect;
        corners[i] = camera.position + f * d + r * ((i & 1) ? hw : -hw) + u * ((i & 2) ? hh : -hh);
    }
    Vec3 center;
    for (const Vec3& c : corners) center += c;
    center = center / 8.0f;
    // A sphere keeps its size as the camera turns, so a texel keeps its size in the world and the
    // snapping below can hold.
    float radius = 0;
    for (const Vec3& c : corners) radius = std::max(radius, Distance(c, center));
    radius = std::max(radius, 0.5f);

    Vec3 dir = light.direction.Normalized();
    if (dir.LengthSq() == 0) dir = {0, -1, 0};
    const Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    // Casters up to a radius behind the visible slice still throw shadows into it.
    const float back = radius * 2.0f;
    const Mat4 view = Mat4::LookAt(center - dir * back, center, up);
    const Mat4 proj = Mat4::Orthographic(-radius, radius, -radius, radius, 0.0f, back + radius);
    Mat4 vp = proj * view;

    // Snap the projected origin to a texel.
    const Vec4 origin = vp * Vec4(0, 0, 0, 1);
    // Clip space is 2 wide, so half the map is texels per unit: with 1024 texels, x = 0.3 lands on
    // 153.6 and moves by 0.4 / 512 to 154.
    const float half = float(std::max(mapSize, 1)) * 0.5f;
    const float sx = origin.x * half, sy = origin.y * half;
    Mat4 snap = Mat4::Translation({(std::round(sx) - sx) / half, (std::round(sy) - sy) / half, 0});
    return {snap * vp, center, radius, back + radius};
}

float GroundShadowDistance(const Camera& camera, float aspect, float groundY, float reach, float fallback) {
    const float height = camera.position.y - groundY;
    if (camera.orthographic || !(height > 0.0f)) return fallback;
    const float tanY = std::tan(Clamp(camera.fieldOfView, 1.0f, 179.0f) * kDeg2Rad * 0.5f), tanX = tanY * aspect;
    const Vec3 f = camera.Forward(), r = camera.Right(), u = camera.Up();
    float deepest = 0;
    for (int i = 0; i < 4; ++i) {
        // A corner ray with a forward component of 1: its hit's parameter is its depth.
        const Vec3 ray = f + r * ((i & 1) ? tanX : -tanX) + u * ((i & 2) ? tanY : -tanY);
        if (ray.y > -1e-4f) return fallback;
        deepest = std::max(deepest, height / -ray.y);
    }
    return std::min(deepest + std::max(reach, 0.0f), fallback);
}

}  // namespace sh
