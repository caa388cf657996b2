// Body creation from every collider kind, run-time changes, and reported bad input.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "tests/physics/PhysicsTestScene.h"

namespace sh {
namespace {

using test::AddGround;
using test::Simulate;

// Each collider, dropped on the ground, comes to rest with its lowest point on the surface.
TEST(ColliderTest, EveryShapeRestsAtItsOwnHeight) {
    // Three corners lie at y 0 and the fourth at 0.8, so the hull's base passes through the body's
    // origin. That is why its expected rest height is 0.
    const std::vector<Vec3> tetra = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, 0.5f}, {0, 0.8f, 0}};
    const Vec3 up{0, 1, 0}, along{1, 0, 0}, none{};
    // restY is the height of the body's origin, not of the shape's centre. The offset box reaches
    // down to 0.5 - 0.3 = 0.2 above its origin, so the origin ends at -0.2. The compound's leg
    // reaches 0.5 + 0.4 = 0.9 below, so its origin ends at 0.9.
    struct Case {
        const char* name;
        Collider collider;
        float restY;
        Vec3 steadyAxis;  // a body axis that must keep its direction (round shapes may roll)
    } cases[] = {
        {"box", Collider::Box({0.4f, 0.25f, 0.4f}), 0.25f, up},
        {"sphere", Collider::Sphere(0.3f), 0.3f, none},
        {"capsule lying", Collider::Capsule(0.2f, 1.0f, {}, Quat::AngleAxis(90, {0, 0, 1})), 0.2f, along},
        {"cylinder upright", Collider::Cylinder(0.4f, 0.6f), 0.3f, up},
        {"hull", Collider::ConvexHull(tetra), 0.0f, up},
        {"offset box", Collider::Box({0.3f, 0.3f, 0.3f}, {0, 0.5f, 0}), -0.2f, up},
        {"compound",
         Collider::Compound(
             {Collider::Box({1, 0.1f, 0.3f}), Collider::Box({0.1f, 0.4f, 0.1f}, {0, -0.5f, 0})}),
         0.9f, up},
        {"tiny box", Collider::Box({0.02f, 0.02f, 0.02f}), 0.02f, up},
    };
    // Each case gets a world of its own, so the shapes cannot touch one another.
    for (const Case& c : cases) {
        PhysicsWorld world;
        AddGround(world);
        BodyDesc d;
        d.collider = c.collider;
        // Starting 0.2 m above the expected rest makes the body land on its own contacts; the fall
        // takes about 0.2 s of the 2 s simulated.
        d.position = {0, c.restY + 0.2f, 0};
        const BodyId body = world.CreateBody(d);
        Simulate(world, 2.0f);
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(world.GetPosition(body).y, c.restY, 0.03f);
        // A zero axis marks a shape that may roll, and skips the check. For a unit axis the dot
        // product is the cosine of its tilt, so a value above cos(2 degrees) means less than 2
        // degrees of tilt.
        if (c.steadyAxis.LengthSq() > 0) {
            EXPECT_GT(Dot(world.GetRotation(body) * c.steadyAxis, c.steadyAxis), std::cos(2 * kDeg2Rad));
        }
    }
}

TEST(BodyTest, TypeAndColliderChangeWhileRunning) {
    PhysicsWorld world;
    AddGround(world);
    BodyDesc d;
    d.type = BodyType::Kinematic;
    d.collider = Collider::Box({0.3f, 0.3f, 0.3f});
    d.position = {0, 2, 0};
    d.userId = 77;
    // Only the address matters: the test checks that the same pointer comes back after the type
    // and collider changes.
    int owner = 0;
    d.userData = &owner;
    const BodyId item = world.CreateBody(d);
    Simulate(world, 0.5f);
    EXPECT_EQ(world.GetPosition(item).y, 2.0f);  // kinematic: held in place

    // The drop from 2 to 0.3 is 1.7 m, about 0.6 s of fall, which leaves the rest of the 1.5 s to
    // settle.
    world.SetBodyType(item, BodyType::Dynamic);  // freed: falls and lands
    Simulate(world, 1.5f);
    EXPECT_NEAR(world.GetPosition(item).y, 0.3f, 0.02f);

    // The centre is still near 0.3 when the radius becomes 0.6, so the sphere starts about 0.3 m
    // deep in the ground and contact resolution has to lift it.
    world.SetCollider(item, Collider::Sphere(0.6f));  // bigger: pushed up out of the ground
    Simulate(world, 1.5f);
    EXPECT_NEAR(world.GetPosition(item).y, 0.6f, 0.03f);
    EXPECT_EQ(world.GetUserId(item), 77u);
    EXPECT_EQ(world.GetUserData(item), &owner);
    EXPECT_EQ(world.GetBodyType(item), BodyType::Dynamic);

    world.SetMass(item, 5.0f);
    // The body may keep a little velocity from settling, so the check uses the difference. An
    // impulse of 5 on mass 5 adds 1 m/s, and it shows without a step.
    const float before = world.GetLinearVelocity(item).z;
    world.AddForce(item, {0, 0, 5}, ForceMode::Impulse);
    EXPECT_NEAR(world.GetLinearVelocity(item).z - before, 1.0f, 1e-4f);
}

