// Rigidbody and collider components on GameObjects: bodies follow the object model's lifecycle,
// Transforms follow the bodies, triggers reach behaviours, and the hole opening works through them.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/HoleOpening.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"

namespace sh {
namespace {

// Each test builds objects in a World, advances them a chosen time and checks Transforms, Physics
// queries, body state or recorded trigger lines. Most share a fixture whose helpers make ground,
// boxes and sensors, and whose Run drives the fixed steps by hand, with no App involved. Recorders
// write into one list of strings in the order the callbacks arrive, so a test can check both what
// happened and in which order. A derived fixture adds a steered hole with a counting sphere below
// the surface. The last two tests build their own World, because one needs no prepared scene and
// the other needs two separate runs.
constexpr int kFalling = 6;

// Writes "<self> enter <other>" / "<self> exit <other>" lines.
class TriggerRecorder : public Behaviour {
public:
    // Must be set before the first contact, since the callbacks write through it unchecked. The
    // list belongs to the test and has to outlive the callbacks.
    std::vector<std::string>* out = nullptr;
    void OnTriggerEnter(GameObject* other) override {
        out->push_back(gameObject()->name() + " enter " + other->name());
    }
    void OnTriggerExit(GameObject* other) override {
        out->push_back(gameObject()->name() + " exit " + other->name());
    }
};

// Destroys whatever enters it, at once or at the end of the frame.
class Shredder : public Behaviour {
public:
    // Chooses between removing the other object inside the callback and queueing it until
    // FlushDestroyed. Read at each contact, so it is set right after AddComponent.
    bool immediate = true;
    void OnTriggerEnter(GameObject* other) override {
        if (immediate)
            world().DestroyImmediate(other);
        else
            world().Destroy(other);
    }
};

// The members are declared in the order they depend on each other: the scope and the physics scene
// are both constructed from the world, so the world has to come first.
class PhysicsObjectsTest : public ::testing::Test {
protected:
    // Puts the top face at y = 0 whatever the thickness, so resting heights in the tests are
    // simply half an object's height. For halfSize.y = 2 the centre is at -2 and the box is 4
    // tall, reaching from -4 to 0.
    GameObject* Ground(Vec3 halfSize = {20, 0.5f, 20}) {
        GameObject* go = world.Create("Ground");
        go->transform()->SetPosition({0, -halfSize.y, 0});
        go->AddComponent<BoxCollider>()->SetSize(halfSize * 2.0f);
        return go;
    }
    // Layer and position are set before the body and collider are added. The collider keeps its
    // default size of 1, so an unscaled box rests with its centre at 0.5. The position is in world
    // space even when a parent is given.
    GameObject* Box(std::string name, Vec3 at, int layer = 0, Transform* parent = nullptr) {
        GameObject* go = world.Create(std::move(name), parent);
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        go->AddComponent<Rigidbody>();
        go->AddComponent<BoxCollider>();
        return go;
    }
    // Has no Rigidbody of its own: under a parent that has one, the sphere becomes part of the
    // parent's body. It records its contacts into the shared list from the start.
    GameObject* Sensor(std::string name, Vec3 at, float radius, Transform* parent = nullptr) {
        GameObject* go = world.Create(std::move(name), parent);
        go->transform()->SetPosition(at);
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetTrigger(true);
        Record(go);
        return go;
    }
    // Every recorder of a test shares the one list, which is what makes the order of lines across
    // different objects meaningful.
    void Record(GameObject* go) { go->AddComponent<TriggerRecorder>()->out = &events; }
    // Looks for the exact line anywhere in the history, so a line from an earlier phase still
    // counts. Tests that reuse names must clear the list in between.
    bool Saw(const std::string& line) const {
        return std::find(events.begin(), events.end(), line) != events.end();
    }
    // Advances by whole steps of 0.02 s and returns with destroyed objects already flushed.
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest step, since a quotient such as 0.3 / 0.02 may land just
        // below 15 and would be cut to 14. Run(0.02f) gives 1.5, hence exactly one step.
        const int steps = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int i = 0; i < steps; ++i) {
            // Behaviours run before the step so that what they ask of a body takes part in it.
            // Flushing comes last, so objects queued for destruction by FixedUpdate or by a
            // trigger callback are gone before the next pass.
            world.RunFixedUpdate();
            scene.Step();
            world.FlushDestroyed();
        }
    }

