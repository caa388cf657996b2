/*
 * Converts points between world space and frame pixels for a camera, and builds the planes that
 * culling tests bounding spheres against. The way to the screen goes through the view and
 * projection matrices, while the way back is worked out directly from the field of view or
 * orthographic size, so a change to one mapping must be matched in the other. Both take their
 * aspect from the camera's pixel viewport, not from the whole frame.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace sh {

// The result counts lengths of ray.direction: from y = 10 with direction.y = -0.5, height 0 gives
// 20. A negative result means no hit ahead, either because the plane lies behind the origin or
// because the ray is nearly parallel to it.
float RayPlaneY(const Ray& ray, float height) {
    if (std::fabs(ray.direction.y) < 1e-8f) return -1.0f;
    return (height - ray.origin.y) / ray.direction.y;
}

Mat4 Camera::ViewMatrix() const {
    const Vec3 r = Right(), u = Up(), f = Forward();
    Mat4 v;
    v(0, 0) = r.x;
    v(0, 1) = r.y;
    v(0, 2) = r.z;
    v(0, 3) = -Dot(r, position);
    v(1, 0) = u.x;
    v(1, 1) = u.y;
    v(1, 2) = u.z;
    v(1, 3) = -Dot(u, position);
    v(2, 0) = -f.x;
    v(2, 1) = -f.y;
    v(2, 2) = -f.z;
    v(2, 3) = Dot(f, position);
    return v;
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // The negated test also catches a NaN aspect, which "aspect <= 0" would let through.
    if (!(aspect > 0)) aspect = 1.0f;
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect;
        return Mat4::Orthographic(-w, w, -h, h, nearClip, farClip);
    }
    return Mat4::Perspective(Clamp(fieldOfView, 1.0f, 179.0f), aspect, nearClip, farClip);
}

ScreenRect Camera::PixelViewport(int frameWidth, int frameHeight) const {
    return {viewport.x * frameWidth, viewport.y * frameHeight, viewport.width * frameWidth,
            viewport.height * frameHeight};
}

Ray Camera::ScreenPointToRay(Vec2 screen, int frameWidth, int frameHeight) const {
    // Two points under the same pixel, one unit apart in depth, give the direction for both
    // projections: perspective rays fan out, orthographic ones stay parallel. The ray starts on
    // the near plane, not at the camera.
    const Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClip}, frameWidth, frameHeight);
    const Vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClip + 1.0f}, frameWidth, frameHeight);
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, int frameWidth, int frameHeight) const {
    const ScreenRect vp = PixelViewport(frameWidth, frameHeight);
    const Vec4 clip =
        ProjectionMatrix(vp.width / std::max(vp.height, 1.0f)) * (ViewMatrix() * Vec4(world, 1));
    const float depth = Dot(world - position, Forward());
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const float nx = clip.x / w, ny = clip.y / w;
    return {vp.x + (nx * 0.5f + 0.5f) * vp.width, vp.y + (0.5f - ny * 0.5f) * vp.height, depth};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen, int frameWidth, int frameHeight) const {
    const ScreenRect vp = PixelViewport(frameWidth, frameHeight);
    const float aspect = vp.width / std::max(vp.height, 1.0f);
    const float nx = (screen.x - vp.x) / std::max(vp.width, 1.0f) * 2 - 1;
    const float ny = 1 - (screen.y - vp.y) / std::max(vp.height, 1.0f) * 2;
    // In view space the camera looks down -Z; x right, y up.
    Vec3 view;
    if (orthographic) {
        view = {nx * orthographicSize * aspect, ny * orthographicSize, -screen.z};
    } else {
        // Half the view height at distance 1. A 90 degree field gives t = 1, so at screen.z = 10
        // the top edge is 10 units above the centre. The clamp must match the one in
        // ProjectionMatrix.
        const float t = std::tan(Clamp(fieldOfView, 1.0f, 179.0f) * kDeg2Rad * 0.5f);
        view = {nx * t * aspect * screen.z, ny * t * screen.z, -screen.z};
    }
    return position + Right() * view.x + Up() * view.y + Forward() * (-view.z);
}

Frustum Frustum::FromMatrix(const Mat4& m) {
    Frustum f;
    auto row = [&](int r) { return Vec4(m(r, 0), m(r, 1), m(r, 2), m(r, 3)); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vec4 a, Vec4 b, float s) {
        return Vec4(a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, a.w + b.w * s);
    };
    // A row times a point is one clip coordinate, so r3 + r0 >= 0 means x >= -w and r3 - r0 >= 0
    // means x <= w. The next pairs do the same for y and z.
    f.planes[0] = add(r3, r0, 1);
    f.planes[1] = add(r3, r0, -1);
    f.planes[2] = add(r3, r1, 1);
    f.planes[3] = add(r3, r1, -1);
    f.planes[4] = add(r3, r2, 1);
    f.planes[5] = add(r3, r2, -1);
    // With unit normals, dot(plane.xyz, p) + plane.w is a distance in world units, which the
    // sphere tests compare with the radius.
    for (Vec4& p : f.planes) {
        const float len = p.xyz().Length();
        if (len > 1e-12f) p = Vec4(p.x / len, p.y / len, p.z / len, p.w / len);
    }
    return f;
}

// Rejects only when both ends are beyond the same plane. Ends outside different planes may still
// have the middle of the sweep in view, so they are kept.
bool Frustum::IntersectsSweptSphere(Vec3 c, float radius, Vec3 sweep) const {
    const Vec3 end = c + sweep;
    for (const Vec4& p : planes)
        if (Dot(p.xyz(), c) + p.w < -radius && Dot(p.xyz(), end) + p.w < -radius) return false;
    return true;
}

bool Frustum::IntersectsSphere(Vec3 c, float radius) const {
    for (const Vec4& p : planes)
        if (Dot(p.xyz(), c) + p.w < -radius) return false;
    return true;
}

}  // namespace sh
