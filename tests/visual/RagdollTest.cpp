/*
 * Checks how a ragdoll passes control between a figure's transforms and its physics bodies. The
 * fixture sets up a floor, a two-part figure and the part list, and the tests then call Build to
 * create the bodies, colliders and joint. While animated, the bodies are kinematic and follow the
 * transforms; after SetRagdoll(true) they are dynamic and the transforms follow them. Bodies and
 * components are created and removed with some delay, so counts are taken after the matching flush
 * calls.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/visual/Animator.h"
#include "engine/visual/Ragdoll.h"

using namespace sh;

namespace {
// A two-part figure standing on a static floor: Hips with a Spine on top.
class RagdollTest : public ::testing::Test {
protected:
    World world;
    WorldScope scope{world};
    // The physics scene is looked up from the world, so world must stay declared above it, as it
    // must for the objects created below.
    PhysicsScene& scene = PhysicsScene::For(world);
    PhysicsWorld& physics = scene.physics();
    GameObject* root = world.Create("Giant");
    GameObject* spine = world.Create("Spine", root->transform());
    Ragdoll* rag = nullptr;

    void SetUp() override {
        GameObject* floor = world.Create("Floor");
        // The box is 1 high and centred at -0.5, so the floor's top lies at y = 0.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        root->transform()->SetPosition({0, 3, 0});
        // One above the hips at y = 3, so the spine starts at world height 4.
        spine->transform()->SetLocalPosition({0, 1, 0});
        rag = root->AddComponent<Ragdoll>();
        rag->AddPart(RagdollPart::Root("", Collider::Box({0.4f, 0.3f, 0.3f}), 3.0f));
        RagdollPart s = RagdollPart::Limb("Spine", Collider::Capsule(0.25f, 1.0f), 2.0f, "", {0, -0.6f, 0});
        s.axis = {0, 1, 0};
        rag->AddPart(s);
    }
    // Physics steps between the fixed and the late update, so late-update code sees where the
    // bodies have just moved.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            world.RunFixedUpdate();
            scene.Step();
            world.RunLateUpdate();
            world.FlushDestroyed();
        }
    }
};
}  // namespace

TEST_F(RagdollTest, AnimatedBodiesFollowTransformsRagdollTransformsFollowBodies) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", ClipBuilder("Idle", 1).Loop().Rotation("Spine", 0, Vec3{}).Build());
    auto* animator = root->AddComponent<Animator>(controller);
    ASSERT_TRUE(rag->Build());
    ASSERT_EQ(rag->PartCount(), 2u);
    EXPECT_EQ(rag->PartTransform(0), root->transform()) << "parents come first";
    // The parts are components: a body and a collider each, the spine jointed to the hips.
    EXPECT_EQ(spine->GetComponent<Rigidbody>(), rag->PartBody(1));
    ASSERT_NE(spine->GetComponent<CharacterJoint>(), nullptr);
    EXPECT_EQ(spine->GetComponent<CharacterJoint>()->connectedBody(), root->GetComponent<Rigidbody>());

    // Moving the root carries its child along, so the spine's body is expected at (2, 4, 0)
    // although its own transform was not set.
    root->transform()->SetPosition({2, 3, 0});
    Steps(5);
    EXPECT_LT(Distance(physics.GetPosition(rag->Body(0)), Vec3(2, 3, 0)), 1e-3f);
    EXPECT_LT(Distance(physics.GetPosition(rag->Body(1)), Vec3(2, 4, 0)), 1e-3f);
    EXPECT_EQ(physics.GetBodyType(rag->Body(0)), BodyType::Kinematic);

    rag->SetRagdoll(true);
    // An animator left running would write the same transforms that the bodies now drive.
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(physics.GetBodyType(rag->Body(1)), BodyType::Dynamic);
    // The impulse comes after the switch because a kinematic body does not react to one.
    rag->AddImpulse(0, {0, 0, 5});
    Steps(150);
    const Vec3 hips = root->transform()->position();
    EXPECT_LT(hips.y, 1.0f) << "fell onto the floor";
    EXPECT_GT(hips.y, 0.0f) << "and stayed on it";
    EXPECT_GT(hips.z, 0.2f) << "pushed by the impulse";
    // The joint keeps the spine near the hips.
    EXPECT_LT(Distance(spine->transform()->position(), hips), 1.8f);
    EXPECT_LT(Distance(spine->transform()->position(), physics.GetPosition(rag->Body(1))), 1e-3f);

    rag->SetRagdoll(false);
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(physics.GetBodyType(rag->Body(0)), BodyType::Kinematic);

    rag->Release();
    // Release is followed by two flushes, one for the removed components and one for the physics
    // scene, before the counts are read.
    world.FlushDestroyed();
    scene.Flush();
    EXPECT_EQ(physics.BodyCount(), 1u) << "the floor alone";
    EXPECT_EQ(spine->GetComponent<CharacterJoint>(), nullptr);
    EXPECT_EQ(root->GetComponent<Rigidbody>(), nullptr);
}

TEST_F(RagdollTest, MissingPartIsReportedAndDestroyReleasesBodies) {
    scene.Flush();  // the floor's body
    const size_t before = physics.BodyCount();
    // One part without a matching object makes the whole Build fail, and the two good parts from
    // SetUp must not leave bodies behind.
    rag->AddPart(RagdollPart::Root("Nope", Collider::Sphere(0.2f), 1.0f));
    EXPECT_FALSE(rag->Build());
    scene.Flush();
    EXPECT_EQ(physics.BodyCount(), before);
    EXPECT_EQ(root->GetComponent<Rigidbody>(), nullptr) << "nothing half built";

    GameObject* other = world.Create("Other");
    auto* r = other->AddComponent<Ragdoll>();
    r->AddPart(RagdollPart::Root("", Collider::Sphere(0.5f), 1.0f));
    ASSERT_TRUE(r->Build());
    scene.Flush();
    EXPECT_EQ(physics.BodyCount(), before + 1);
    world.Destroy(other);
    world.FlushDestroyed();
    // There is no scene.Flush here, so destroying the object must itself take its body out of the
    // world.
    EXPECT_EQ(physics.BodyCount(), before);
}