    World world;
    WorldScope scope{world};
    PhysicsScene scene{world};
    std::vector<std::string> events;
};

TEST_F(PhysicsObjectsTest, FallingBodyCarriesItsTransform) {
    Ground();
    GameObject* box = Box("Box", {0.3f, 3.0f, -0.2f});
    Run(0.3f);
    // The bounds are loose on purpose: below 2.9 shows that it fell, above 1.0 that it has not yet
    // reached its rest at 0.5.
    const float midAir = box->transform()->position().y;
    EXPECT_LT(midAir, 2.9f);
    EXPECT_GT(midAir, 1.0f);
    Run(2.0f);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->transform()->position().x, 0.3f, 0.01f);
    // Compared exactly, not with a tolerance: the Transform must hold the very position the body
    // reports.
    EXPECT_EQ(box->transform()->position(), box->GetComponent<Rigidbody>()->position());
}

// Each shape, sized by its object's world scale, rests with its lowest point on the ground.
TEST_F(PhysicsObjectsTest, ShapesRestAtTheirScaledSize) {
    Ground();
    GameObject* parent = world.Create("Scaled");
    parent->transform()->SetLocalScale({2, 2, 2});
    struct Case {
        const char* name;
        Vec3 localScale;
        float restY;
    };
    // restY is half the scaled height. The last case has local scale 1 under a parent of scale 2,
    // so its box is 2 tall and rests at 1.0.
    const Case cases[] = {
        {"box", {1, 0.5f, 1}, 0.25f},   // size 1 squashed to 0.5 tall
        {"sphere", {3, 1, 1}, 1.5f},    // radius 0.5 widened by the largest axis
        {"capsule", {1, 1, 1}, 0.5f},   // radius 0.5, lying along X
        {"cylinder", {1, 3, 1}, 1.5f},  // height 1 stretched to 3
        {"hull", {1, 1, 1}, 0.4f},      // points of a 0.8 cube
        {"box under a scaled parent", {1, 1, 1}, 1.0f},
    };
    std::vector<GameObject*> objects;
    float x = -12;
    for (const Case& c : cases) {
        // The case's name decides its parent: only a name containing "parent" goes under the
        // scaled object.
        GameObject* go = world.Create(
            c.name, std::string(c.name).find("parent") != std::string::npos ? parent->transform() : nullptr);
        go->transform()->SetLocalScale(c.localScale);
        // Places the objects at x = -8, -4, 0 and so on up to 12, far enough apart that even the
        // sphere of radius 1.5 touches no neighbour. This is a world position, so the parent's
        // scale does not stretch it.
        go->transform()->SetPosition({x += 4, 4, 0});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetFreezeRotation(true);  // so the resting height reads the shape's extent
        const std::string name = c.name;
        if (name == "sphere")
            go->AddComponent<SphereCollider>();
        else if (name == "capsule")
            go->AddComponent<CapsuleCollider>()->SetDirection(0);
        else if (name == "cylinder")
            go->AddComponent<CylinderCollider>();
        else if (name == "hull") {
            std::vector<Vec3> cube;
            // The three low bits of i choose the signs of x, y and z, which yields all eight
            // corners: i = 5 is binary 101 and gives (0.4, -0.4, 0.4).
            for (int i = 0; i < 8; ++i)
                cube.push_back({i & 1 ? 0.4f : -0.4f, i & 2 ? 0.4f : -0.4f, i & 4 ? 0.4f : -0.4f});
            go->AddComponent<ConvexCollider>()->SetPoints(cube);
        } else
            go->AddComponent<BoxCollider>();
        objects.push_back(go);
    }
    Run(3.0f);
    for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_NEAR(objects[i]->transform()->position().y, cases[i].restY, 0.03f) << cases[i].name;
}

