// The app loop drives the physics from its fixed-step hook: one simulation step per FixedUpdate
// pass, and what FixedUpdate asks of a body is in that same step.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/platform/App.h"

namespace sh {
namespace {

// Pushes its body sideways in every FixedUpdate and notes the x seen there.
class Pusher : public Behaviour {
public:
    std::vector<float> seen;
    void FixedUpdate() override {
        seen.push_back(transform()->position().x);
        gameObject()->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
    }
};

TEST(PhysicsAppLoop, FixedStepHookStepsOncePerFixedUpdate) {
    World world;
    WorldScope scope(world);
    PhysicsScene physics(world);
    App app(world);
    app.AddHook(App::Phase::FixedStep, [&physics] { physics.Step(); });

    GameObject* box = world.Create("Box");
    box->AddComponent<Rigidbody>()->SetUseGravity(false);
    box->AddComponent<BoxCollider>();
    auto* pusher = box->AddComponent<Pusher>();
    for (int frame = 0; frame < 60; ++frame) app.Frame(1.0 / 60.0);

    // One second of game time is 50 fixed steps of 0.02 s.
    EXPECT_EQ(physics.physics().StepCount(), 50u);
    ASSERT_EQ(pusher->seen.size(), 50u);
    EXPECT_EQ(pusher->seen.front(), 0.0f);
    // Each FixedUpdate sees the pose of the step before it: 0.02 m further every time.
    for (size_t i = 1; i < pusher->seen.size(); ++i)
        EXPECT_NEAR(pusher->seen[i] - pusher->seen[i - 1], 0.02f, 1e-4f) << i;
    EXPECT_NEAR(box->transform()->position().x, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace sh
