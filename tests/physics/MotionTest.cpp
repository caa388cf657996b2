// Forces in every mode, kinematic moves, teleports, sleeping, gravity and determinism.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "tests/physics/PhysicsTestScene.h"

namespace sh {
namespace {

using test::AddBox;
using test::AddGround;
using test::AddSphere;
using test::Simulate;

// Only gravity is replaced; the other settings keep their defaults, including the 0.02 s step that
// the expected values rely on.
PhysicsSettings NoGravity() {
    return PhysicsSettings{.gravity = {0, 0, 0}};
}

// Makes a dynamic box at the origin. Angular damping is zero so that spin read after a step is
// what the push gave, without decay.
BodyId Free(PhysicsWorld& world, float mass, Vec3 halfExtents = {0.5f, 0.5f, 0.5f}, Quat rotation = {}) {
    BodyDesc d;
    d.collider = Collider::Box(halfExtents);
    d.mass = mass;
    d.rotation = rotation;
    d.angularDamping = 0;
    return world.CreateBody(d);
}

TEST(ForceModeTest, EachModeGivesItsVelocityChange) {
    // Mass 2, push 4 along x, one 0.02 s step for the continuous modes.
    struct Case {
        // Force and Impulse are divided by the mass, and Force and Acceleration are multiplied by
        // the step. For mass 2 and a push of 4 that gives 0.04, 0.08, 2 and 4 in the order Force,
        // Acceleration, Impulse, VelocityChange. Pushing off centre must not change these linear
        // values.
        ForceMode mode;
        bool atPoint;
        float expected;
    } cases[] = {
        {ForceMode::Force, false, 4.0f / 2 * 0.02f}, {ForceMode::Acceleration, false, 4.0f * 0.02f},
        {ForceMode::Impulse, false, 4.0f / 2},       {ForceMode::VelocityChange, false, 4.0f},
        {ForceMode::Force, true, 4.0f / 2 * 0.02f},  {ForceMode::Acceleration, true, 4.0f * 0.02f},
        {ForceMode::Impulse, true, 4.0f / 2},        {ForceMode::VelocityChange, true, 4.0f},
    };
    for (const Case& c : cases) {
        PhysicsWorld world(NoGravity());
        const BodyId body = Free(world, 2.0f);
        // The lever (0, 0.5, 0) crossed with the push (4, 0, 0) gives (0, 0, -2), hence the
        // negative spin about z.
        if (c.atPoint)
            world.AddForceAtPosition(body, {4, 0, 0}, {0, 0.5f, 0}, c.mode);  // above the centre: also spins
        else
            world.AddForce(body, {4, 0, 0}, c.mode);
        // The continuous modes show only after a step. With no gravity the step leaves the instant
        // ones as they were, so one check serves both.
        world.Step();
        const Vec3 v = world.GetLinearVelocity(body);
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " at point " << c.atPoint);
        EXPECT_NEAR(v.x, c.expected, 1e-5f);
        EXPECT_NEAR(v.y, 0.0f, 1e-6f);
        const float spin = world.GetAngularVelocity(body).z;
        if (c.atPoint)
            EXPECT_LT(spin, -1e-3f);  // a push above the centre along +x turns it about -z
        else
            EXPECT_NEAR(spin, 0.0f, 1e-6f);
    }
}

TEST(ForceModeTest, ContinuousForcesLastOneStepAndInstantOnesApplyAtOnce) {
    PhysicsWorld world(NoGravity());
    const BodyId body = Free(world, 1.0f);
    world.AddForce(body, {0, 0, 10});
    // A continuous force is only stored until the step, so nothing has changed yet.
    EXPECT_EQ(world.GetLinearVelocity(body).z, 0.0f);
    world.Step();
    world.Step();
    // A single use gives 10 * 0.02 = 0.2; if the force outlived its step, the second one would
    // bring it to 0.4.
    EXPECT_NEAR(world.GetLinearVelocity(body).z, 0.2f, 1e-5f);  // not applied again
    world.AddForce(body, {0, 0, 1}, ForceMode::Impulse);
    EXPECT_NEAR(world.GetLinearVelocity(body).z, 1.2f, 1e-5f);
}

TEST(ForceModeTest, TorqueModesMassIndependentOnesIgnoreInertia) {
    // A long box turned off-axis, so inertia differs per axis and is not aligned with the world.
    const Quat tilt = Quat::Euler(30, 20, 10);
    const Vec3 torque{0.3f, -0.2f, 0.5f};
    // These two modes give the angular change directly, so the result must match the requested
    // vector on all axes despite the uneven, tilted box. The engine has to cancel the inertia in
    // world axes for this to hold.
    for (ForceMode mode : {ForceMode::Acceleration, ForceMode::VelocityChange}) {
        PhysicsWorld world(NoGravity());
        const BodyId body = Free(world, 3.0f, {2.0f, 0.3f, 0.6f}, tilt);
        world.AddTorque(body, torque, mode);
        // Only the continuous mode waits for a step; the expected values are then the torque times
        // 0.02, or (0.006, -0.004, 0.01).
        if (mode == ForceMode::Acceleration) world.Step();
        const Vec3 expected = mode == ForceMode::Acceleration ? torque * 0.02f : torque;
        const Vec3 w = world.GetAngularVelocity(body);
        EXPECT_NEAR(w.x, expected.x, 1e-4f);
        EXPECT_NEAR(w.y, expected.y, 1e-4f);
        EXPECT_NEAR(w.z, expected.z, 1e-4f);
    }
    // A real torque impulse on the same body is shaped by its inertia.
    PhysicsWorld world(NoGravity());
    const BodyId body = Free(world, 3.0f, {2.0f, 0.3f, 0.6f}, tilt);
    world.AddTorque(body, torque, ForceMode::Impulse);
    const Vec3 w = world.GetAngularVelocity(body);
    // Normalizing both vectors leaves only their directions, so this shows that inertia turned the
    // spin away from the torque and did not merely scale it.
    EXPECT_GT((w.Normalized() - torque.Normalized()).Length(), 0.05f);
}

TEST(ForceModeTest, StaticAndKinematicBodiesIgnoreForces) {
    PhysicsWorld world(NoGravity());
    const BodyId kinematic = AddBox(world, {}, {0.5f, 0.5f, 0.5f}, 0, BodyType::Kinematic);
    // Either call, if obeyed, would carry the body 5 * 0.02 = 0.1 m in one step; the position must
    // be exactly the origin.
    world.AddForce(kinematic, {5, 0, 0}, ForceMode::VelocityChange);
    world.SetLinearVelocity(kinematic, {5, 0, 0});
    world.Step();
    EXPECT_EQ(world.GetPosition(kinematic), Vec3{});
}

TEST(KinematicTest, MovePushesDynamicBodyAndArrivesExactly) {
    PhysicsWorld world;
    AddGround(world);
    const BodyId pusher = AddBox(world, {-2, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 0, BodyType::Kinematic);
    const BodyId crate = AddBox(world, {0, 0.3f, 0}, {0.3f, 0.3f, 0.3f});
    Simulate(world, 0.5f);
    Vec3 target = world.GetPosition(pusher);
    for (int i = 0; i < 100; ++i) {
        // A hundred steps carry the pusher from -2 to 2. Its front face starts at -1.5 and the
        // crate's near side at -0.3, so they meet after 1.2 m, about 30 steps in.
        target.x += 0.04f;  // 2 m/s
        world.MovePosition(pusher, target);
        world.Step();
        // Compared without tolerance: the body must take the target itself, not a position
        // integrated from a velocity, or small errors would build up over the steps.
        EXPECT_EQ(world.GetPosition(pusher).x, target.x);
    }
    EXPECT_NEAR(world.GetLinearVelocity(pusher).x, 2.0f, 1e-3f);
    // The crate was in the way: it now sits ahead of the pusher's front face.
    EXPECT_GT(world.GetPosition(crate).x, target.x + 0.5f);
    // The crate must be pushed along the ground, not lifted or pressed into it.
    EXPECT_NEAR(world.GetPosition(crate).y, 0.3f, 0.05f);
}

TEST(KinematicTest, MoveRotationTurnsAndTeleportGivesNoVelocity) {
    PhysicsWorld world;
    const BodyId door = AddBox(world, {}, {1, 1, 0.1f}, 0, BodyType::Kinematic);
    const Quat turned = Quat::AngleAxis(30, {0, 1, 0});
    world.MoveRotation(door, turned);
    EXPECT_EQ(world.GetRotation(door), Quat{});  // applied by the step
    world.Step();
    EXPECT_LT(Angle(world.GetRotation(door), turned), 0.1f);
    // The step turns the move into a velocity so that contacts feel it: 30 degrees is 0.5236 rad,
    // and over 0.02 s that is about 26.2 rad/s.
    EXPECT_NEAR(world.GetAngularVelocity(door).y, 30 * kDeg2Rad / 0.02f, 1e-2f);

    // Read as a move, 5 m in one step would be 250 m/s and would fling whatever the door touched.
    // A teleport must leave no such velocity behind.
    world.SetPosition(door, {5, 0, 0});
    world.Step();
    world.Step();
    EXPECT_LT(world.GetLinearVelocity(door).Length(), 1e-4f);
}

TEST(SleepTest, RestingBodiesSleepAndControlsWakeOrHoldThem) {
    PhysicsWorld world;
    AddGround(world);
    const BodyId sleeper = AddBox(world, {0, 0.3f, 0}, {0.3f, 0.3f, 0.3f});
    const BodyId insomniac = AddBox(world, {3, 0.3f, 0}, {0.3f, 0.3f, 0.3f});
    // Set before the simulation, so that the box never gets the chance to fall asleep.
    world.SetKeepAwake(insomniac, true);
    Simulate(world, 3.0f);
    EXPECT_TRUE(world.IsSleeping(sleeper));
    EXPECT_FALSE(world.IsSleeping(insomniac));
    world.WakeUp(sleeper);
    EXPECT_FALSE(world.IsSleeping(sleeper));
    world.Sleep(insomniac);  // kept awake wins
    EXPECT_FALSE(world.IsSleeping(insomniac));

    // Thresholds high enough that even a slow slide counts as rest.
    const BodyId slider = AddBox(world, {-3, 0.3f, 0}, {0.3f, 0.3f, 0.3f});
    // Without friction the box keeps sliding at about 1 m/s, so it is the thresholds of 10 that
    // let it sleep and not a loss of speed.
    world.SetFriction(slider, 0.0f);
    world.SetSleepThresholds(slider, 10.0f, 10.0f);
    world.SetLinearVelocity(slider, {1, 0, 0});
    Simulate(world, 2.5f);
    EXPECT_TRUE(world.IsSleeping(slider));
}

// Bodies at rest are left out of the per-step box updates and out of pairs with each other;
// whatever moves them by hand or changes their kind must still be met where they now are.
TEST(SleepTest, RestingBodiesMovedOrFreedByHandAreMetWhereTheyAre) {
    PhysicsWorld world;
    AddGround(world);
    const BodyId shelf = AddBox(world, {0, 0.5f, 0}, {1, 0.5f, 1}, 0, BodyType::Static);
    const BodyId ledge = AddBox(world, {0, 0.5f, 6}, {1, 0.5f, 1}, 0, BodyType::Kinematic);
    const BodyId floating = AddBox(world, {-6, 2, 0}, {0.5f, 0.5f, 0.5f}, 0, BodyType::Static);
    Simulate(world, 1.0f);  // long enough for the broadphase to file them as fixed
    // Both are moved by teleport, one static and one kinematic, since either may have been filed
    // as fixed at its old place.
    world.SetPosition(shelf, {6, 0.5f, 0});
    world.SetPosition(ledge, {6, 0.5f, 6});
    world.SetBodyType(floating, BodyType::Dynamic);
    // The spheres fall onto the new places and the old one. A top at 1 plus the radius 0.25 gives
    // 1.25, while the spot the shelf left must let its sphere down to 0.25; a stale box would stop
    // it at 1.25.
    const BodyId onShelf = AddSphere(world, {6, 3, 0}, 0.25f);
    const BodyId onLedge = AddSphere(world, {6, 3, 6}, 0.25f);
    const BodyId whereShelfWas = AddSphere(world, {0, 3, 0}, 0.25f);
    Simulate(world, 2.0f);
    EXPECT_NEAR(world.GetPosition(onShelf).y, 1.25f, 0.05f);
    EXPECT_NEAR(world.GetPosition(onLedge).y, 1.25f, 0.05f);
    EXPECT_NEAR(world.GetPosition(whereShelfWas).y, 0.25f, 0.05f);
    EXPECT_NEAR(world.GetPosition(floating).y, 0.5f, 0.05f) << "a freed body lands on the ground";
}

TEST(SleepTest, ASensorMovedOntoAStaticBodyStillReportsIt) {
    PhysicsWorld world;
    std::vector<TriggerEvent> entered;
    world.SetTriggerEnterCallback([&](const TriggerEvent& e) { entered.push_back(e); });
    const BodyId block = AddBox(world, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, BodyType::Static);
    const BodyId sensor = AddSphere(world, {5, 0, 0}, 0.5f, 0, BodyType::Kinematic, true);
    // The two start 5 m apart and come to rest as far as the broadphase is concerned, so the pair
    // has to be found anew when the sensor moves.
    Simulate(world, 1.0f);
    EXPECT_TRUE(entered.empty());
    world.MovePosition(sensor, {0.2f, 0, 0});
    Simulate(world, 0.1f);
    // The sensor overlaps the block for several steps, but the list must hold a single enter
    // event, with the sensor first and the block second.
    EXPECT_EQ(entered, (std::vector<TriggerEvent>{{sensor, block}}));
}

TEST(GravityTest, ChangeReachesSleepingBodiesAndPerBodySwitch) {
    PhysicsWorld world;
    AddGround(world);
    const BodyId box = AddBox(world, {0, 0.3f, 0}, {0.3f, 0.3f, 0.3f});
    const BodyId floater = AddSphere(world, {5, 5, 0}, 0.3f);
    world.SetUseGravity(floater, false);
    Simulate(world, 3.0f);
    ASSERT_TRUE(world.IsSleeping(box));
    EXPECT_NEAR(world.GetPosition(floater).y, 5.0f, 1e-5f);

    // Gravity now points up, so a box that picks up the change leaves the ground while one that
    // keeps the old value stays put.
    world.SetGravity({0, 4, 0});
    EXPECT_EQ(world.Gravity(), (Vec3{0, 4, 0}));
    // The box is woken by hand before stepping, so the rise tests the new gravity value and not
    // whether the change itself wakes bodies.
    world.WakeUp(box);
    Simulate(world, 1.0f);
    EXPECT_GT(world.GetPosition(box).y, 1.5f);  // 0.5 * 4 * 1^2 = 2 m up
    EXPECT_NEAR(world.GetPosition(floater).y, 5.0f, 1e-5f);
}

// A busy little scene: a pile falling into an opening, pushes, a kinematic sweep.
std::vector<float> RunScene() {
    // Everything is built from constants and loop counters inside this call, with no clock or
    // random source, so two calls feed the engine the same input in the same order.
    PhysicsWorld world;
    const BodyId ground = AddGround(world);
    HoleOpeningDesc hole;
    hole.ground = ground;
    hole.fallingLayer = 6;
    hole.radius = 1.2f;
    world.CreateHole(hole);
    std::vector<BodyId> bodies;
    for (int i = 0; i < 40; ++i) {
        // Eight columns and five rows; i / 8 is a whole-number row index. Body 10 lands in column
        // 2, row 1, at x -1 and z -0.5. The height grows by 0.1 with each body, from 0.5 to 4.4,
        // so they arrive one after another and pile up.
        const float x = -2.0f + 0.5f * (i % 8), z = -1.0f + 0.5f * (i / 8);
        bodies.push_back(i % 3 == 0 ? AddSphere(world, {x, 0.5f + 0.1f * i, z}, 0.2f, 6)
                                    : AddBox(world, {x, 0.5f + 0.1f * i, z}, {0.2f, 0.15f, 0.2f}, 6));
    }
    const BodyId sweeper = AddBox(world, {-4, 0.5f, 0}, {0.2f, 0.5f, 2}, 0, BodyType::Kinematic);
    for (int step = 0; step < 200; ++step) {
        // The sweeper advances 0.03 m per step, or 1.5 m/s, and ends near x 2 after crossing the
        // whole pile.
        world.MovePosition(sweeper, {-4.0f + 0.03f * step, 0.5f, 0});
        // Every twentieth step pushes the next body, so bodies 0 to 9 get one impulse each over
        // the 200 steps.
        if (step % 20 == 0) world.AddForce(bodies[step / 20], {0, 3, 1}, ForceMode::Impulse);
        world.Step();
    }
    std::vector<float> state;
    for (BodyId id : bodies) {
        const Vec3 p = world.GetPosition(id);
        const Quat q = world.GetRotation(id);
        // Seven floats per body, position first; the count of fallen bodies in the determinism
        // test relies on this layout.
        state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return state;
}

TEST(DeterminismTest, IdenticalRunsGiveIdenticalBits) {
    const std::vector<float> a = RunScene();
    const std::vector<float> b = RunScene();
    // This must stop the test on failure, because the comparison below reads the first run's
    // length from both buffers.
    ASSERT_EQ(a.size(), b.size());
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 would count as equal floats
    // but differ here.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // The scene really moved things (some fell through).
    int fell = 0;
    // Index 1 is the first body's y and a stride of 7 reaches the next one. Without this check,
    // two runs in which nothing moved would also pass.
    for (std::size_t i = 1; i < a.size(); i += 7) fell += a[i] < -1.0f;
    EXPECT_GT(fell, 5);
}

}  // namespace
}  // namespace sh