// Colliders on the object and its children form one body, whichever was enabled first.
TEST_F(PhysicsObjectsTest, ChildCollidersJoinTheRigidbodyInEitherOrder) {
    Ground();
    for (bool rigidbodyFirst : {true, false}) {
        GameObject* root = world.Create(rigidbodyFirst ? "rb first" : "colliders first");
        // The two passes stand 6 apart, because the first assembly is still there when the second
        // one falls.
        root->transform()->SetPosition({rigidbodyFirst ? -3.0f : 3.0f, 3, 0});
        GameObject* leg = world.Create("leg", root->transform());
        leg->transform()->SetLocalPosition({0, -1, 0});
        // Rotation is frozen so the assembly cannot topple off its narrow leg, which would spoil
        // the height checks.
        if (rigidbodyFirst) root->AddComponent<Rigidbody>()->SetFreezeRotation(true);
        root->AddComponent<BoxCollider>();
        leg->AddComponent<BoxCollider>()->SetSize({0.5f, 1, 0.5f});
        if (!rigidbodyFirst) root->AddComponent<Rigidbody>()->SetFreezeRotation(true);
        Run(2.5f);
        // The leg's bottom, 1.5 below the root, stands on the ground; the leg moved along.
        EXPECT_NEAR(root->transform()->position().y, 1.5f, 0.03f) << root->name();
        EXPECT_NEAR(leg->transform()->position().y, 0.5f, 0.03f) << root->name();
        EXPECT_EQ(scene.BodyOf(leg), kNoBody) << "the leg has no body of its own";
    }
}

TEST_F(PhysicsObjectsTest, RemovedRigidbodyLeavesStaticColliders) {
    GameObject* box = Box("Box", {0, 5, 0});
    GameObject* child = world.Create("child", box->transform());
    child->transform()->SetLocalPosition({2, 0, 0});
    child->AddComponent<SphereCollider>();
    Run(0.2f);
    // Destroy only queues the component, so the flush below is needed before the held height is
    // read. The box is in mid-fall at this point, which makes any leftover motion show up in the
    // comparison.
    world.Destroy(box->GetComponent<Rigidbody>());
    world.FlushDestroyed();
    const float heldAt = box->transform()->position().y;
    Run(0.5f);
    EXPECT_EQ(box->transform()->position().y, heldAt);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    EXPECT_EQ(Physics::Raycast({0, 10, 0}, {0, -1, 0})->gameObject, box);
    // The child fell along with the box before the Rigidbody went, so the ray is aimed at where it
    // is now.
    const Vec3 c = child->transform()->position();
    auto hit = Physics::Raycast({c.x, 10, c.z}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, child) << "the child's collider now makes its own static body";
    EXPECT_EQ(hit->rigidbody, nullptr);
}

TEST_F(PhysicsObjectsTest, InstantiatedCopiesGetTheirOwnBodies) {
    Ground();
    GameObject* holder = world.Create("Templates");
    // Switched off before the template is built, so the template's components are added under an
    // inactive parent.
    holder->SetActive(false);
    GameObject* prefab = Box("Crate", {0, 0, 0}, 0, holder->transform());
    prefab->GetComponent<Rigidbody>()->SetMass(3.0f);
    scene.Flush();
    // A baseline that includes the ground. The later checks are relative to it: two more with both
    // copies, one more once the first is destroyed.
    const std::size_t bodiesBefore = scene.physics().BodyCount();
    EXPECT_EQ(scene.BodyOf(prefab), kNoBody) << "a template under an inactive holder has no body";

    // No parent is passed, so the copies do not inherit the holder's inactive state and get bodies
    // although the template has none.
    GameObject* a = world.Instantiate(*prefab, {-2, 2, 0}, Quat{});
    GameObject* b = world.Instantiate(*prefab, {2, 4, 0}, Quat{});
    auto* ra = a->GetComponent<Rigidbody>();
    auto* rb = b->GetComponent<Rigidbody>();
    ASSERT_NE(ra->bodyId(), kNoBody);
    ASSERT_NE(rb->bodyId(), kNoBody);
    EXPECT_NE(ra->bodyId(), rb->bodyId());
    scene.Flush();
    EXPECT_EQ(scene.physics().BodyCount(), bodiesBefore + 2);
    EXPECT_EQ(scene.physics().GetMass(rb->bodyId()), 3.0f) << "settings are copied";

    rb->AddForce({0, 0, 5}, ForceMode::VelocityChange);
    // Only queued here; the first pass of Run flushes it. The other copy must carry on undisturbed
    // by the removal.
    world.Destroy(a);
    Run(2.5f);
    EXPECT_EQ(scene.physics().BodyCount(), bodiesBefore + 1);
    EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.02f);
    EXPECT_GT(b->transform()->position().z, 1.0f) << "the copy moves on its own";
}

