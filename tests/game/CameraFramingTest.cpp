// The level camera's framing: the rig stops near the level's edges so the view stays on the
// ground, checked against rays cast through the screen by the render camera.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "game/core/CameraController.h"

namespace sh::game {
namespace {

constexpr int kWidth = 540, kHeight = 1170;

RigView LevelView() {
    RigView v;
    v.rotation = Quat::Euler(55, 0, 0);
    v.offset = Vec3{0, 0, 2} + v.rotation * Vec3{0, 0, -11};
    v.fieldOfView = 70;
    v.aspect = float(kWidth) / float(kHeight);
    return v;
}

// Where the screen point (pixels, origin top-left) meets the ground, seen from a rig at `rig`.
Vec3 GroundUnder(const RigView& v, Vec3 rig, Vec2 screen) {
    Camera c;
    c.position = rig + v.offset;
    c.rotation = v.rotation;
    c.fieldOfView = v.fieldOfView;
    const Ray ray = c.ScreenPointToRay(screen, kWidth, kHeight);
    const float t = -ray.origin.y / ray.direction.y;
    return ray.origin + ray.direction * t;
}

// NDC row -1..1 to a pixel row.
float PixelRow(float ndcY) {
    return (1 - ndcY) * 0.5f * kHeight;
}

TEST(CameraFraming, RigStopsSoEveryEdgeOfTheViewStaysNearTheGround) {
    const RigView v = LevelView();
    const FramingBounds level{{-7, -12}, {7, 12}};
    const float margin = 1, topRow = 0.5f;
    struct Case {
        const char* name;
        Vec3 target;
    };
    const Case cases[] = {
        {"far edge", {0, 0, 11.5f}},
        {"near edge", {0, 0, -11.5f}},
        {"right side", {6.5f, 0, 0}},
        {"left far corner", {-6.5f, 0, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 rig = ClampToFraming(c.target, v, level, margin, topRow);
        const Vec3 top = GroundUnder(v, rig, {kWidth * 0.5f, PixelRow(topRow)});
        const Vec3 bottom = GroundUnder(v, rig, {kWidth * 0.5f, float(kHeight)});
        const Vec3 left = GroundUnder(v, rig, {0, kHeight * 0.5f});
        const Vec3 right = GroundUnder(v, rig, {float(kWidth), kHeight * 0.5f});
        EXPECT_LE(top.z, level.max.y + margin + 1e-3f);
        EXPECT_GE(bottom.z, level.min.y - margin - 1e-3f);
        EXPECT_GE(left.x, level.min.x - margin - 1e-3f);
        EXPECT_LE(right.x, level.max.x + margin + 1e-3f);
        EXPECT_FLOAT_EQ(rig.y, c.target.y);
    }
}

TEST(CameraFraming, TargetWellInsideIsFollowedExactly) {
    const RigView v = LevelView();
    const Vec3 target{1.5f, 0, -2};
    const Vec3 rig = ClampToFraming(target, v, {{-7, -12}, {7, 12}}, 1, 0.5f);
    EXPECT_NEAR((rig - target).Length(), 0, 1e-5);
}

TEST(CameraFraming, LevelSmallerThanTheViewIsCentred) {
    const RigView v = LevelView();
    const FramingBounds tiny{{2, 3}, {4, 5}};
    const Vec3 a = ClampToFraming({2, 0, 3}, v, tiny, 0.5f, 0.5f);
    const Vec3 b = ClampToFraming({4, 0, 5}, v, tiny, 0.5f, 0.5f);
    EXPECT_NEAR((a - b).Length(), 0, 1e-5);  // the rig no longer moves with the hole
    EXPECT_NEAR(a.x, 3, 1e-5);
    // The ground's middle sits midway between the view's bottom edge and its top row.
    const float top = GroundUnder(v, a, {kWidth * 0.5f, PixelRow(0.5f)}).z;
    const float bottom = GroundUnder(v, a, {kWidth * 0.5f, float(kHeight)}).z;
    EXPECT_NEAR(0.5f * (top + bottom), 4, 1e-3);
}

TEST(CameraFraming, ViewAboveTheHorizonIsLeftAlone) {
    RigView v = LevelView();
    v.rotation = Quat::Euler(-10, 0, 0);  // looking up
    const Vec3 target{30, 0, 40};
    const Vec3 rig = ClampToFraming(target, v, {{-7, -12}, {7, 12}}, 1);
    EXPECT_NEAR((rig - target).Length(), 0, 1e-5);
}

}  // namespace
}  // namespace sh::game
