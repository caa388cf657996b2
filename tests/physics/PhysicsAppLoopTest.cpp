// The app loop drives the physics from its fixed-step hook: one simulation step per FixedUpdate
// pass, and what FixedUpdate asks of a body is in that same step.

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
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

// Notes the frame of every FixedUpdate, counted from its scene's load.
class StepLog : public Behaviour {
public:
    static std::vector<int>* out;
    void Update() override { ++frame_; }
    void FixedUpdate() override { out->push_back(frame_); }

private:
    int frame_ = 0;
};
std::vector<int>* StepLog::out = nullptr;

// A scene steps its physics in the same frames whether it is loaded at once or after the app
// has run a while: a level's result must not depend on how long the game has been open.
TEST(PhysicsAppLoop, ASceneStepsTheSameHoweverLongTheAppHasRun) {
    auto stepsAfter = [](int framesBefore) {
        SceneManager::Reset();
        World world;
        WorldScope scope(world);
        App app(world);
        std::vector<int> steps;
        StepLog::out = &steps;
        SceneManager::Register("Level", [](World& w) { w.Create("Log")->AddComponent<StepLog>(); });
        for (int i = 0; i < framesBefore; ++i) app.Frame(1.0 / 60.0);
        SceneManager::LoadSceneAsync("Level");
        for (int i = 0; i < 40; ++i) app.Frame(1.0 / 60.0);
        SceneManager::Reset();
        return steps;
    };
    const std::vector<int> fresh = stepsAfter(0);
    ASSERT_FALSE(fresh.empty());
    for (int before : {1, 2, 3, 4, 5, 7, 1000}) EXPECT_EQ(stepsAfter(before), fresh) << before << " frames before the load";
}

}  // namespace
}  // namespace sh