TEST_F(PhysicsObjectsTest, TriggersReachBothObjectsWithTheOtherAsArgument) {
    // The sphere spans y = 0.5 to 1.5 and the ball has radius 0.25, so contact starts when the
    // ball's centre reaches 1.75 and ends at 0.25. From 2.5 that is a drop of 0.75 and then 2.25,
    // one in each half second at 9.81 m/s². There is no ground to stop it.
    Sensor("Sensor", {0, 1, 0}, 0.5f);
    GameObject* ball = world.Create("Ball");
    ball->transform()->SetPosition({0, 2.5f, 0});
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Record(ball);
    Run(0.5f);
    // Comparing the whole list, not single lines, also pins the order, the sensor's side first,
    // and rules out duplicates.
    EXPECT_EQ(events, (std::vector<std::string>{"Sensor enter Ball", "Ball enter Sensor"}));
    Run(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"Sensor enter Ball", "Ball enter Sensor", "Sensor exit Ball",
                                                "Ball exit Sensor"}));
}

// The hole moves its counting sphere by Transform; the sensor must find bodies that were asleep.
TEST_F(PhysicsObjectsTest, MovedSensorFindsRestingBodiesAndGrows) {
    Ground();
    Record(Box("Crate", {4, 0.5f, 0}));
    GameObject* sensor = Sensor("Sensor", {0, 3, 0}, 0.4f);
    Run(3.0f);
    // Without this the test could pass with a crate that was still awake, and would say nothing
    // about sleeping bodies.
    ASSERT_TRUE(scene.physics().IsSleeping(scene.BodyOf(world.Find("Crate"))));
    EXPECT_TRUE(events.empty());

    sensor->transform()->SetPosition({4, 1.5f, 0});  // 0.1 above the crate's top
    Run(0.1f);
    EXPECT_FALSE(Saw("Sensor enter Crate"));
    // At radius 0.4 the sphere's lowest point was 1.5 - 0.4 = 1.1. At 0.6 it is 0.9, which is 0.1
    // inside the crate, whose top is at 1.0.
    sensor->GetComponent<SphereCollider>()->SetRadius(0.6f);
    Run(0.1f);
    EXPECT_TRUE(Saw("Sensor enter Crate"));
    EXPECT_TRUE(Saw("Crate enter Sensor"));
    sensor->transform()->SetPosition({-4, 3, 0});
    Run(0.1f);
    EXPECT_TRUE(Saw("Sensor exit Crate"));
}

