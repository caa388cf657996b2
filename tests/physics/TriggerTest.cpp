// Trigger enter and exit events: once per overlap, after the step, in a fixed order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/physics/PhysicsTestScene.h"

namespace sh {
namespace {

using test::AddBox;
using test::AddSphere;

// Gravity is zero, so a sphere moves only by the velocity it is given and event steps can be
// worked out by hand. Both callbacks write to one log, which keeps enters and exits in the order
// they were reported.
class TriggerTest : public ::testing::Test {
protected:
    TriggerTest() : world(PhysicsSettings{.gravity = {0, 0, 0}}) {
        world.SetTriggerEnterCallback([this](const TriggerEvent& e) { Record("enter", e); });
        world.SetTriggerExitCallback([this](const TriggerEvent& e) { Record("exit", e); });
    }
    // An entry reads like "enter 1:3 @9": trigger, other body, then the step count at the time of
    // the call. Tests that don't care about the step compare only the part before the @.
    void Record(const char* what, const TriggerEvent& e) {
        log.push_back(std::string(what) + " " + std::to_string(e.trigger) + ":" + std::to_string(e.other) +
                      " @" + std::to_string(world.StepCount()));
    }
    // A dynamic sphere sliding along +x through the triggers at x = 0.
    BodyId Slider(float x, float z = 0) {
        BodyId id = AddSphere(world, {x, 0, z}, 0.25f);
        world.SetLinearVelocity(id, {5, 0, 0});
        // The sphere must not fall asleep on its way, or it would stop before reaching the far
        // side of the zone.
        world.SetKeepAwake(id, true);
        return id;
    }
    PhysicsWorld world;
    std::vector<std::string> log;
};

TEST_F(TriggerTest, EnterAndExitOncePerPassInStepOrder) {
    // Two zones the same sphere crosses in the same steps; the zone created later comes first in
    // space, so manifold order and handle order disagree.
    const BodyId zoneB = AddBox(world, {0, 0, 0}, {0.5f, 1, 1}, 0, BodyType::Static);
    world.SetTrigger(zoneB, true);
    const BodyId zoneA = AddBox(world, {0, 0, 0}, {0.5f, 1, 1}, 0, BodyType::Kinematic);
    world.SetTrigger(zoneA, true);
    // Overlap needs |x| below 0.75, the zone's 0.5 plus the radius 0.25. At 0.1 per step, the .02
    // in the start positions makes the samples fall at -0.82, -0.72 and 0.68, 0.78, clear of that
    // edge, so rounding error cannot shift an event by a step.
    const BodyId late = Slider(-2.52f, 0.3f);
    const BodyId early = Slider(-1.52f, -0.3f);
    // One second is 50 steps, well past the last exit expected at step 34, so a repeated event
    // would also land in the log.
    test::Simulate(world, 1.0f);

    // Contacts are found from the poses at the start of a step: early overlaps from x = -0.72
    // (after 8 steps, so reported by step 9) to x = 0.68; late 10 steps behind.
    auto at = [&](const char* what, BodyId t, BodyId o, int step) {
        return std::string(what) + " " + std::to_string(t) + ":" + std::to_string(o) + " @" +
               std::to_string(step);
    };
    // Within a step zoneB comes before zoneA, the order in which they were created. The exits of
    // early fall at step 24: after 23 steps it stands at x = 0.78, and the next step finds no
    // contact.
    const std::vector<std::string> expected = {
        at("enter", zoneB, early, 9), at("enter", zoneA, early, 9), at("enter", zoneB, late, 19),
        at("enter", zoneA, late, 19), at("exit", zoneB, early, 24), at("exit", zoneA, early, 24),
        at("exit", zoneB, late, 34),  at("exit", zoneA, late, 34),
    };
    EXPECT_EQ(log, expected);
}

TEST_F(TriggerTest, PairsEndingAndStartingInOneStepReportEntersFirst) {
    const BodyId zone = AddBox(world, {0, 0, 0}, {0.5f, 1, 1}, 0, BodyType::Static);
    world.SetTrigger(zone, true);
    const BodyId inside = AddSphere(world, {0, 0, 0}, 0.25f);
    const BodyId outside = AddSphere(world, {0, 0, 5}, 0.25f);
    world.Step();
    ASSERT_TRUE(world.IsOverlapping(zone, inside));
    // Drops the enter of the setup step, so the two entries counted below both come from the swap.
    log.clear();
    // The two spheres trade places in one step. At z = 5.6 this one is clear of the zone and also
    // 0.6 from where the other one stood, more than their radii together (0.5).
    world.SetPosition(inside, {0, 0, 5.6f});
    world.SetPosition(outside, {0, 0, 0});
    world.Step();
    ASSERT_EQ(log.size(), 2u);
    // rfind with position 0 can only match at the start, so this is a prefix test that leaves out
    // the step number.
    EXPECT_EQ(log[0].rfind("enter " + std::to_string(zone) + ":" + std::to_string(outside), 0), 0u) << log[0];
    EXPECT_EQ(log[1].rfind("exit " + std::to_string(zone) + ":" + std::to_string(inside), 0), 0u) << log[1];
}

TEST_F(TriggerTest, TriggersDoNotPushAndMaskedLayersDoNotReport) {
    world.SetLayerCollision(0, 3, false);
    const BodyId zone = AddBox(world, {0, 0, 0}, {0.5f, 1, 1}, 0, BodyType::Static);
    world.SetTrigger(zone, true);
    const BodyId seen = Slider(-1.5f);
    // Moves in line with the seen sphere, and z = 0.5 is well within the zone's half depth of 1.
    // It does pass into the zone, so only the layer mask can keep it from being reported.
    const BodyId hidden = AddSphere(world, {-1.5f, 0, 0.5f}, 0.2f, 3);
    world.SetLinearVelocity(hidden, {5, 0, 0});
    world.SetKeepAwake(hidden, true);
    // 0.3 s at speed 5 covers 1.5, which puts both spheres at x = 0, the middle of the zone.
    test::Simulate(world, 0.3f);
    EXPECT_TRUE(world.IsOverlapping(zone, seen));
    EXPECT_FALSE(world.IsOverlapping(zone, hidden));
    EXPECT_NEAR(world.GetLinearVelocity(seen).x, 5.0f, 1e-4f);
}

TEST_F(TriggerTest, DestroyingABodyInACallbackSuppressesItsLaterEvents) {
    const BodyId zone = AddBox(world, {0, 0, 0}, {0.5f, 1, 1}, 0, BodyType::Static);
    world.SetTrigger(zone, true);
    // The spheres are 0.6 apart with radii adding to 0.5, so they touch the zone but not each
    // other, and both enter in the same step.
    const BodyId a = AddSphere(world, {0, 0, 0.3f}, 0.25f);
    const BodyId b = AddSphere(world, {0, 0, -0.3f}, 0.25f);
    std::vector<BodyId> entered;
    // Replaces the fixture's callback, so enters go to this list and no longer to the log.
    world.SetTriggerEnterCallback([&](const TriggerEvent& e) {
        entered.push_back(e.other);
        world.DestroyBody(e.other == a ? b : a);  // the other one must not be reported
    });
    world.Step();
    ASSERT_EQ(entered, std::vector<BodyId>{a});
    // The 1000 offset sets exits apart from enters in the shared list, so an exit of either sphere
    // would break the comparison below.
    world.SetTriggerExitCallback([&](const TriggerEvent& e) { entered.push_back(1000 + e.other); });
    world.Step();
    world.Step();
    EXPECT_EQ(entered, std::vector<BodyId>{a});  // no exit for the destroyed body either
    EXPECT_FALSE(world.IsOverlapping(zone, b));
}

TEST_F(TriggerTest, DisablingEndsOverlapSilentlyAndEnablingEntersAgain) {
    const BodyId zone = AddBox(world, {0, 0, 0}, {0.5f, 1, 1}, 0, BodyType::Static);
    world.SetTrigger(zone, true);
    const BodyId ball = AddSphere(world, {0, 0, 0}, 0.25f);
    world.Step();
    world.SetEnabled(ball, false);
    // A step has to run while the ball is disabled; this is where an exit would be reported if
    // disabling caused one.
    world.Step();
    EXPECT_FALSE(world.IsOverlapping(zone, ball));
    world.SetEnabled(ball, true);
    world.Step();
    EXPECT_TRUE(world.IsOverlapping(zone, ball));
    const std::string enter = "enter " + std::to_string(zone) + ":" + std::to_string(ball);
    // Two entries, both enters, prove that no exit came between them.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].rfind(enter, 0), 0u);
    EXPECT_EQ(log[1].rfind(enter, 0), 0u);
}

TEST_F(TriggerTest, BodyFallingAsleepInsideStaysOverlapping) {
    const BodyId zone = AddBox(world, {0, 0, 0}, {0.5f, 1, 1}, 0, BodyType::Static);
    world.SetTrigger(zone, true);
    const BodyId ball = AddSphere(world, {0, 0, 0}, 0.25f);
    // Nothing moves the ball and, unlike a Slider, it isn't kept awake, so it falls asleep within
    // the 3 s. Its overlap must then survive steps in which it is no longer simulated.
    test::Simulate(world, 3.0f);
    ASSERT_TRUE(world.IsSleeping(ball));
    EXPECT_TRUE(world.IsOverlapping(zone, ball));
    ASSERT_EQ(log.size(), 1u);  // the enter only
}

}  // namespace
}  // namespace sh
