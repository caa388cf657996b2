// Layer names, the collision matrix (also changed while bodies exist), and layer-masked queries.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/physics/PhysicsTestScene.h"

namespace sh {
namespace {

using test::AddBox;
using test::AddGround;
using test::AddSphere;
using test::Simulate;

// Names map to indices and indices to bits: layers 6 and 9 give 64 + 512 = 576. A pair is switched
// off as (9, 6) and read both ways round, since the matrix must stay symmetric whichever order the
// caller uses.
TEST(PhysicsLayersTest, NamesMasksAndSymmetricMatrix) {
    PhysicsLayers layers;
    layers.SetName(6, "Falling");
    layers.SetName(9, "Ground");
    EXPECT_EQ(layers.IndexOf("Default"), 0);
    EXPECT_EQ(layers.IndexOf("Falling"), 6);
    EXPECT_EQ(layers.IndexOf("Nope"), -1);
    EXPECT_EQ(layers.IndexOf(""), -1);
    EXPECT_EQ(layers.MaskOf({"Falling", "Ground"}), (1u << 6) | (1u << 9));

    EXPECT_TRUE(layers.Collides(6, 9));
    layers.SetCollision(9, 6, false);
    EXPECT_FALSE(layers.Collides(6, 9));
    EXPECT_FALSE(layers.Collides(9, 6));
    EXPECT_TRUE(layers.Collides(6, 6));
    EXPECT_EQ(layers.CollisionMask(6), kAllLayers & ~(1u << 9));
    layers.SetCollision(6, 9, true);
    EXPECT_TRUE(layers.Collides(9, 6));

    // Three calls warn: the name for layer 32, the collision pair with layer -1, and the unknown
    // name in the mask. The unknown name is left out and the known one still sets its bit.
    LogCapture log;
    layers.SetName(32, "TooFar");
    layers.SetCollision(-1, 2, false);
    EXPECT_EQ(layers.MaskOf({"Falling", "Missing"}), 1u << 6);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains("Missing"));
    EXPECT_FALSE(layers.Collides(-1, 2));
}

TEST(LayerMatrixTest, DisabledPairPassesThroughAndChangesApplyToRestingBodies) {
    PhysicsWorld world;
    AddGround(world);
    // The pair is switched off before the ghost exists, which covers the plain case; the later
    // changes hit bodies already at rest on the ground.
    world.SetLayerCollision(0, 3, false);
    const BodyId ghost = AddBox(world, {0, 1, 0}, {0.3f, 0.3f, 0.3f}, 3);
    const BodyId resting = AddBox(world, {3, 0.3f, 0}, {0.3f, 0.3f, 0.3f}, 4);
    const BodyId moved = AddBox(world, {-3, 0.3f, 0}, {0.3f, 0.3f, 0.3f}, 0);
    Simulate(world, 3.0f);  // long enough for the resting ones to fall asleep
    EXPECT_LT(world.GetPosition(ghost).y, -3.0f);
    ASSERT_TRUE(world.IsSleeping(resting));

    // A sleeping body would go on hanging in the air if the change did not wake it and drop its
    // contact with the ground.
    world.SetLayerCollision(0, 4, false);  // the matrix changes under a sleeping body
    world.SetLayer(moved, 3);              // a body changes to a layer that ignores the ground
    Simulate(world, 1.0f);
    EXPECT_LT(world.GetPosition(resting).y, -1.0f);
    EXPECT_LT(world.GetPosition(moved).y, -1.0f);
    EXPECT_EQ(world.GetLayer(moved), 3);
}

// Lines up four bodies along the x axis at 2, 5, 8 and 11, each reaching 0.5 to either side, so
// hit distances can be worked out by hand. Gravity is off so that the one dynamic body stays in
// line, and it is put to sleep to show that queries still find sleeping bodies.
class QueryTest : public ::testing::Test {
protected:
    QueryTest() : world(PhysicsSettings{.gravity = {0, 0, 0}}) {
        near1 = AddBox(world, {2, 0, 0}, {0.5f, 0.5f, 0.5f}, 1, BodyType::Static);
        far2 = AddBox(world, {5, 0, 0}, {0.5f, 0.5f, 0.5f}, 2, BodyType::Static);
        sensor = AddSphere(world, {8, 0, 0}, 0.5f, 2, BodyType::Static, true);
        sleeper = AddSphere(world, {11, 0, 0}, 0.5f, 2);
        world.Sleep(sleeper);
    }
    PhysicsWorld world;
    BodyId near1, far2, sensor, sleeper;
};

TEST_F(QueryTest, RaycastHonoursMaskDistanceAndTriggers) {
    const Vec3 origin{0, 0, 0}, right{1, 0, 0};
    // The expected distances are to the near faces: 2 - 0.5 = 1.5 and 5 - 0.5 = 4.5. With mask 2
    // the ray passes through the first box, and a ray of 1.4 stops 0.1 short of it.
    struct Case {
        LayerMask mask;
        float distance;
        QueryTriggers triggers;
        BodyId expected;
        float hitDistance;
    } cases[] = {
        {kAllLayers, 100, QueryTriggers::Collide, near1, 1.5f},
        {MaskOf(2), 100, QueryTriggers::Collide, far2, 4.5f},
        {MaskOf(1), 1.4f, QueryTriggers::Collide, kNoBody, 0},
        {MaskOf(3), 100, QueryTriggers::Collide, kNoBody, 0},
    };
    for (const Case& c : cases) {
        auto hit = world.Raycast(origin, right, c.distance, c.mask, c.triggers);
        if (c.expected == kNoBody) {
            EXPECT_FALSE(hit.has_value()) << "mask " << c.mask;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << "mask " << c.mask;
        EXPECT_EQ(hit->body, c.expected);
        EXPECT_NEAR(hit->distance, c.hitDistance, 1e-3f);
        // The ray starts at x 0 and runs along +x, so the hit's x equals its distance.
        EXPECT_NEAR(hit->point.x, c.hitDistance, 1e-3f);
        EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
    }

    // Beyond the two boxes the sensor is hit or skipped by request; direction need not be unit.
    const Vec3 from{6.5f, 0, 0};
    // The start at 6.5 lies between the second box, which ends at 5.5, and the sensor, which
    // begins at 7.5.
    auto throughSensor = world.Raycast(from, {3, 0, 0}, 100, MaskOf(2), QueryTriggers::Collide);
    ASSERT_TRUE(throughSensor);
    EXPECT_EQ(throughSensor->body, sensor);
    auto pastSensor = world.Raycast(from, {3, 0, 0}, 100, MaskOf(2), QueryTriggers::Ignore);
    ASSERT_TRUE(pastSensor);
    EXPECT_EQ(pastSensor->body, sleeper);
}

TEST_F(QueryTest, RaycastAllIsNearestFirst) {
    // All four bodies lie on this ray; the sensor is dropped by the trigger rule, which leaves
    // three hits at about 2.5, 5.5 and 11.5.
    auto hits = world.RaycastAll({-1, 0, 0}, {1, 0, 0}, 100, kAllLayers, QueryTriggers::Ignore);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].body, near1);
    EXPECT_EQ(hits[1].body, far2);
    EXPECT_EQ(hits[2].body, sleeper);
    EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST_F(QueryTest, OverlapsHonourMaskTriggersAndSleep) {
    using V = std::vector<BodyId>;
    // A box spanning everything, then narrowed by mask and trigger rule.
    EXPECT_EQ(world.OverlapBox({6, 0, 0}, {6, 1, 1}), (V{near1, far2, sensor, sleeper}));
    // The vectors are compared element by element, so the order of the results counts as well; the
    // expected lists follow the order of creation.
    EXPECT_EQ(world.OverlapBox({6, 0, 0}, {6, 1, 1}, {}, MaskOf(2)), (V{far2, sensor, sleeper}));
    EXPECT_EQ(world.OverlapBox({6, 0, 0}, {6, 1, 1}, {}, MaskOf(2), QueryTriggers::Ignore),
              (V{far2, sleeper}));
    // Rotated 90 degrees about Y, a long thin box lies across the line and meets only one body.
    EXPECT_EQ(world.OverlapBox({5, 0, 0}, {4, 0.2f, 0.2f}, Quat::AngleAxis(90, {0, 1, 0})), (V{far2}));
    // The centre lies 1.0 from the nearest face of both boxes, at 2.5 and 4.5, so a radius of 1.1
    // meets both and 0.9 meets neither.
    EXPECT_EQ(world.OverlapSphere({3.5f, 0, 0}, 1.1f), (V{near1, far2}));
    EXPECT_EQ(world.OverlapSphere({3.5f, 0, 0}, 0.9f), V{});

    world.SetEnabled(far2, false);
    EXPECT_EQ(world.OverlapSphere({3.5f, 0, 0}, 1.1f), (V{near1}));
    // This ray would meet the second box after 1 m; it ends at x 6.5, before the sensor, so only
    // the disabled body could have been hit.
    EXPECT_FALSE(world.Raycast({3.5f, 0, 0}, {1, 0, 0}, 3, kAllLayers, QueryTriggers::Ignore));
}

TEST_F(QueryTest, BadQueryInputIsReportedAndFindsNothing) {
    LogCapture log;
    // One bad value for each call: a direction without length, a distance that is not a number, a
    // negative half extent and a zero radius. Each gives an empty result and one warning.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, 10));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, std::nanf("")));
    EXPECT_TRUE(world.OverlapBox({0, 0, 0}, {-1, 1, 1}).empty());
    EXPECT_TRUE(world.OverlapSphere({0, 0, 0}, 0).empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 0));  // zero length: quietly nothing
}

}  // namespace
}  // namespace sh
