/*
 * Tests the manager as a whole: killing by target, callbacks that change or break the set of
 * tweens during an update, pausing, and how slots are handed out and reused. The first tests use
 * the fixture's manager, while the capacity tests build their own so that slot counts start fresh.
 * Time passes only through Update, so a value that stays put after more frames proves its tween is
 * gone or paused.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/tween/TweenFixture.h"

namespace sh::test {
namespace {

TEST_F(TweenTest, KillAllByTargetWithAndWithoutComplete) {
    int a = 0, b = 0;  // the targets
    int completes = 0, kills = 0;
    ToX(10, 1.0f).SetTarget(&a).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    // Loops forever, so only the kill can end it. It has no OnKill, which is why two tweens die
    // below but one kill is counted.
    ToY(10, 1.0f).SetTarget(&a).SetLoops(-1);
    float z = 0;
    tweens.To([&] { return z; }, [&](float f) { z = f; }, 4, 1.0f).SetTarget(&b).OnComplete([&] {
        ++completes;
    });
    Run(0.5f);
    EXPECT_TRUE(tweens.IsTweening(&a));

    EXPECT_EQ(tweens.KillAll(&a), 2);
    EXPECT_NEAR(x, 5, 1e-3);  // left where it was
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(tweens.IsTweening(&a));

    EXPECT_EQ(tweens.KillAll(&b, true), 1);
    EXPECT_FLOAT_EQ(z, 4);  // jumped to the end
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tweens.KillAll(&b, true), 0);
    // Another second would carry x on to 10 if the killed tween were still running.
    Run(1.0f);
    EXPECT_NEAR(x, 5, 1e-3);
}

// Two yoyo loops end back at the start, so completing gives 0 and not 10. An endless tween has no
// last loop; it stops at the end value of its loop and still reports completion.
TEST_F(TweenTest, CompleteEndsYoyoAtItsFinalValueAndInfiniteAtTheLoopEnd) {
    Tween even = ToX(10, 1.0f).SetLoops(2, LoopType::Yoyo);
    Tween endless = ToY(10, 1.0f).SetLoops(-1);
    bool endlessDone = false;
    endless.OnComplete([&] { endlessDone = true; });
    Run(0.5f);
    even.Complete();
    endless.Complete();
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 10);
    EXPECT_TRUE(endlessDone);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    int other = 0;
    Tween victim = ToY(10, 1.0f).SetTarget(&other);
    Tween self;
    int updates = 0;
    // The callback captures the handle by reference, so it sees the tween assigned here when it
    // runs later. Six frames follow, yet the count must stop at 3, since a tween killed in its own
    // callback gets no further updates.
    self = ToX(10, 1.0f).OnUpdate([&] {
        if (++updates == 3) {
            self.Kill();
            tweens.KillAll(&other);
        }
    });
    Tween follow;
    ToX(1, 0).OnComplete([&] { follow = ToX(20, 0.5f); });  // created mid-update: starts next update
    Run(0.1f);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_TRUE(follow.IsActive());
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 20);
}

TEST_F(TweenTest, ThrowingCallbackKillsOnlyThatTween) {
    LogCapture log;
    // The exception must be caught inside the update, as the other tween still has to move. A
    // single error in the log shows that the broken tween was not run again on later frames.
    Tween bad = ToX(10, 1.0f).OnUpdate([] { throw std::runtime_error("setter broke"); });
    Tween good = ToY(10, 1.0f);
    Run(0.5f);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_TRUE(good.IsActive());
    EXPECT_TRUE(log.Contains("setter broke"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(TweenTest, PauseAndPlay) {
    Tween t = ToX(10, 1.0f);
    Run(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // Longer than the whole rest of the tween, so counting paused time would finish it.
    Run(1.0f);
    EXPECT_NEAR(x, 2.5f, 1e-3);
    t.Play();
    Run(0.25f);
    EXPECT_NEAR(x, 5, 1e-3);
}

TEST(TweenCapacity, PreallocatedPoolGrowsWithAWarning) {
    LogCapture log;
    TweenManager tweens;
    std::vector<float> values(TweenManager::kDefaultTweenCapacity + 1);
    // Stops one short of the vector's size and so fills the pool exactly to its default capacity;
    // the extra tween below is the one that makes it grow.
    for (size_t i = 0; i + 1 < values.size(); ++i)
        tweens.To([&, i] { return values[i]; }, [&, i](float f) { values[i] = f; }, 1, 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    tweens.To([&] { return values.back(); }, [&](float f) { values.back() = f; }, 1, 1.0f);
    EXPECT_TRUE(log.Contains("growing"));
    for (int i = 0; i < 60; ++i) tweens.Update(kFrame, kFrame);
    // Each tween writes its own element, so a full count shows that growing lost none of them.
    EXPECT_EQ(std::count(values.begin(), values.end(), 1.0f), static_cast<long>(values.size()));
    EXPECT_EQ(tweens.AliveCount(), 0u);
}

TEST(TweenCapacity, SlotsAreReusedWithoutGrowing) {
    LogCapture log;
    TweenManager tweens(8, 2);
    float value = 0;
    // A round takes eight tweens and one sequence, 900 slots over all rounds, which fits in 256
    // only if finished ones are reused. Tweens of 0.05 s last three frames, and the fourth update
    // leaves a spare.
    for (int round = 0; round < 100; ++round) {
        for (int i = 0; i < 7; ++i) tweens.To([&] { return value; }, [&](float f) { value = f; }, 1, 0.05f);
        Sequence s = tweens.NewSequence();
        s.Append(tweens.To([&] { return value; }, [&](float f) { value = f; }, 2, 0.05f));
        for (int f = 0; f < 4; ++f) tweens.Update(kFrame, kFrame);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(tweens.SlotCount(), 256u);  // one chunk
}

TEST(TweenCapacity, ACallbackThrowingOutsideUpdateDoesNotWedgeThePool) {
    TweenManager tweens(8, 2);
    float value = 0;
    Tween t = tweens.To([&] { return value; }, [&](float f) { value = f; }, 1, 1.0f).OnComplete([] {
        throw std::runtime_error("complete broke");
    });
    // Outside an update the exception reaches the caller. The 700 short tweens that follow check
    // that the manager still frees slots after that.
    EXPECT_THROW(t.Complete(), std::runtime_error);
    for (int round = 0; round < 100; ++round) {
        for (int i = 0; i < 7; ++i) tweens.To([&] { return value; }, [&](float f) { value = f; }, 1, 0.05f);
        for (int f = 0; f < 4; ++f) tweens.Update(kFrame, kFrame);
    }
    EXPECT_EQ(tweens.SlotCount(), 256u);  // finished slots were reused
}

TEST(TweensMain, ResetClearsEverything) {
    float value = 0;
    Tweens::Main().To([&] { return value; }, [&](float f) { value = f; }, 1, 1.0f);
    EXPECT_EQ(Tweens::Main().AliveCount(), 1u);
    // The main manager is shared by the whole process, and this tween's setter refers to a local
    // variable, so it must not outlive the test.
    Tweens::ResetMain();
    EXPECT_EQ(Tweens::Main().AliveCount(), 0u);
    // A full second would complete the tween if it had survived, setting the value to 1.
    Tweens::Main().Update(1, 1);
    EXPECT_FLOAT_EQ(value, 0);
}

}  // namespace
}  // namespace sh::test
