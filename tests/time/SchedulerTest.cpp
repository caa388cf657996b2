/*
 * Advances a Clock, calls Scheduler::Update() and checks which calls ran, in which order and in
 * which frame. Calls are filed under an owner number and a name, which serve to query and cancel
 * them. Update() runs what has fallen due in game time, ordered by due time, so the clock must be
 * advanced first. Several tests cancel, add or clear calls from inside a running call, where the
 * pending list changes during the update.
 */
#include "engine/time/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/time/Clock.h"

namespace sh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class SchedulerTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(kFrame);
            scheduler.Update();
        }
    }
    // Must stay before the scheduler, which is constructed with it and destroyed before it.
    Clock clock;
    Scheduler scheduler{clock};
    std::vector<std::string> ran;
};

TEST_F(SchedulerTest, RunsByDueTimeThenSchedulingOrder) {
    scheduler.Invoke(1, "late", 0.3, [&] { ran.push_back("late"); });
    scheduler.Invoke(2, "tieA", 0.1, [&] { ran.push_back("tieA"); });
    scheduler.Invoke(1, "early", 0.05, [&] { ran.push_back("early"); });
    scheduler.Invoke(3, "tieB", 0.1, [&] { ran.push_back("tieB"); });
    // The delays are 0.05, 0.1, 0.1 and 0.3, all below 1/3. The two equal ones keep the order they
    // were scheduled in, although their owners differ.
    clock.Advance(1.0 / 3.0);  // one long frame: all four are due
    scheduler.Update();
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "tieA", "tieB", "late"}));
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(SchedulerTest, RunsInTheFrameItFallsDue) {
    int frame = 0, ranAt = -1;
    scheduler.Invoke(1, "x", 1.0, [&] { ranAt = frame; });
    for (frame = 1; frame <= 70; ++frame) {
        clock.Advance(kFrame);
        scheduler.Update();
    }
    // Sixty frames of 1/60 s make one second. The rounding error of the summed time must not push
    // the call into frame 61.
    EXPECT_EQ(ranAt, 60);
}

TEST_F(SchedulerTest, CancelByNameAndByOwner) {
    scheduler.Invoke(1, "a", 0.1, [&] { ran.push_back("1a"); });
    // Scheduling the same owner and name again adds a second call instead of replacing the first,
    // so the cancel below has two to remove.
    scheduler.Invoke(1, "a", 0.2, [&] { ran.push_back("1a again"); });
    scheduler.InvokeRepeating(1, "b", 0.1, 0.1, [&] { ran.push_back("1b"); });
    scheduler.Invoke(2, "a", 0.1, [&] { ran.push_back("2a"); });
    scheduler.Invoke(3, "c", 0.1, [&] { ran.push_back("3c"); });

    EXPECT_TRUE(scheduler.IsInvoking(1, "a"));
    scheduler.CancelInvoke(1, "a");  // every pending "a" of owner 1, no other owner's
    EXPECT_FALSE(scheduler.IsInvoking(1, "a"));
    EXPECT_TRUE(scheduler.IsInvoking(1, "b"));
    EXPECT_TRUE(scheduler.IsInvoking(2, "a"));

    scheduler.CancelInvoke(3);
    EXPECT_FALSE(scheduler.IsInvoking(3));
    EXPECT_TRUE(scheduler.IsInvoking(1));

    // Seven frames are about 0.117 s: the repeating call has run once and is next due at 0.2,
    // while owner 2's single call is used up.
    Frames(7);
    EXPECT_EQ(ran, (std::vector<std::string>{"1b", "2a"}));
    EXPECT_TRUE(scheduler.IsInvoking(1, "b"));
    EXPECT_FALSE(scheduler.IsInvoking(2));
}

TEST_F(SchedulerTest, CallCanCancelItselfAndOthersWhileRunning) {
    int ticks = 0;
    scheduler.InvokeRepeating(1, "tick", 0, 0.1, [&] {
        // The runs are due at 0, 0.1 and 0.2, and the third cancels the repetition. It must not be
        // queued again after the call returns.
        if (++ticks == 3) scheduler.CancelInvoke(1, "tick");
    });
    scheduler.Invoke(2, "first", 0.5, [&] {
        ran.push_back("first");
        scheduler.CancelInvoke(3);  // due in this same frame, after this one
    });
    scheduler.Invoke(3, "second", 0.5, [&] { ran.push_back("second"); });
    // Two seconds, long enough for further ticks or the cancelled "second" to show up if they were
    // still pending.
    Frames(120);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(scheduler.IsInvoking(1));
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
}