// The scene visits only bodies whose Transforms changed: every kind of edit that moves or sizes
// a collider, on it or above it, must still reach its body by the next step.
TEST_F(PhysicsObjectsTest, EditsOnOrAboveACollidersObjectReachItsBody) {
    struct Case {
        const char* name;
        void (*edit)(GameObject* holder, GameObject* wall, GameObject* other);
        float distance;  // along +z from the origin to the wall's near face; < 0: no hit
    };
    // The near face starts at 5 - 0.5 = 4.5. Doubling the holder's z scale moves the centre to 10
    // and the half depth to 1, hence 9.0. The half turn puts the wall behind the ray. Reparenting
    // with false keeps the local position, so the wall lands at 3 + 5 = 8 and its face at 7.5.
    const Case cases[] = {
        {"own move", [](GameObject*, GameObject* wall, GameObject*) { wall->transform()->SetPosition({0, 0, 8}); },
         7.5f},
        {"parent move", [](GameObject* holder, GameObject*, GameObject*) { holder->transform()->SetLocalPosition({0, 0, 3}); },
         7.5f},
        {"parent scale", [](GameObject* holder, GameObject*, GameObject*) { holder->transform()->SetLocalScale({1, 1, 2}); },
         9.0f},
        {"parent turn", [](GameObject* holder, GameObject*, GameObject*) { holder->transform()->Rotate({0, 180, 0}); },
         -1},
        {"new parent", [](GameObject*, GameObject* wall, GameObject* other) { wall->transform()->SetParent(other->transform(), false); },
         7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* holder = world.Create("Holder");
        GameObject* wall = world.Create("Wall", holder->transform());
        wall->transform()->SetLocalPosition({0, 0, 5});
        wall->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
        GameObject* other = world.Create("Other");
        other->transform()->SetPosition({0, 0, 3});
        // Steps once or more with the old placement, so the edit that follows has to move a body
        // that already exists.
        Run(0.1f);
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20));
        c.edit(holder, wall, other);
        // Exactly one step, the longest an edit may take to arrive.
        Run(0.02f);
        const auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20);
        if (c.distance < 0) {
            EXPECT_FALSE(hit);
        } else {
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->gameObject, wall);
            EXPECT_NEAR(hit->distance, c.distance, 0.01f);
        }
        // The wall goes with whichever of the two holds it.
        world.DestroyImmediate(holder);
        // Removed at once, because every case shoots the same ray from the origin and a leftover
        // wall would be hit instead.
        world.DestroyImmediate(other);
    }
}

TEST_F(PhysicsObjectsTest, LayerChangeReachesTheBody) {
    Layers::Define(kFalling, "Falling");
    Ground();
    // The ground is on layer 0, so a body that moves to the falling layer loses its support.
    Physics::IgnoreLayerCollision(kFalling, 0);
    GameObject* crate = Box("Crate", {0, 0.5f, 0});
    GameObject* other = Box("Other", {3, 0.5f, 0});
    Run(1.0f);
    EXPECT_EQ(scene.physics().Layers().Name(kFalling), "Falling") << "layer names follow the core's";
    // The crate is still on layer 0 here, so a mask of the falling layer must not find it.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0.5f, 0}, 0.2f, Layers::GetMask({"Falling"})).empty());

    crate->SetLayer(kFalling);                             // on the object: seen at the next step
    other->GetComponent<Rigidbody>()->SetLayer(kFalling);  // through the body: seen at once
    EXPECT_EQ(Physics::OverlapSphere({3, 0.5f, 0}, 0.2f, Layers::GetMask({"Falling"})),
              std::vector<GameObject*>{other});
    Run(1.0f);
    // The ground is 1 thick, so below -2 means that the crate went right through it and is not
    // merely sunk in.
    EXPECT_LT(crate->transform()->position().y, -2.0f);
    EXPECT_LT(other->transform()->position().y, -2.0f);
}

TEST_F(PhysicsObjectsTest, DeactivatedObjectsLeaveQueriesAndComeBack) {
    GameObject* wall = world.Create("Wall");
    wall->transform()->SetPosition({0, 0, 5});
    wall->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
    GameObject* crate = Box("Crate", {0, 10, 0});
    crate->GetComponent<Rigidbody>()->SetUseGravity(false);

    // A fresh query on each call, so the same ray can be compared before and after the objects are
    // switched.
    auto ray = [] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20); };
    ASSERT_TRUE(ray());
    EXPECT_EQ(ray()->gameObject, wall);
    EXPECT_NEAR(ray()->distance, 4.5f, 0.01f);
    EXPECT_EQ(Physics::OverlapBox({0, 10, 0}, {1, 1, 1}), std::vector<GameObject*>{crate});

    // No step runs between switching the objects and querying: the queries themselves must already
    // see the change, here and when both come back on.
    wall->SetActive(false);
    crate->SetActive(false);
    EXPECT_FALSE(ray());
    EXPECT_TRUE(Physics::OverlapBox({0, 10, 0}, {1, 1, 1}).empty());
    // Moved while off: it comes back where its Transform is.
    crate->transform()->SetPosition({0, 0, 2});
    Run(0.1f);
    wall->SetActive(true);
    crate->SetActive(true);
    ASSERT_TRUE(ray());
    EXPECT_EQ(ray()->gameObject, crate);
    EXPECT_EQ(ray()->rigidbody, crate->GetComponent<Rigidbody>());
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20).size(), 2u);
}

