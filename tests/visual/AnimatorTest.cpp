/*
 * Checks how clips are sampled and how an animator plays them: state changes, fades, triggers,
 * events, blending and copies. The fixture's tests fill a shared controller with states,
 * parameters and transitions, then create the animator and advance it by hand in known time steps.
 * Most clips hold one arm at a fixed x, so the arm's position tells which clip, or what mix of
 * clips, is being applied.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/visual/Animator.h"

using namespace sh;

// The keys are 0 at time 0 and 10 at time 1. Smooth at 0.25 gives 10 * (3 * 0.0625 - 2 * 0.015625)
// = 1.5625, and Step keeps the earlier key's value until the next key. Times before the first or
// after the last key give that key's value.
TEST(AnimationClip, SamplesByInterpolation) {
    struct Case {
        Interpolation mode;
        float at, expected;
    };
    for (Case c : {Case{Interpolation::Linear, 0.25f, 2.5f}, Case{Interpolation::Smooth, 0.25f, 1.5625f},
                   Case{Interpolation::Step, 0.75f, 0.0f}, Case{Interpolation::Linear, -1.0f, 0.0f},
                   Case{Interpolation::Linear, 5.0f, 10.0f}}) {
        // The key at time 1 is added before the one at time 0, so sampling also depends on the
        // builder putting keys in time order.
        auto clip =
            ClipBuilder("c", 1).Interpolate(c.mode).Position("A", 1, {10, 0, 0}).Position("A", 0, {}).Build();
        const TransformTrack& t = clip->tracks[0];
        EXPECT_NEAR(AnimationClip::Sample(t.position, c.at, t.interpolation).x, c.expected, 1e-4f)
            << int(c.mode) << " at " << c.at;
    }
    auto turn = ClipBuilder("turn", 1).Rotation("", 0, Vec3{0, 0, 0}).Rotation("", 1, Vec3{0, 90, 0}).Build();
    EXPECT_NEAR(Angle(AnimationClip::Sample(turn->tracks[0].rotation, 0.5f, Interpolation::Linear),
                      Quat::Euler(0, 45, 0)),
                0.0f, 0.05f);
    // Has to exist before the clip is built, since the message about the length is logged during
    // the build.
    LogCapture log;
    auto bad = ClipBuilder("bad", -2).Position("A", 0.5f, {}).Build();
    EXPECT_FLOAT_EQ(bad->length, 0.5f) << "a bad length falls back to the last key";
    EXPECT_TRUE(log.Contains("\"bad\" has length"));
}

namespace {
// Root -> Body -> ArmL, animated by clips that hold the arm at a fixed x.
class AnimatorTest : public ::testing::Test {
protected:
    World world;
    WorldScope scope{world};
    GameObject* root = world.Create("Stickman");
    GameObject* body = world.Create("Body", root->transform());
    GameObject* arm = world.Create("ArmL", body->transform());
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();

    // Both keys hold the same value, so the arm's x does not depend on the time within the clip.
    // The path names the arm relative to the animated object.
    static std::shared_ptr<const AnimationClip> Hold(const char* name, float x, float length = 1,
                                                     bool loop = true) {
        return ClipBuilder(name, length)
            .Loop(loop)
            .Position("Body/ArmL", 0, {x, 0, 0})
            .Position("Body/ArmL", length, {x, 0, 0})
            .Build();
    }
    // Called after the test has added its states; the animator shares the fixture's controller.
    Animator* Make() { return root->AddComponent<Animator>(controller); }
    float ArmX() const { return arm->transform()->localPosition().x; }
    // Advances in frames of 1/60 s. Adding 0.5 rounds to the nearest count, so a product that
    // lands just below a whole number, as 0.1 * 60 might, does not lose a frame.
    static void Step(Animator* a, float seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) a->Advance(1 / 60.0f);
    }
};
}  // namespace

TEST_F(AnimatorTest, PlaysClipsOnNamedChildrenAndLeavesOtherChannels) {
    auto swing = ClipBuilder("Swing", 2)
                     .Loop()
                     .Position("Body/ArmL", 0, {0, 0, 0})
                     .Position("Body/ArmL", 2, {4, 0, 0})
                     .Build();
    controller->AddState("Swing", swing);
    body->transform()->SetLocalPosition({0, 7, 0});
    arm->transform()->SetLocalScale({2, 2, 2});
    Animator* a = Make();
    // The arm goes from 0 to 4 in 2 s, so 0.5 s gives 1. Another 2 s is one full loop and gives 1
    // again, while the normalized time keeps counting loops: 2.5 / 2 = 1.25.
    Step(a, 0.5f);
    EXPECT_NEAR(ArmX(), 1.0f, 1e-3f);
    Step(a, 2.0f);
    EXPECT_NEAR(ArmX(), 1.0f, 1e-3f) << "looping wraps";
    EXPECT_NEAR(a->GetCurrentNormalizedTime(), 1.25f, 1e-3f);
    EXPECT_EQ(body->transform()->localPosition(), Vec3(0, 7, 0)) << "unanimated objects keep their values";
    EXPECT_EQ(arm->transform()->localScale(), Vec3(2, 2, 2)) << "unanimated channels keep their values";

    a->speed = 0;
    Step(a, 1);
    EXPECT_NEAR(ArmX(), 1.0f, 1e-3f);
    a->SetEnabled(false);
    // The speed is restored so that being disabled is the one thing that holds the time still. The
    // update goes through the world, because a direct Advance would not show whether disabled
    // components are skipped.
    a->speed = 1;
    world.RunUpdate();
    EXPECT_NEAR(a->GetCurrentNormalizedTime(), 1.25f, 1e-3f) << "a disabled animator does not run";
}

TEST_F(AnimatorTest, TriggersAreConsumedByTheTransitionThatUsesThem) {
    controller->AddTrigger("Walk");
    controller->AddTrigger("Hit");
    controller->AddBool("Idle", true);
    controller->AddState("Idle", Hold("Idle", 0));
    controller->AddState("Walk", Hold("Walk", 1));
    controller->AddTransition("Idle", "Walk", 0).When("Walk");
    // Needs the bool and the trigger together; the steps below supply one without the other.
    controller->AddTransition("Walk", "Idle", 0).When("Idle", ConditionMode::If).When("Hit");
    Animator* a = Make();
    Step(a, 0.1f);
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");

    a->SetTrigger("Hit");  // no transition from Idle uses it: it waits
    a->SetTrigger("Walk");
    // The transition has no fade, so one frame completes it and the arm is already at the new
    // clip's x.
    a->Advance(1 / 60.0f);
    EXPECT_EQ(a->GetCurrentStateName(), "Walk");
    EXPECT_FALSE(a->GetTrigger("Walk")) << "consumed";
    EXPECT_TRUE(a->GetTrigger("Hit")) << "still waiting";
    EXPECT_NEAR(ArmX(), 1.0f, 1e-4f);

    a->SetBool("Idle", false);
    Step(a, 0.2f);
    EXPECT_EQ(a->GetCurrentStateName(), "Walk") << "every condition must hold";
    // Cleared before the bool is turned back on; in the other order both conditions would hold and
    // the state would change.
    a->ResetTrigger("Hit");
    a->SetBool("Idle", true);
    Step(a, 0.2f);
    EXPECT_EQ(a->GetCurrentStateName(), "Walk") << "a reset trigger no longer fires";

    LogCapture log;
    a->SetTrigger("Jump");
    a->SetTrigger("Jump");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "an unknown parameter is reported once";
}

TEST_F(AnimatorTest, CrossFadeBlendsByWeightAndExitTimeLeavesOneShots) {
    controller->AddTrigger("Go");
    controller->AddState("A", Hold("A", 0));
    controller->AddState("B", Hold("B", 10));
    controller->AddState("Land", Hold("Land", 4, 0.5f, false));
    controller->AddTransition("A", "B", 0.5f).When("Go");
    // Has no condition: it leaves when the normalized time reaches 1, which for this 0.5 s clip is
    // its end.
    controller->AddTransition("Land", "A", 0.0f).ExitTime(1.0f);
    Animator* a = Make();
    a->Advance(1 / 60.0f);
    a->SetTrigger("Go");
    a->Advance(1 / 60.0f);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->GetNextStateName(), "B");
    // Half of the 0.5 s fade, so the weight is about 0.5. The tolerance of 0.02 leaves room for
    // the frame that started the fade.
    Step(a, 0.25f);
    EXPECT_NEAR(a->GetTransitionWeight(), 0.5f, 0.02f);
    EXPECT_NEAR(ArmX(), 10 * a->GetTransitionWeight(), 1e-3f) << "the pose is the weighted mix";
    Step(a, 0.3f);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(a->GetCurrentStateName(), "B");
    EXPECT_NEAR(ArmX(), 10.0f, 1e-4f);

    a->Play("Land");
    Step(a, 0.25f);
    EXPECT_EQ(a->GetCurrentStateName(), "Land");
    // Together with the step before this makes 0.55 s, just past the end of the 0.5 s clip.
    Step(a, 0.3f);
    EXPECT_EQ(a->GetCurrentStateName(), "A") << "left at the end of the one-shot clip";

    a->CrossFade("B", 0.2f);
    a->CrossFade("B", 0.2f);  // already on its way: no restart
    // 0.1 s into a fade of 0.2 s is again a weight of about 0.5.
    Step(a, 0.1f);
    EXPECT_NEAR(a->GetTransitionWeight(), 0.5f, 0.05f);
    Step(a, 0.2f);
    EXPECT_EQ(a->GetCurrentStateName(), "B");
}

TEST_F(AnimatorTest, EventsFireOncePerLoopAndStateListenersTrackEnterExit) {
    auto step = ClipBuilder("Walk", 1)
                    .Loop()
                    .Position("Body/ArmL", 0, {})
                    .Event(0.5f, "Step")
                    .Event(0, "Start", 7)
                    .Build();
    auto kick = ClipBuilder("Kick", 1).Position("Body/ArmL", 0, {}).Event(0.8f, "FireBullet", 2).Build();
    controller->AddBool("Kick");
    controller->AddState("Walk", step);
    controller->AddState("Kick", kick);
    controller->AddTransition("Walk", "Kick", 0.1f).When("Kick");
    Animator* a = Make();
    int steps = 0, starts = 0, bullet = -1, bullets = 0;
    a->AddEventListener("Step", [&](const AnimationEvent&) { ++steps; });
    // Adds 1 only when the parameter is 7, so the count also proves that the event's value
    // arrives.
    a->AddEventListener("Start", [&](const AnimationEvent& e) { starts += e.intParameter == 7; });
    a->AddEventListener("FireBullet", [&](const AnimationEvent& e) {
        bullet = e.intParameter;
        ++bullets;
    });
    std::vector<std::string> log;
    // An empty name listens to every state, so one log records the order of entries and exits.
    a->AddStateEnterListener("", [&](const std::string& s) { log.push_back("enter " + s); });
    a->AddStateExitListener("", [&](const std::string& s) { log.push_back("exit " + s); });

    // Passes the event at 0.5, 1.5 and 2.5 s, hence 3 steps.
    Step(a, 3.25f);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(starts, 4) << "at 0, 1, 2 and 3 s";
    // Big steps still fire each crossing once.
    a->Advance(2.0f);
    // The single advance goes from 3.25 to 5.25 s and passes 3.5 and 4.5, two more steps. It also
    // passes 4 and 5 s, which brings the starts to 6.
    EXPECT_EQ(steps, 5);

    a->SetBool("Kick", true);
    Step(a, 2.0f);
    EXPECT_EQ(bullets, 1) << "a one-shot clip fires once";
    EXPECT_EQ(bullet, 2);
    // The new state is entered when the fade begins and the old one is left when it ends, so the
    // entry is logged first.
    EXPECT_EQ(log, (std::vector<std::string>{"enter Walk", "enter Kick", "exit Walk"}));

    // A state entered without a fade still fires its events at time 0 on its first frame.
    a->Play("Kick", 0.8f);
    a->Advance(1 / 60.0f);
    EXPECT_EQ(bullets, 2) << "an event exactly at the start time fires";
    a->Play("Walk");
    // The first advance fires the event at time 0 without any time passing, taking the starts from
    // 6 to 7; the second must not fire it again.
    a->Advance(0.0f);
    a->Advance(0.0f);
    EXPECT_EQ(starts, 7) << "once, not on every frame at speed 0";
}

TEST_F(AnimatorTest, BlendStateMixesClipsByParameter) {
    controller->AddFloat("Blend");
    controller->AddBlendState("Move", "Blend",
                              {{0, Hold("Slow", 0)}, {1, Hold("Mid", 4)}, {2, Hold("Fast", 6)}});
    Animator* a = Make();
    struct Case {
        float blend, x;
    };
    // Between two clips the pose is mixed by distance: 0.5 lies halfway from 0 to 4 and gives 2,
    // and 1.5 halfway from 4 to 6 gives 5. Values outside 0 to 2 use the nearest end clip.
    for (Case c : {Case{-1, 0}, Case{0.5f, 2}, Case{1, 4}, Case{1.5f, 5}, Case{9, 6}}) {
        a->SetFloat("Blend", c.blend);
        a->Advance(1 / 60.0f);
        EXPECT_NEAR(ArmX(), c.x, 1e-3f) << "Blend " << c.blend;
    }
}

TEST_F(AnimatorTest, ClonesAnimateTheirOwnChildren) {
    controller->AddState("Raise", Hold("Raise", 3));
    // The animator must be on the object before it is copied, so that the copy has one of its own.
    Make();
    GameObject* copy = world.Instantiate(*root);
    Transform* copyArm = copy->transform()->Find("Body/ArmL");
    ASSERT_NE(copyArm, nullptr);
    // Only the copy is advanced. Its path has to resolve under the copy; if it still pointed at
    // the source's children, the original arm would move to 3.
    copy->GetComponent<Animator>()->Advance(0.1f);
    EXPECT_NEAR(copyArm->localPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(ArmX(), 0.0f, 1e-4f) << "the original's arm is not the copy's";
}
