#pragma once
// A view into the scene. The camera looks along its rotation's +Z (a Transform's forward)
// with its +X (right) to the right of the screen and +Y up.
//
// Screen points are pixels of the frame being drawn: origin top-left, y down.

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/render/RenderTypes.h"

namespace sh {

enum class ClearMode {
    SolidColor,  // fill with `background`
    Sky,         // the environment's sky gradient
    DepthOnly,   // keep what earlier cameras drew, clear depth
    Nothing,
};

// Part of the frame a camera draws into, in 0..1 of its size, origin top-left.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
    bool operator==(const ViewportRect&) const = default;
};

struct Camera {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height when orthographic
    ClearMode clear = ClearMode::SolidColor;
    Color background{0.19f, 0.3f, 0.47f};
    bool enabled = true;
    float depth = 0;  // cameras draw from low depth to high
    ViewportRect viewport;
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit n draws items on layer n
    bool shadows = true;

    bool operator==(const Camera&) const = default;
    Vec3 Forward() const { return rotation * Vec3::Forward(); }
    Vec3 Right() const { return rotation * Vec3::Right(); }
    Vec3 Up() const { return rotation * Vec3::Up(); }

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;

    // The pixel rect of this camera inside a frame of the given size.
    ScreenRect PixelViewport(int frameWidth, int frameHeight) const;
    // A ray from the camera through a screen point.
    Ray ScreenPointToRay(Vec2 screen, int frameWidth, int frameHeight) const;
    // x, y in screen pixels; z the distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 world, int frameWidth, int frameHeight) const;
    // The world point at screen (x, y) and distance z in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen, int frameWidth, int frameHeight) const;
};

// Six planes of a view-projection; for culling by bounding spheres.
struct Frustum {
    Vec4 planes[6];  // inside when dot(plane.xyz, p) + plane.w >= 0
    static Frustum FromMatrix(const Mat4& viewProjection);
    bool IntersectsSphere(Vec3 center, float radius) const;
    // The sphere moved along `sweep` (a capsule): whether any of it is inside.
    bool IntersectsSweptSphere(Vec3 center, float radius, Vec3 sweep) const;
};

}  // namespace sh