TEST_F(PhysicsObjectsTest, DestroyingDuringTriggerCallbacksIsSafe) {
    for (bool immediate : {true, false}) {
        // Both passes use the names Pit and Ball0 to Ball2, so lines from the first would
        // otherwise satisfy the second.
        events.clear();
        GameObject* pit = Sensor("Pit", {immediate ? -5.0f : 5.0f, 0, 0}, 1.0f);
        pit->AddComponent<Shredder>()->immediate = immediate;
        for (int i = 0; i < 3; ++i) {
            GameObject* ball = world.Create("Ball" + std::to_string(i));
            // The balls sit at x offsets -0.5, 0 and 0.5. With radius 0.2 they fall side by side
            // without touching, and all of them reach the sphere of radius 1.
            ball->transform()->SetPosition(pit->transform()->position() + Vec3{0.5f * (i - 1), 1.5f, 0});
            ball->AddComponent<Rigidbody>();
            ball->AddComponent<SphereCollider>()->SetRadius(0.2f);
            Record(ball);
        }
        Run(1.0f);
        for (int i = 0; i < 3; ++i) {
            const std::string ball = "Ball" + std::to_string(i);
            EXPECT_TRUE(Saw("Pit enter " + ball)) << ball;
            EXPECT_EQ(world.Find(ball), nullptr) << ball;
        }
        // Destroying a body inside the sensor ends the overlap without an exit line.
        EXPECT_FALSE(Saw("Pit exit Ball0"));
    }
    // The sensor itself destroyed while bodies overlap it.
    GameObject* pit = world.Find("Pit");
    // Two pits with the same name are left, so the box is placed at whichever one Find returned.
    GameObject* ball = Box("Late", pit->transform()->position());
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    // Otherwise the pit would destroy the box on contact, and the overlap would not last until the
    // pit itself is removed.
    pit->GetComponent<Shredder>()->SetEnabled(false);
    Run(0.1f);
    world.DestroyImmediate(pit);
    Run(0.1f);
    EXPECT_NE(world.Find("Late"), nullptr);
}

// The game's hole: a kinematic mover steered with MovePosition carries the opening and a
// counting sphere under the ground; items freed onto the falling layer drop in, others stay.
class HoleSceneTest : public PhysicsObjectsTest {
protected:
    // The ground reaches from y = 0 down to -4, and the detector sphere spans -2.5 to -0.5 inside
    // it, so an item must drop through the opening to be counted. The detector is a child of the
    // mover and joins its body, which is why the hole gets a recorder too.
    HoleSceneTest() {
        Layers::Define(kFalling, "Falling");
        ground = Ground({20, 2, 20});
        hole = world.Create("Hole");
        auto* mover = hole->AddComponent<Rigidbody>();
        mover->SetKinematic(true);
        Record(hole);
        opening = hole->AddComponent<HoleOpening>();
        opening->SetGround(ground);
        opening->SetFallingLayer(kFalling);
        opening->SetRadius(1.0f);
        Sensor("Detector", {0, -1.5f, 0}, 1.0f, hole->transform());
    }
    // Gives a new target before every step, measured from where the mover is now. At 4 units per
    // second each target is 0.08 further, so 50 steps cover 4 units.
    void Steer(Vec3 velocity, float seconds) {
        auto* mover = hole->GetComponent<Rigidbody>();
        const int steps = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int i = 0; i < steps; ++i) {
            mover->MovePosition(mover->position() + velocity * 0.02f);
            Run(0.02f);
        }
    }
    GameObject* ground;
    GameObject* hole;
    HoleOpening* opening;
};