TEST_F(SchedulerTest, OneShotIsNotPendingWhileItRuns) {
    bool invokingInside = true;
    // A single call is taken off the pending list before it runs, so it can schedule itself again
    // under the same name.
    scheduler.Invoke(1, "once", 0, [&] { invokingInside = scheduler.IsInvoking(1, "once"); });
    Frames(1);
    EXPECT_FALSE(invokingInside);
}

TEST_F(SchedulerTest, CallsScheduledDuringUpdateWaitForTheNextUpdate) {
    int depth = 0;
    // Re-schedules itself with delay 0 forever: must run once per frame, not loop within one.
    std::function<void()> again = [&] {
        ++depth;
        scheduler.Invoke(1, "again", 0, again);
    };
    scheduler.Invoke(1, "again", 0, again);
    // Each run leaves a new call that is already due. Running it in the same Update() would never
    // end, so five frames must give exactly five runs.
    Frames(5);
    EXPECT_EQ(depth, 5);
}

TEST_F(SchedulerTest, RepeatingCallDoesNotDriftOverALongRun) {
    // 10,000 s of 1/60 s frames with a 1 s period: every run lands in the frame its due time
    // falls in, and none is lost.
    int runs = 0;
    double worstLateness = 0;
    scheduler.InvokeRepeating(7, "UpdateTimer", 1.0, 1.0, [&] {
        ++runs;
        const double due = runs;  // the k-th run is due at k seconds
        // Lateness is measured against the ideal time. If the next due time were counted from the
        // actual run, small delays would add up and show here.
        worstLateness = std::max(worstLateness, clock.Time() - due);
        // The summed clock may be a rounding error short of the whole second, so a run may come up
        // to a microsecond early.
        EXPECT_GT(clock.Time() + 1e-6, due);
    });
    // The 30 extra frames are half a second: enough for the run due at 10,000 s, too short for the
    // one at 10,001 s.
    for (int i = 0; i < 600000 + 30; ++i) {
        clock.Advance(kFrame);
        scheduler.Update();
    }
    EXPECT_EQ(runs, 10000);
    EXPECT_LT(worstLateness, kFrame);
}

TEST_F(SchedulerTest, FrameSpanningSeveralPeriodsCatchesUp) {
    std::vector<double> dues;
    int runs = 0;
    scheduler.InvokeRepeating(1, "r", 0.1, 0.1, [&] { ++runs; });
    // Records how many repetitions came before it. At 0.25 those due at 0.1 and 0.2 have run and
    // the one at 0.3 has not, so it sees 2.
    scheduler.Invoke(2, "mid", 0.25, [&] { dues.push_back(runs); });
    clock.Advance(1.0 / 3.0);
    scheduler.Update();
    EXPECT_EQ(runs, 3);                           // due at 0.1, 0.2, 0.3
    EXPECT_EQ(dues, (std::vector<double>{2.0}));  // interleaved by due time
}

TEST_F(SchedulerTest, FrozenAtTimeScaleZero) {
    int runs = 0;
    scheduler.Invoke(1, "x", 0.5, [&] { ++runs; });
    clock.SetTimeScale(0);
    Frames(600);
    EXPECT_EQ(runs, 0);
    clock.SetTimeScale(1);
    // 0.5 s is 30 frames, and one more leaves room for rounding.
    Frames(31);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, BadCallsAreLoggedAndTheRestRun) {
    LogCapture log;
    int runs = 0;
    scheduler.InvokeRepeating(1, "zero", 0, 0, [&] { ++runs; });  // refused period: runs once
    scheduler.Invoke(1, "empty", 0, nullptr);
    scheduler.Invoke(2, "throws", 0, [] { throw std::runtime_error("boom"); });
    scheduler.Invoke(3, "after", 0, [&] { ++runs; });
    Frames(10);
    // One run from the call with the refused period and one from "after", which shows that the
    // exception before it did not end the update.
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);  // the period, the empty call, the exception
}

TEST_F(SchedulerTest, ClearFromInsideACallIsSafe) {
    int runs = 0;
    // Both calls are due in the same update. The second must be dropped even though that update is
    // already under way.
    scheduler.Invoke(1, "clear", 0, [&] { scheduler.Clear(); });
    scheduler.Invoke(1, "never", 0, [&] { ++runs; });
    Frames(3);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(scheduler.Count(), 0u);
}

}  // namespace
}  // namespace sh
