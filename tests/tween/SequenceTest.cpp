/*
 * Drives sequences frame by frame and checks where their children stand, when callbacks run and
 * what looping, nesting and killing do to them. The tweens come from the shared fixture and write
 * its x, y and v, so those fields show the state of each child. Expected values follow from the
 * frame count at 60 per second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tween/TweenFixture.h"

namespace sh::test {
namespace {

class SequenceTest : public TweenTest {
protected:
    // Logs "<what>@<frame>" so timings read as frames at 60 per second.
    std::function<void()> Note(std::string what) {
        // The frame is read when the callback runs, while the text is copied in when the note is
        // made.
        return [this, what] { events.push_back(what + "@" + std::to_string(frame)); };
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the update, so a callback in the very first update is logged as frame
            // 1.
            ++frame;
            tweens.Update(kFrame, kFrame);
        }
    }
    std::vector<std::string> events;
    int frame = 0;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacks) {
    // a: 0.0-0.5   b (joined, 0.1 s delay): 0.1-0.3   c: 1.0-1.5   interval to 2.0, callback at 2.0
    Sequence s = tweens.NewSequence();
    // Join starts b together with a, the tween appended last. Insert places c at an absolute time
    // and so stretches the sequence to 1.5 s, which is where the appended interval begins.
    s.Append(ToX(10, 0.5f).OnStart(Note("a start")).OnComplete(Note("a end")))
        .Join(ToY(10, 0.2f).SetDelay(0.1f).OnStart(Note("b start")).OnComplete(Note("b end")))
        .Insert(1.0f, tweens.To([this] { return v; }, [this](Vec3 p) { v = p; }, Vec3{1, 1, 1}, 0.5f)
                          .OnComplete(Note("c end")))
        .AppendInterval(0.5f)
        .AppendCallback(Note("callback"))
        .InsertCallback(0.25f, Note("inserted"))
        .OnComplete(Note("sequence end"));
    EXPECT_NEAR(s.Duration(), 2.0f, 1e-6);

    // a is 0.2 s into its 0.5 s, giving 4; b has used 0.1 s on its delay and 0.1 s of its 0.2 s
    // moving, giving 5.
    Frames(12);  // 0.2 s
    EXPECT_NEAR(x, 4, 1e-3);
    EXPECT_NEAR(y, 5, 1e-3);
    Frames(78);  // 1.5 s
    EXPECT_EQ(v, Vec3(1, 1, 1));
    // All tweens are done by now, but the interval and the callback behind it keep the sequence
    // alive.
    EXPECT_TRUE(s.IsActive());
    Frames(30);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"a start@1", "b start@6", "inserted@15", "b end@18",
                                                "a end@30", "c end@90", "callback@120", "sequence end@120"}));
}

TEST_F(SequenceTest, RestartLoopsRewindChildren) {
    // a then b, twice: in the second loop a starts over from its start while b waits at its start.
    Sequence s = tweens.NewSequence().Append(ToX(10, 0.5f)).Append(ToY(10, 0.5f)).SetLoops(2);
    // 59 frames are 0.9833 s, so b is 0.4833 s into its 0.5 s: 9.667.
    Frames(59);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_NEAR(y, 9.667f, 1e-3);
    Frames(1);  // the second loop begins: both back at their starts
    EXPECT_NEAR(x, 0, 1e-3);
    EXPECT_NEAR(y, 0, 1e-3);
    Frames(15);
    EXPECT_NEAR(x, 5, 1e-3);
    EXPECT_NEAR(y, 0, 1e-3);
    // Frame 120 ends the last loop. With no loop to follow, the values stay at their ends instead
    // of rewinding.
    Frames(45);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 10);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayBackwardsWithCallbacks) {
    int marks = 0;
    Sequence s = tweens.NewSequence()
                     .Append(ToX(10, 1.0f))
                     .InsertCallback(0.5f, [&] { ++marks; })
                     .SetLoops(2, LoopType::Yoyo);
    // 1.5 s is half a second into the backward loop, so x is on its way down from 10.
    Frames(90);
    EXPECT_NEAR(x, 5, 1e-3);
    Frames(30);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_EQ(marks, 2);  // passed on the way out and on the way back
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedSequenceWithLoopsInsideALoopingSequence) {
    int innerLoops = 0, outerLoops = 0, ticks = 0;
    // One inner loop takes 0.5 s, so its two loops fill 1 s of the outer sequence and b's 0.5 s
    // brings that to 1.5 s.
    Sequence inner =
        tweens.NewSequence().Append(ToX(1, 0.25f)).Append(ToX(0, 0.25f)).SetLoops(2).OnStepComplete([&] {
            ++innerLoops;
        });
    Sequence outer = tweens.NewSequence()
                         .Append(inner)
                         .AppendCallback([&] { ++ticks; })
                         .Append(ToY(1, 0.5f))
                         .SetLoops(3)
                         .OnStepComplete([&] { ++outerLoops; });
    EXPECT_NEAR(outer.Duration(), 1.5f, 1e-6);
    Frames(42);  // 0.7 s: inner's second loop, 0.2 s in
    EXPECT_NEAR(x, 0.8f, 1e-3);
    EXPECT_FLOAT_EQ(y, 0);
    // Completes the first outer loop at frame 90 and runs the other two. Each outer loop must
    // replay both inner loops, hence 3 * 2 = 6 inner steps.
    Frames(48 + 90 + 90);
    EXPECT_EQ(outerLoops, 3);
    EXPECT_EQ(innerLoops, 6);
    EXPECT_EQ(ticks, 3);
    EXPECT_FLOAT_EQ(y, 1);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, EmptyAndCallbackOnlySequencesComplete) {
    bool done = false, called = false;
    // With nothing but a callback the sequence has no length, so a single update must both run it
    // and complete.
    tweens.NewSequence().AppendCallback([&] { called = true; }).OnComplete([&] { done = true; });
    Frames(1);
    EXPECT_TRUE(called);
    EXPECT_TRUE(done);
}

TEST_F(SequenceTest, KillWithCompleteRunsTheRestAtOnce) {
    int callbacks = 0;
    bool done = false;
    Sequence s = tweens.NewSequence()
                     .Append(ToX(10, 1.0f))
                     .AppendCallback([&] { ++callbacks; })
                     .Append(ToY(5, 1.0f))
                     .OnComplete([&] { done = true; });
    Frames(30);
    // Only half of the first tween has played. Completing has to finish it, run the callback
    // behind it, take the second tween to its end and then report completion, with no slot left in
    // use.
    s.Kill(true);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 5);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(done);
    EXPECT_EQ(tweens.AliveCount(), 0u);
}

TEST_F(SequenceTest, ChildrenAreControlledThroughTheSequence) {
    Tween a = ToX(10, 1.0f);
    Sequence s = tweens.NewSequence().Append(a);
    a.Kill();  // refused: the sequence owns it
    Frames(30);
    EXPECT_NEAR(x, 5, 1e-3);
    // Adding after the sequence has started, or adding a playing tween, is refused.
    Tween late = ToY(1, 1.0f);
    // The sequence keeps its length of 1 s, and the refused tween stays independent: killing the
    // sequence ends its child a but leaves this one active.
    s.Append(late);
    EXPECT_NEAR(s.Duration(), 1.0f, 1e-6);
    s.Kill();
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(late.IsActive());
}

}  // namespace
}  // namespace sh::test
