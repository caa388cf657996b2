// Joints hold their pivots together, obey limits, and break past their force.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "tests/physics/PhysicsTestScene.h"

namespace sh {
namespace {

using test::AddBox;
using test::Simulate;

TEST(JointTest, EveryKindKeepsItsPivotUnderASwing) {
    for (JointDesc::Type type :
         {JointDesc::Type::PointToPoint, JointDesc::Type::Hinge, JointDesc::Type::ConeTwist}) {
        PhysicsWorld world;
        const BodyId anchor = AddBox(world, {0, 5, 0}, {0.2f, 0.2f, 0.2f}, 0, BodyType::Static);
        const BodyId limb = AddBox(world, {1, 5, 0}, {0.5f, 0.1f, 0.1f});
        JointDesc d;
        d.type = type;
        d.bodyA = limb;
        d.bodyB = anchor;
        d.anchorA = {-1, 0, 0};  // the anchor's centre, in the limb's frame
        d.axis = {0, 0, 1};
        const JointId joint = world.CreateJoint(d);
        ASSERT_NE(joint, kNoJoint);
        world.SetLinearVelocity(limb, {0, 0, 1});  // a sideways nudge: only a hinge refuses it
        Simulate(world, 2.0f);
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(type));
        const Vec3 pivot = world.GetPosition(limb) + world.GetRotation(limb) * Vec3{-1, 0, 0};
        EXPECT_LT(Distance(pivot, {0, 5, 0}), 0.02f);
        EXPECT_LT(world.GetPosition(limb).y, 4.5f);  // it swung down
        if (type == JointDesc::Type::Hinge) {
            EXPECT_NEAR(world.GetPosition(limb).z, 0.0f, 0.02f);
        }
        EXPECT_FALSE(world.IsJointBroken(joint));
    }
}

TEST(JointTest, HingeLimitStopsTheSwing) {
    PhysicsWorld world;
    const BodyId limb = AddBox(world, {1, 5, 0}, {0.5f, 0.1f, 0.1f});
    JointDesc d;
    d.type = JointDesc::Type::Hinge;
    d.bodyA = limb;  // pinned to the world
    d.anchorA = {-1, 0, 0};
    d.axis = {0, 0, 1};
    d.lowerLimit = -30;
    d.upperLimit = 30;
    world.CreateJoint(d);
    Simulate(world, 2.0f);
    const Vec3 p = world.GetPosition(limb);
    const float drop = std::atan2(5.0f - p.y, p.x) * kRad2Deg;
    EXPECT_NEAR(drop, 30.0f, 3.0f);
}

TEST(JointTest, BreaksPastItsForceAndLetsGo) {
    PhysicsWorld world;
    const BodyId strong = AddBox(world, {0, 5, 0}, {0.2f, 0.2f, 0.2f});
    const BodyId weak = AddBox(world, {3, 5, 0}, {0.2f, 0.2f, 0.2f});
    JointDesc d;
    d.bodyA = strong;  // hung from the world; weight 9.81 N
    d.anchorA = {0, 0.2f, 0};
    d.breakForce = 1000;
    const JointId holds = world.CreateJoint(d);
    d.bodyA = weak;
    d.breakForce = 2;
    const JointId snaps = world.CreateJoint(d);
    std::vector<JointId> broken;
    world.SetJointBreakCallback([&](JointId id) { broken.push_back(id); });
    Simulate(world, 1.0f);
    EXPECT_EQ(broken, std::vector<JointId>{snaps});
    EXPECT_TRUE(world.IsJointBroken(snaps));
    EXPECT_FALSE(world.IsJointBroken(holds));
    EXPECT_NEAR(world.GetPosition(strong).y, 5.0f, 0.02f);
    EXPECT_LT(world.GetPosition(weak).y, 1.0f);
}

TEST(JointTest, DestroyingABodyDestroysItsJointsAndBadJointsAreRefused) {
    PhysicsWorld world;
    const BodyId a = AddBox(world, {0, 5, 0}, {0.2f, 0.2f, 0.2f});
    const BodyId b = AddBox(world, {1, 5, 0}, {0.2f, 0.2f, 0.2f});
    JointDesc d;
    d.bodyA = a;
    d.bodyB = b;
    const JointId joint = world.CreateJoint(d);
    world.DestroyBody(b);
    EXPECT_FALSE(world.IsValidJoint(joint));
    Simulate(world, 0.5f);  // the solver must not touch the freed body
    EXPECT_LT(world.GetPosition(a).y, 4.0f);

    LogCapture log;
    d.bodyB = b;  // gone
    EXPECT_EQ(world.CreateJoint(d), kNoJoint);
    d.bodyB = a;  // itself
    EXPECT_EQ(world.CreateJoint(d), kNoJoint);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(JointTest, DisabledBodyTakesItsJointOutAndBack) {
    PhysicsWorld world;
    const BodyId hanging = AddBox(world, {0, 5, 0}, {0.2f, 0.2f, 0.2f});
    JointDesc d;
    d.bodyA = hanging;
    d.anchorA = {0, 0.2f, 0};
    world.CreateJoint(d);
    world.SetEnabled(hanging, false);
    Simulate(world, 0.2f);
    world.SetEnabled(hanging, true);
    Simulate(world, 1.0f);
    EXPECT_NEAR(world.GetPosition(hanging).y, 5.0f, 0.02f);
}

// A ragdoll's joints are made while its parts are kinematic, whose off-centre shapes are folded
// into their placement; made dynamic they wrap the shape instead, and every kind of joint must
// still hold the same points of the two bodies together (here a shoulder: the arm hangs from the
// upper end of a capsule whose centre is half a metre below the body's origin).
TEST(JointTest, APivotStaysWhereItWasWhenOffCentreBodiesTurnDynamic) {
    for (JointDesc::Type type :
         {JointDesc::Type::PointToPoint, JointDesc::Type::Hinge, JointDesc::Type::ConeTwist}) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(type));
        PhysicsWorld world;
        BodyDesc torso;
        torso.type = BodyType::Kinematic;
        torso.collider = Collider::Box({0.3f, 0.5f, 0.2f}, {0, 0.5f, 0});
        torso.position = {0, 5, 0};
        BodyDesc arm = torso;
        arm.collider = Collider::Capsule(0.1f, 1.0f, {0, -0.5f, 0});
        arm.position = {0.5f, 6, 0};
        const BodyId a = world.CreateBody(arm), b = world.CreateBody(torso);
        JointDesc d;
        d.type = type;
        d.bodyA = a;
        d.bodyB = b;
        d.axis = {0, 0, 1};
        d.swingSpan1 = d.swingSpan2 = d.twistSpan = 90;
        ASSERT_NE(world.CreateJoint(d), kNoJoint);
        world.SetBodyType(a, BodyType::Dynamic);
        world.SetBodyType(b, BodyType::Dynamic);
        world.SetAngularVelocity(a, {0, 0, 2});
        Simulate(world, 0.5f);
        // The arm's origin is the pivot; in the torso's frame it sat at (0.5, 1, 0).
        const Vec3 onTorso = world.GetPosition(b) + world.GetRotation(b) * Vec3{0.5f, 1, 0};
        EXPECT_LT(Distance(world.GetPosition(a), onTorso), 0.03f);
        EXPECT_LT(world.GetPosition(b).y, 4.5f) << "both fell";
    }
}

}  // namespace
}  // namespace sh