TEST_F(HoleSceneTest, ItemsOverTheOpeningFallIntoTheCounter) {
    GameObject* over = Box("Over", {0.2f, 0.3f, 0}, kFalling);
    // Scaled after the collider was added but before any step, so the box is first simulated at
    // size 0.6, with its bottom at 0.3 - 0.3 = 0.
    over->transform()->SetLocalScale({0.6f, 0.6f, 0.6f});
    GameObject* outside = Box("Outside", {4, 0.3f, 0}, kFalling);
    outside->transform()->SetLocalScale({0.6f, 0.6f, 0.6f});
    // Small enough to fit: its farthest corner is about 0.81 from the centre of an opening of
    // radius 1. Its layer alone keeps it up.
    GameObject* solid = Box("Solid", {-0.2f, 0.3f, 0.5f}, 0);
    solid->transform()->SetLocalScale({0.4f, 0.4f, 0.4f});
    Run(1.5f);
    EXPECT_TRUE(Saw("Detector enter Over"));
    EXPECT_TRUE(Saw("Hole enter Over")) << "the mover's object hears of its sensor's contacts";
    EXPECT_FALSE(Saw("Detector enter Outside"));
    EXPECT_NEAR(outside->transform()->position().y, 0.3f, 0.02f);
    EXPECT_NEAR(solid->transform()->position().y, 0.2f, 0.02f) << "not on the falling layer";
    EXPECT_NE(opening->holeId(), kNoHole);

    // Steer under the other item: the opening and the counter go with the mover.
    Steer({4, 0, 0}, 1.0f);
    EXPECT_NEAR(hole->transform()->position().x, 4.0f, 1e-3f);
    Run(1.5f);
    EXPECT_TRUE(Saw("Detector enter Outside"));
    EXPECT_LT(outside->transform()->position().y, -1.0f);
}

// The finale hides the level's ground: the opening goes with it without a warning, and comes
// back when the ground does.
TEST_F(HoleSceneTest, AGroundSwitchedOffClosesTheOpeningQuietly) {
    // The opening has to exist first, or its closing below would prove nothing.
    Run(0.1f);
    ASSERT_NE(opening->holeId(), kNoHole);
    // Starts capturing after the setup, so that the count covers just the switching off.
    LogCapture log;
    ground->SetActive(false);
    Run(0.1f);
    EXPECT_EQ(opening->holeId(), kNoHole);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
    ground->SetActive(true);
    Run(0.1f);
    EXPECT_NE(opening->holeId(), kNoHole);
}

TEST_F(HoleSceneTest, WiderOpeningTakesWiderItems) {
    GameObject* plate = Box("Plate", {0, 0.1f, 0}, kFalling);
    // Half the width is 1.3, more than the radius of 1. The half diagonal is about 1.84, so the
    // plate fits flat once the radius is 2.
    plate->transform()->SetLocalScale({2.6f, 0.2f, 2.6f});
    Run(1.0f);
    EXPECT_NEAR(plate->transform()->position().y, 0.1f, 0.02f) << "wider than the opening";
    opening->SetRadius(2.0f);
    Run(1.5f);
    EXPECT_LT(plate->transform()->position().y, -1.0f);
}

TEST(PhysicsSceneSetup, BadValuesAreReportedAndIgnored) {
    World world;
    WorldScope scope(world);
    LogCapture log;
    GameObject* go = world.Create("Thing");
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(-2.0f);
    rb->SetDrag(std::nanf(""));
    // The refused calls leave the defaults in place: mass 1, drag 0 and, below, radius 0.5.
    EXPECT_EQ(rb->mass(), 1.0f);
    EXPECT_EQ(rb->drag(), 0.0f);
    auto* opening = go->AddComponent<HoleOpening>();
    opening->SetRadius(-1.0f);
    EXPECT_EQ(opening->radius(), 0.5f);
    // This test has not constructed a scene itself, so the pointer belongs to one made on demand.
    PhysicsScene* scene = PhysicsScene::Find(world);
    ASSERT_NE(scene, nullptr) << "made on first use";
    scene->Step();
    // A second step with the ground still missing: a warning repeated on each step would push the
    // count below to five.
    scene->Step();
    EXPECT_EQ(opening->holeId(), kNoHole);
    EXPECT_TRUE(log.Contains("no ground"));
    // One each for the mass, the drag, the radius and the missing ground. Counted before the
    // second scene is made, which adds a warning of its own.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4) << log.Text();
    PhysicsScene second(world);
    EXPECT_TRUE(log.Contains("already has a physics scene"));
    // The scene that was there first stays the world's scene.
    EXPECT_EQ(PhysicsScene::Find(world), scene);
}

