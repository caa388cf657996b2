// The opening: bodies on the falling layer drop through the ground inside the circle, rest on it
// elsewhere, still meet rim colliders, and stop meeting the ground once below its surface.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/physics/PhysicsTestScene.h"

namespace sh {
namespace {

using test::AddBox;
using test::AddGround;
using test::AddSphere;
using test::kFallingLayer;
using test::Simulate;

class HoleTest : public ::testing::Test {
protected:
    HoleTest() {
        ground = AddGround(world);
        HoleOpeningDesc d;
        d.ground = ground;
        d.fallingLayer = kFallingLayer;
        d.centre = {0, 0};
        d.radius = 1.0f;
        hole = world.CreateHole(d);
    }
    PhysicsWorld world;
    BodyId ground;
    HoleId hole;
};

TEST_F(HoleTest, FallingBodyOverOpeningDropsAndOthersRest) {
    const BodyId over = AddBox(world, {0.2f, 0.3f, 0.1f}, {0.3f, 0.3f, 0.3f}, kFallingLayer);
    const BodyId outside = AddBox(world, {4.0f, 0.3f, 0.0f}, {0.3f, 0.3f, 0.3f}, kFallingLayer);
    const BodyId normalLayer = AddBox(world, {-0.2f, 0.3f, 0.0f}, {0.3f, 0.3f, 0.3f}, 0);
    Simulate(world, 2.0f);
    EXPECT_LT(world.GetPosition(over).y, -2.0f);
    EXPECT_NEAR(world.GetPosition(outside).y, 0.3f, 0.02f);
    EXPECT_NEAR(world.GetPosition(normalLayer).y, 0.3f, 0.02f);
}

// A plank across the rim: tips in when mostly over the opening, stays when mostly outside.
TEST_F(HoleTest, PlankAcrossRimFallsOnlyWhenMostlyOver) {
    const BodyId mostlyOver = AddBox(world, {0.85f, 0.1f, 0.0f}, {0.6f, 0.1f, 0.25f}, kFallingLayer);
    const BodyId mostlyOut = AddBox(world, {-1.45f, 0.1f, 0.0f}, {0.6f, 0.1f, 0.25f}, kFallingLayer);
    Simulate(world, 0.3f);
    // Tipping: rotated about the rim while still near it.
    EXPECT_GT(Angle(world.GetRotation(mostlyOver), Quat{}), 5.0f);
    Simulate(world, 2.7f);
    EXPECT_LT(world.GetPosition(mostlyOver).y, -1.0f);
    EXPECT_NEAR(world.GetPosition(mostlyOut).y, 0.1f, 0.02f);
    EXPECT_LT(Angle(world.GetRotation(mostlyOut), Quat{}), 1.0f);
}

TEST_F(HoleTest, RimCollidersHoldBodiesWiderThanTheOpening) {
    // Four static rim boards around the opening, tops level with the ground.
    for (Vec3 at : {Vec3{1.2f, -0.5f, 0}, Vec3{-1.2f, -0.5f, 0}})
        AddBox(world, at, {0.2f, 0.5f, 1.4f}, 0, BodyType::Static);
    for (Vec3 at : {Vec3{0, -0.5f, 1.2f}, Vec3{0, -0.5f, -1.2f}})
        AddBox(world, at, {1.4f, 0.5f, 0.2f}, 0, BodyType::Static);
    const BodyId wide = AddSphere(world, {0, 1.6f, 0}, 1.5f, kFallingLayer);
    const BodyId small = AddSphere(world, {0, 0.4f, 0}, 0.3f, kFallingLayer);
    Simulate(world, 3.0f);
    // Resting on the inner edges: sqrt(1.5^2 - 1^2) above the ground.
    EXPECT_NEAR(world.GetPosition(wide).y, 1.118f, 0.05f);
    EXPECT_LT(world.GetPosition(small).y, -2.0f);
}

TEST_F(HoleTest, BodyBelowSurfaceIgnoresGroundEverywhere) {
    // Both start sunk into the ground far from the opening; only the normal one is pushed out.
    const BodyId falling = AddBox(world, {6.0f, -0.1f, 0}, {0.3f, 0.3f, 0.3f}, kFallingLayer);
    const BodyId normal = AddBox(world, {-6.0f, -0.1f, 0}, {0.3f, 0.3f, 0.3f}, 0);
    Simulate(world, 1.0f);
    EXPECT_LT(world.GetPosition(falling).y, -2.0f);
    EXPECT_GT(world.GetPosition(normal).y, 0.2f);
}

TEST_F(HoleTest, MovingOpeningWakesRestingBodyAndDropsIt) {
    const BodyId box = AddBox(world, {5.0f, 0.3f, 0}, {0.3f, 0.3f, 0.3f}, kFallingLayer);
    Simulate(world, 4.0f);
    ASSERT_TRUE(world.IsSleeping(box));
    world.SetHoleCentre(hole, {5.0f, 0.0f});
    Simulate(world, 1.5f);
    EXPECT_LT(world.GetPosition(box).y, -1.0f);
}

TEST_F(HoleTest, GrowingRadiusLetsAPlankThrough) {
    const BodyId plank = AddBox(world, {0, 0.1f, 0}, {1.5f, 0.1f, 0.3f}, kFallingLayer);
    Simulate(world, 1.0f);
    EXPECT_NEAR(world.GetPosition(plank).y, 0.1f, 0.02f);
    world.SetHoleRadius(hole, 2.0f);
    Simulate(world, 1.5f);
    EXPECT_LT(world.GetPosition(plank).y, -1.0f);
}

TEST_F(HoleTest, RemovedOpeningHoldsAgain) {
    world.DestroyHole(hole);
    EXPECT_FALSE(world.IsValidHole(hole));
    const BodyId box = AddBox(world, {0, 0.3f, 0}, {0.3f, 0.3f, 0.3f}, kFallingLayer);
    Simulate(world, 1.0f);
    EXPECT_NEAR(world.GetPosition(box).y, 0.3f, 0.02f);
}

// The game's pattern: items rest kinematic on their own layer; as the moving opening reaches each
// one it is freed (falling layer, dynamic), drops in and enters a sensor under the opening once.
TEST_F(HoleTest, MovingOpeningFreesItemsThatDropIntoItsSensor) {
    BodyDesc sensor;
    sensor.type = BodyType::Kinematic;
    sensor.collider = Collider::Sphere(1.0f);
    sensor.position = {0, -2.0f, 0};
    sensor.isTrigger = true;
    const BodyId detector = world.CreateBody(sensor);
    std::vector<BodyId> items, counted;
    for (int i = 0; i < 4; ++i)
        items.push_back(
            AddBox(world, {2.0f + 1.5f * i, 0.2f, 0}, {0.2f, 0.2f, 0.2f}, 0, BodyType::Kinematic));
    world.SetTriggerEnterCallback([&](const TriggerEvent& e) {
        if (e.trigger == detector && e.other != ground) counted.push_back(e.other);
    });

    std::vector<bool> freed(items.size(), false);
    for (int step = 0; step < 250; ++step) {
        const float x = 0.04f * step;  // 2 m/s along +x
        world.SetHoleCentre(hole, {x, 0});
        world.MovePosition(detector, {x, -2.0f, 0});
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Vec3 p = world.GetPosition(items[i]);
            if (!freed[i] && HorizontalDistanceSq(p, {x, 0, 0}) <= 0.8f * 0.8f) {
                world.SetLayer(items[i], kFallingLayer);
                world.SetBodyType(items[i], BodyType::Dynamic);
                freed[i] = true;
            }
        }
        world.Step();
    }
    EXPECT_EQ(counted, items);
    for (BodyId item : items) EXPECT_LT(world.GetPosition(item).y, -1.0f);
}

TEST(HoleDeclaration, BadDescriptionsAreReportedAndRejected) {
    PhysicsWorld world;
    const BodyId ground = AddGround(world);
    LogCapture log;
    HoleOpeningDesc unknownGround;
    unknownGround.ground = 999;
    EXPECT_EQ(world.CreateHole(unknownGround), kNoHole);
    HoleOpeningDesc badLayer;
    badLayer.ground = ground;
    badLayer.fallingLayer = 40;
    EXPECT_EQ(world.CreateHole(badLayer), kNoHole);
    HoleOpeningDesc badRadius;
    badRadius.ground = ground;
    badRadius.radius = -3.0f;
    const HoleId hole = world.CreateHole(badRadius);
    ASSERT_NE(hole, kNoHole);
    EXPECT_EQ(world.GetHole(hole)->radius, 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

}  // namespace
}  // namespace sh