// A collider placed off the body's origin: the body reports its own pose and its shape sits at
// the offset, whichever kind it is and whatever moves it.
TEST(BodyTest, AnOffsetColliderStaysAtItsOffsetAcrossKindsAndMoves) {
    // Without gravity the dynamic stage leaves the body in place, so the same tight pose check
    // fits every stage.
    PhysicsWorld world(PhysicsSettings{.gravity = {0, 0, 0}});
    BodyDesc d;
    d.type = BodyType::Static;
    d.collider = Collider::Box({0.5f, 0.5f, 0.5f}, {0, 1, 0});
    d.position = {2, 0, 0};
    d.rotation = Quat::AngleAxis(90, {0, 0, 1});  // the offset now points along -x
    const BodyId body = world.CreateBody(d);
    // The ray runs straight down from y 5 to y -5 and gives the height of the shape's top at x. A
    // miss or another body gives -1, which matches none of the expected heights.
    auto topOfShapeAt = [&](float x) {
        auto hit = world.Raycast({x, 5, 0}, {0, -1, 0}, 10);
        return hit && hit->body == body ? hit->point.y : -1.0f;
    };
    // The quarter turn carries the offset (0, 1, 0) to (-1, 0, 0), so the shape is looked for one
    // metre to the left of the body. For a body at (4, 1, 0) the ray goes down at x 3 and must
    // meet the top at 1.5.
    auto expectPose = [&](Vec3 at, const char* when) {
        EXPECT_NEAR(world.GetPosition(body).x, at.x, 1e-4f) << when;
        EXPECT_NEAR(world.GetPosition(body).y, at.y, 1e-4f) << when;
        EXPECT_NEAR(world.GetRotation(body).z, d.rotation.z, 1e-4f) << when;
        EXPECT_NEAR(topOfShapeAt(at.x - 1), at.y + 0.5f, 1e-3f) << when;
    };
    expectPose({2, 0, 0}, "static");
    world.SetPosition(body, {4, 1, 0});
    expectPose({4, 1, 0}, "teleported while static");
    world.SetBodyType(body, BodyType::Dynamic);
    world.Step();
    expectPose({4, 1, 0}, "dynamic");
    world.SetBodyType(body, BodyType::Kinematic);
    // The move is carried out by the next step, so the pose is checked only after it.
    world.MovePosition(body, {6, 1, 0});
    world.Step();
    expectPose({6, 1, 0}, "moved while kinematic");
    // The offset of 2 turns to -2 along x, which puts the shape's centre at x 6 - 2 = 4 and its
    // top at 1 + 0.5 = 1.5. No step runs in between, so the swap must show in queries at once.
    world.SetCollider(body, Collider::Box({0.5f, 0.5f, 0.5f}, {0, 2, 0}));
    EXPECT_NEAR(world.GetPosition(body).x, 6, 1e-4f) << "a new collider keeps the pose";
    EXPECT_NEAR(topOfShapeAt(4), 1.5f, 1e-3f);
}

// Bad input must still leave a usable body. Each of the five bad fields is replaced on its own and
// gives one warning, hence the count of 5.
TEST(BodyTest, BadValuesFallBackWithAWarning) {
    PhysicsWorld world;
    LogCapture log;
    BodyDesc d;
    d.mass = 0;
    d.layer = 45;
    d.restitution = 3;
    d.position = {NAN, 0, 0};
    d.collider = Collider::Box({-1, 0.5f, 0.5f});
    const BodyId body = world.CreateBody(d);
    ASSERT_TRUE(world.IsValid(body));
    EXPECT_EQ(world.GetMass(body), 1.0f);
    EXPECT_EQ(world.GetLayer(body), 0);
    EXPECT_EQ(world.GetRestitution(body), 1.0f);
    EXPECT_EQ(world.GetPosition(body), Vec3{});
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);

    // Clearing the log lets each block count its own warnings from zero.
    log.Clear();
    BodyDesc bad;
    // A hull without points and a compound without parts have no shape to build, yet both bodies
    // must be valid, at one warning each.
    bad.collider = Collider::ConvexHull({});
    const BodyId empty = world.CreateBody(bad);
    bad.collider = Collider::Compound({});
    const BodyId hollow = world.CreateBody(bad);
    EXPECT_TRUE(world.IsValid(empty) && world.IsValid(hollow));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);

    log.Clear();
    // Setters check their input as creation does: after a bad layer and an infinite position the
    // body is still on layer 0 at the origin, with one warning for each call.
    world.SetLayer(body, -1);
    EXPECT_EQ(world.GetLayer(body), 0);
    world.SetPosition(body, {INFINITY, 0, 0});
    EXPECT_EQ(world.GetPosition(body), Vec3{});
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(BodyTest, StaleHandlesAreReportedAndNeverReused) {
    PhysicsWorld world;
    const BodyId first = world.CreateBody({});
    world.DestroyBody(first);
    // Creating right after the destroy is when a recycled id would show up.
    const BodyId second = world.CreateBody({});
    EXPECT_NE(first, second);
    EXPECT_FALSE(world.IsValid(first));
    EXPECT_EQ(world.BodyCount(), 1u);
    LogCapture log;
    // Four calls use the stale handle: two setters, a getter and a second destroy. Each one warns,
    // and the getter gives a zero vector instead of the position just passed in.
    world.SetPosition(first, {1, 2, 3});
    world.AddForce(first, {1, 0, 0});
    EXPECT_EQ(world.GetPosition(first), Vec3{});
    world.DestroyBody(first);
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    world.Step();
}

}  // namespace
}  // namespace sh