// Two runs of the same scene give the same poses and the same trigger order, bit for bit.
TEST(PhysicsSceneDeterminism, IdenticalRunsMatch) {
    // Builds everything anew and returns plain values, so nothing carries over from one run to the
    // next through these objects.
    auto run = [] {
        World world;
        WorldScope scope(world);
        PhysicsScene scene(world);
        std::vector<std::string> events;
        GameObject* ground = world.Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        // Has no Rigidbody, unlike the hole in the fixture: it is moved through its Transform, and
        // the opening and the detector must follow that as well.
        GameObject* hole = world.Create("Hole");
        auto* opening = hole->AddComponent<HoleOpening>();
        opening->SetGround(ground);
        opening->SetFallingLayer(kFalling);
        opening->SetRadius(1.5f);
        GameObject* detector = world.Create("Detector", hole->transform());
        detector->transform()->SetLocalPosition({0, -2, 0});
        auto* sphere = detector->AddComponent<SphereCollider>();
        sphere->SetRadius(1.5f);
        sphere->SetTrigger(true);
        detector->AddComponent<TriggerRecorder>()->out = &events;
        std::vector<GameObject*> items;
        // Items fill layers of 16, 8 along x by 2 along z, with 0.6 between layers. Item 59 is at
        // x = -0.5, y = 2.1, z = 0.25. The differing yaw and the mix of boxes and spheres give
        // varied contacts in the pile.
        for (int i = 0; i < 60; ++i) {
            GameObject* go = world.Create("Item" + std::to_string(i));
            go->SetLayer(kFalling);
            go->transform()->SetPosition(
                {-2.0f + 0.5f * (i % 8), 0.3f + 0.6f * (i / 16), -0.25f + 0.5f * ((i / 8) % 2)});
            go->transform()->SetEulerAngles({0, 7.0f * i, 0});
            go->transform()->SetLocalScale({0.4f, 0.4f, 0.4f});
            go->AddComponent<Rigidbody>();
            if (i % 2)
                go->AddComponent<SphereCollider>();
            else
                go->AddComponent<BoxCollider>();
            items.push_back(go);
        }
        std::vector<float> poses;
        for (int step = 0; step < 150; ++step) {
            // Computed from the step number alone, so both runs follow the same path. It sweeps
            // between -1 and 1 and takes about 126 steps for a full swing.
            hole->transform()->SetPosition({std::sin(step * 0.05f), 0, 0});
            world.RunFixedUpdate();
            scene.Step();
        }
        for (GameObject* go : items) {
            const Vec3 p = go->transform()->position();
            const Quat q = go->transform()->rotation();
            // Seven floats per item, in creation order, so equal indices in the two runs refer to
            // the same item.
            poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return std::make_pair(poses, events);
    };
    const auto first = run();
    const auto second = run();
    // Must hold before the memcmp, which reads as many bytes from the second buffer as the first
    // one has.
    ASSERT_EQ(first.first.size(), second.first.size());
    // Compares bytes, not values, so even 0.0 against -0.0 counts as a difference.
    EXPECT_EQ(std::memcmp(first.first.data(), second.first.data(), first.first.size() * sizeof(float)), 0);
    EXPECT_EQ(first.second, second.second);
    // Guards against an empty success: two runs without any trigger lines would also compare
    // equal.
    EXPECT_GT(first.second.size(), 5u) << "items dropped into the counter";
}

}  // namespace
}  // namespace sh
