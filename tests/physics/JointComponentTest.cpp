// Joint components: made once both bodies exist, unmade while disabled and when either body goes,
// pinned to the world without a connected body.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"

namespace sh {
namespace {

// Builds game objects with a box collider and a Rigidbody, and drives the world and its physics
// scene by hand, one fixed step at a time. Joint components are made and unmade as the scene
// steps, so a test changes something, calls Run, and then reads the joint's id or the limb's
// place. The members depend on their order: the scene is built from the world and is torn down
// before it.
class JointComponentTest : public ::testing::Test {
protected:
    GameObject* Body(const char* name, Vec3 at, bool kinematic) {
        GameObject* go = world.Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
        go->AddComponent<Rigidbody>()->SetKinematic(kinematic);
        return go;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest count, because a quotient such as 0.3 / 0.02 may land
        // just under 15 and would be cut to 14.
        const int steps = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int i = 0; i < steps; ++i) {
            // Destroyed objects are flushed after the physics step, so a test that calls Destroy
            // needs at least one pass before it looks at the result.
            world.RunFixedUpdate();
            scene.Step();
            world.FlushDestroyed();
        }
    }
    // Where the limb's anchor (half a metre up from its centre) is in the world.
    Vec3 Pivot(GameObject* limb) const {
        // The offset is turned by the limb's rotation before it is added, and must match the
        // anchor that the tests set.
        return limb->transform()->position() + limb->transform()->rotation() * Vec3{0, 0.5f, 0};
    }

    World world;
    WorldScope scope{world};
    PhysicsScene scene{world};
};

TEST_F(JointComponentTest, AJointFollowsItsComponentAndBothBodies) {
    GameObject* hook = Body("Hook", {0, 5, 0}, true);
    GameObject* limb = Body("Limb", {0.5f, 4.5f, 0}, false);
    auto* joint = limb->AddComponent<CharacterJoint>();
    joint->SetAnchor({0, 0.5f, 0});
    joint->SetConnectedBody(hook->GetComponent<Rigidbody>());
    EXPECT_EQ(joint->jointId(), kNoJoint) << "made at the scene's next step";
    Run(1.0f);
    ASSERT_NE(joint->jointId(), kNoJoint);
    // The limb starts at (0.5, 4.5, 0) with its anchor 0.5 up, so the pivot begins at (0.5, 5, 0),
    // half a metre to the side of the hook. The joint must keep that gap and not pull the two
    // centres together.
    const Vec3 pin = hook->transform()->position() + Vec3{0.5f, 0, 0};
    EXPECT_LT(Distance(Pivot(limb), pin), 0.03f) << "hangs from where it was jointed";

    joint->SetEnabled(false);
    EXPECT_EQ(joint->jointId(), kNoJoint);
    // Free fall for 0.3 s covers about 0.44 m, enough to pass the 0.3 m check.
    Run(0.3f);
    EXPECT_GT(Distance(Pivot(limb), pin), 0.3f) << "let go while disabled";

    // Back on, it holds the limb where it now is; moving the hook then drags the limb along.
    joint->SetEnabled(true);
    Run(0.02f);
    ASSERT_NE(joint->jointId(), kNoJoint);
    // The id is kept because the component forgets its own once the hook is gone, and the physics
    // world must be asked about the old one.
    const JointId made = joint->jointId();
    const float drop = limb->transform()->position().y;
    hook->GetComponent<Rigidbody>()->MovePosition({0, 5.2f, 0});
    Run(0.5f);
    EXPECT_GT(limb->transform()->position().y, drop - 0.5f) << "held, not falling";

    world.Destroy(hook);
    Run(0.02f);
    EXPECT_FALSE(scene.physics().IsValidJoint(made));
    EXPECT_EQ(joint->jointId(), kNoJoint);
    const float at = limb->transform()->position().y;
    Run(0.5f);
    EXPECT_LT(limb->transform()->position().y, at - 0.5f) << "not pinned to the world in its place";
    EXPECT_EQ(joint->jointId(), kNoJoint);
}

TEST_F(JointComponentTest, WithoutAConnectedBodyItPinsToTheWorldAndABodylessJointIsReported) {
    GameObject* limb = Body("Limb", {0, 3, 0}, false);
    auto* hinge = limb->AddComponent<HingeJoint>();
    hinge->SetAnchor({0, 0.5f, 0});
    hinge->SetAxis({0, 0, 1});
    // The x part sets the limb swinging about the hinge, while the z part pushes along the axis,
    // which the hinge must refuse.
    limb->GetComponent<Rigidbody>()->SetVelocity({1, 0, 1});
    Run(1.0f);
    EXPECT_LT(Distance(Pivot(limb), {0, 3.5f, 0}), 0.03f);
    EXPECT_NEAR(limb->transform()->position().z, 0.0f, 0.02f) << "the hinge turns about z only";

    GameObject* loose = world.Create("Loose");
    loose->AddComponent<BoxCollider>();
    LogCapture log;
    auto* orphan = loose->AddComponent<PointJoint>();
    // Five steps pass but one warning is expected, so the missing body is reported once and not at
    // every step.
    Run(0.1f);
    EXPECT_EQ(orphan->jointId(), kNoJoint);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("\"Loose\" has no Rigidbody"));

    // Destroying the body's own object takes the joint with it.
    const JointId id = hinge->jointId();
    ASSERT_NE(id, kNoJoint);
    world.Destroy(limb);
    Run(0.02f);
    EXPECT_FALSE(scene.physics().IsValidJoint(id));
}

}  // namespace
}  // namespace sh
