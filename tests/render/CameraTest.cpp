#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/ShadowFit.h"

namespace sh {
namespace {

Camera TopDown() {
    Camera c;
    c.position = {0, 10, -8};
    c.rotation = Quat::Euler(55, 0, 0);
    c.fieldOfView = 60;
    c.nearClip = 0.5f;
    c.farClip = 100;
    return c;
}

TEST(Camera, PointAheadLandsMidScreenAndRightIsScreenRight) {
    const Camera c = TopDown();
    const Vec3 ahead = c.position + c.Forward() * 12;
    const Vec3 s = c.WorldToScreenPoint(ahead, 540, 960);
    EXPECT_NEAR(s.x, 270, 1e-2);
    EXPECT_NEAR(s.y, 480, 1e-2);
    EXPECT_NEAR(s.z, 12, 1e-4);
    EXPECT_GT(c.WorldToScreenPoint(ahead + c.Right(), 540, 960).x, 270.0f);
    EXPECT_LT(c.WorldToScreenPoint(ahead + c.Up(), 540, 960).y, 480.0f);          // up is up the screen
    EXPECT_LT(c.WorldToScreenPoint(c.position - c.Forward(), 540, 960).z, 0.0f);  // behind
}

TEST(Camera, ScreenRaysHitWhatWorldToScreenShows) {
    const Camera c = TopDown();
    const Vec3 points[] = {{0, 0, 0}, {3, 0, 5}, {-2.5f, 1, 9}, {1, -0.5f, -1}};
    for (const Vec3& p : points) {
        const Vec3 s = c.WorldToScreenPoint(p, 540, 960);
        const Ray r = c.ScreenPointToRay({s.x, s.y}, 540, 960);
        const Vec3 onRay = r.origin + r.direction * Dot(p - r.origin, r.direction);
        EXPECT_LT(Distance(onRay, p), 1e-3f);
        EXPECT_LT(Distance(c.ScreenToWorldPoint(s, 540, 960), p), 1e-3f);
    }
    // The centre ray meets the ground where the camera looks.
    const Ray centre = c.ScreenPointToRay({270, 480}, 540, 960);
    const Vec3 hit = centre.At(RayPlaneY(centre, 0));
    EXPECT_NEAR(hit.y, 0, 1e-4);
    EXPECT_NEAR(Dot((hit - c.position).Normalized(), c.Forward()), 1, 1e-4);
}

TEST(Camera, ViewportAndOrthographicMapping) {
    Camera c;
    c.orthographic = true;
    c.orthographicSize = 5;
    c.viewport = {0.5f, 0, 0.5f, 0.5f};  // top-right quarter
    // 200x100 frame: the viewport is 100x50, aspect 2, so it spans 20 x 10 units.
    const Vec3 s = c.WorldToScreenPoint({-10, 5, 3}, 200, 100);  // camera right is +X
    EXPECT_NEAR(s.x, 100, 1e-3);
    EXPECT_NEAR(s.y, 0, 1e-3);
    EXPECT_NEAR(s.z, 3, 1e-4);
}

TEST(Frustum, CullsSpheresOutsideOnly) {
    const Camera c = TopDown();
    const Frustum f = Frustum::FromMatrix(c.ProjectionMatrix(0.5625f) * c.ViewMatrix());
    const Vec3 ahead = c.position + c.Forward() * 20;
    EXPECT_TRUE(f.IntersectsSphere(ahead, 0.1f));
    EXPECT_FALSE(f.IntersectsSphere(c.position - c.Forward() * 5, 1));    // behind
    EXPECT_FALSE(f.IntersectsSphere(c.position + c.Forward() * 150, 1));  // past far
    EXPECT_FALSE(f.IntersectsSphere(ahead + c.Right() * 40, 1));
    EXPECT_TRUE(f.IntersectsSphere(ahead + c.Right() * 40, 35));  // big enough to reach in
}

TEST(ShadowFit, CoversTheVisibleSliceOfTheView) {
    const Camera c = TopDown();
    DirectionalLight light;
    light.direction = {-0.5f, -0.8f, 0.6f};
    light.shadowDistance = 30;
    const ShadowView v = FitShadow(c, 0.5625f, light, 2048);
    for (float d : {1.0f, 10.0f, 29.0f})
        for (Vec2 s : {Vec2{0, 0}, Vec2{540, 0}, Vec2{0, 960}, Vec2{540, 960}, Vec2{270, 480}}) {
            const Vec3 p = c.ScreenToWorldPoint({s.x, s.y, d}, 540, 960);
            const Vec4 q = v.viewProjection * Vec4(p, 1);
            EXPECT_LE(std::fabs(q.x / q.w), 1.0f);
            EXPECT_LE(std::fabs(q.y / q.w), 1.0f);
            EXPECT_LE(std::fabs(q.z / q.w), 1.0f);
        }
    // A caster above the view, toward the light, still lands inside the depth range.
    const Vec3 above = v.center - light.direction.Normalized() * v.radius * 1.5f;
    const Vec4 q = v.viewProjection * Vec4(above, 1);
    EXPECT_LE(std::fabs(q.z / q.w), 1.0f);
}

TEST(ShadowFit, GroundDistanceReachesTheDeepestGroundPointOnScreen) {
    Camera c;
    c.position = {0, 9, -6};
    c.rotation = Quat::Euler(55, 0, 0);
    c.fieldOfView = 60;
    const float aspect = 540.0f / 1170.0f;
    const float d = GroundShadowDistance(c, aspect, 0, 3, 60);
    // Every screen corner's ground point lies within the distance (less the reach), and the
    // deepest one is at it.
    float deepest = 0;
    for (Vec2 s : {Vec2{0, 0}, Vec2{540, 0}, Vec2{0, 1170}, Vec2{540, 1170}}) {
        const Ray ray = c.ScreenPointToRay(s, 540, 1170);
        ASSERT_LT(ray.direction.y, 0);
        const Vec3 hit = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
        deepest = std::max(deepest, Dot(hit - c.position, c.Forward()));
    }
    EXPECT_NEAR(d, deepest + 3, 0.05f);
    EXPECT_LT(d, 30);
    // Corners at or above the horizon, a camera under the ground or a shorter limit: the limit.
    Camera level = c;
    level.rotation = Quat::Euler(10, 0, 0);
    EXPECT_EQ(GroundShadowDistance(level, aspect, 0, 3, 60), 60);
    EXPECT_EQ(GroundShadowDistance(c, aspect, 20, 3, 60), 60);
    EXPECT_EQ(GroundShadowDistance(c, aspect, 0, 3, 12), 12);
}

}  // namespace
}  // namespace sh
