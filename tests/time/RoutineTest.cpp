/*
 * Steps a RoutineRunner frame by frame and checks when coroutines resume, in which order, and when
 * their frames are destroyed. Start() runs a routine up to its first wait; after that Tick()
 * resumes it once the wait is over, and EndOfFrame() serves the end-of-frame waits. The clock has
 * to advance before Tick(), because the timed waits are measured against it. Routines belong to an
 * owner number, by which they can be stopped together, and a handle refers to a single one.
 */
#include "engine/time/RoutineRunner.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/time/Clock.h"

namespace sh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class RoutineTest : public ::testing::Test {
protected:
    // One frame of the loop, as far as routines see it.
    void Frame() {
        // The order matters: Tick() must see the new time and frame number, and end-of-frame waits
        // come last so that a routine resumed by Tick() can still reach one in the same frame.
        clock.Advance(kFrame);
        runner.Tick();
        runner.EndOfFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Must be declared before the runner, which is constructed with it and destroyed before it.
    Clock clock;
    RoutineRunner runner{clock};
    std::vector<std::string> log;
};

// The text is taken by value, so the coroutine keeps its own copy across the wait. The vector is
// only referenced and has to outlive the routine.
Routine Mark(std::vector<std::string>& out, std::string what, double seconds) {
    out.push_back(what + " start");
    co_await WaitForSeconds(seconds);
    out.push_back(what + " end");
}

TEST_F(RoutineTest, StartRunsToTheFirstWait) {
    auto h = runner.Start(1, Mark(log, "a", 0.5));
    EXPECT_EQ(log, (std::vector<std::string>{"a start"}));
    EXPECT_TRUE(runner.IsRunning(h));
    // 0.5 s is 30 frames of 1/60 s. After 29 frames about 0.483 s have passed and the routine must
    // still be waiting.
    Frames(29);
    EXPECT_EQ(log.size(), 1u);
    Frame();
    EXPECT_EQ(log.back(), "a end");
    EXPECT_FALSE(runner.IsRunning(h));
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(RoutineTest, GameWaitsFreezeAtTimeScaleZeroRealWaitsDoNot) {
    bool game = false, real = false;
    // The flag is passed as a parameter rather than captured: parameters are stored in the
    // coroutine frame, while captures stay in the lambda object.
    auto gameWait = [](bool& done) -> Routine {
        co_await WaitForSeconds(0.5);
        done = true;
    };
    auto realWait = [](bool& done) -> Routine {
        co_await WaitForSecondsRealtime(0.5);
        done = true;
    };
    runner.Start(1, gameWait(game));
    runner.Start(1, realWait(real));
    clock.SetTimeScale(0);
    // Sixty frames are one real second, enough for the real wait of 0.5 s, while game time stands
    // still.
    Frames(60);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    clock.SetTimeScale(1);
    // The game wait still needs its full 0.5 s, exactly 30 frames, because none of the frozen time
    // counted.
    Frames(30);
    EXPECT_TRUE(game);
}

TEST_F(RoutineTest, FrameWaitsAndEndOfFrame) {
    std::vector<std::string> order;
    auto frames = [&]() -> Routine {
        co_await NextFrame();
        order.push_back("next@" + std::to_string(clock.FrameCount()));
        co_await WaitFrames(2);
        order.push_back("two@" + std::to_string(clock.FrameCount()));
        co_await WaitFrames(0);  // no wait at all
        co_await WaitForEndOfFrame();
        order.push_back("eof@" + std::to_string(clock.FrameCount()));
        co_await WaitForEndOfFrame();  // the next frame's end, not this one's again
        order.push_back("eof@" + std::to_string(clock.FrameCount()));
    };
    runner.Start(1, frames());
    Frames(5);
    // Started at frame 0, the routine resumes at 1 and two frames later at 3. The zero wait passes
    // straight through, so the first end of frame is still that of frame 3 and the second that of
    // frame 4.
    EXPECT_EQ(order, (std::vector<std::string>{"next@1", "two@3", "eof@3", "eof@4"}));
}

TEST_F(RoutineTest, UntilAndWhileArePolledEachFrame) {
    bool ready = false, busy = true;
    int stage = 0;
    auto r = [&]() -> Routine {
        co_await WaitUntil([&] { return ready; });
        stage = 1;
        co_await WaitWhile([&] { return busy; });
        stage = 2;
    };
    runner.Start(1, r());
    Frames(3);
    EXPECT_EQ(stage, 0);
    ready = true;
    Frame();
    EXPECT_EQ(stage, 1);
    // The second condition still holds for these frames. Each change of a flag is noticed by the
    // next Tick(), so one frame is enough to move on.
    Frames(3);
    EXPECT_EQ(stage, 1);
    busy = false;
    Frame();
    EXPECT_EQ(stage, 2);
}

TEST_F(RoutineTest, AlreadySatisfiedWaitStillYieldsAFrame) {
    bool done = false;
    auto r = [&]() -> Routine {
        co_await WaitUntil([] { return true; });
        done = true;
    };
    runner.Start(1, r());
    // The condition is true from the start, yet Start() must return before the code after the wait
    // has run.
    EXPECT_FALSE(done);
    runner.Tick();  // same frame as the start
    EXPECT_FALSE(done);
    Frame();
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, ResumesInStartOrder) {
    std::vector<int> order;
    auto r = [&](int id) -> Routine {
        for (int i = 0; i < 2; ++i) {
            co_await NextFrame();
            order.push_back(id);
        }
    };
    // The numbers are owners and deliberately out of order, so sorting by owner would give 1, 2, 3
    // and fail.
    for (int id : {3, 1, 2}) runner.Start(id, r(id));
    Frames(2);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2, 3, 1, 2}));
}

TEST_F(RoutineTest, AwaitsAnotherRoutineAndNestedRoutines) {
    auto other = runner.Start(1, Mark(log, "other", 0.2));
    auto waiter = [&]() -> Routine {
        // Awaiting a handle waits for a routine that runs on its own under owner 1. Awaiting
        // Mark() directly below runs it as part of the waiter.
        co_await other;
        log.push_back("after other");
        co_await Mark(log, "nested", 0.1);
        log.push_back("after nested");
    };
    runner.Start(2, waiter());
    // The two waits add up to about 0.3 s, well inside these 0.5 s.
    Frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"other start", "other end", "after other", "nested start",
                                             "nested end", "after nested"}));
}

// Counts its destruction, to show a stopped routine's frames (nested ones too) are destroyed.
struct Probe {
    int* destroyed;
    explicit Probe(int* d) : destroyed(d) {}
    // Without copies, each Probe object adds exactly one to the count.
    Probe(const Probe&) = delete;
    ~Probe() { ++*destroyed; }
};

Routine Inner(int* destroyed, bool* reachedEnd) {
    Probe p(destroyed);
    // Far longer than the tests run, so the routine is always stopped or destroyed during this
    // wait.
    co_await WaitForSeconds(100);
    *reachedEnd = true;
}

// Holds one Probe here and one in the nested routine, so a complete cleanup counts 2. A count of 1
// would mean that one of the two frames was left behind.
Routine Outer(int* destroyed, bool* reachedEnd) {
    Probe p(destroyed);
    co_await Inner(destroyed, reachedEnd);
    *reachedEnd = true;
}

TEST_F(RoutineTest, StopDestroysFramesWhileAwaitingANestedRoutine) {
    int destroyed = 0;
    bool reachedEnd = false;
    auto h = runner.Start(1, Outer(&destroyed, &reachedEnd));
    Frames(3);
    runner.Stop(h);
    // Checked right after Stop(), before another frame runs: the frames are destroyed by the call
    // itself, not by a later Tick().
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(runner.IsRunning(h));
    Frames(3);
    EXPECT_FALSE(reachedEnd);
    runner.Stop(h);  // stopping twice is harmless
}

TEST_F(RoutineTest, StopSelfAndStopAllOwnerFromInside) {
    int destroyed = 0;
    bool reachedEnd = false;
    runner.Start(5, Outer(&destroyed, &reachedEnd));
    // Filled in only after Start() returns. The routine must therefore pass its first wait before
    // it uses the handle, or it would stop an empty one.
    RoutineHandle self;
    int steps = 0;
    auto r = [&]() -> Routine {
        ++steps;
        co_await NextFrame();
        ++steps;
        runner.StopAll(5);  // another owner's routine, mid-wait
        runner.Stop(self);  // itself: ends at its next wait
        co_await NextFrame();
        ++steps;
    };
    self = runner.Start(6, r());
    Frames(5);
    // One step runs during Start() and one in the first frame. The code after Stop(self) continues
    // up to the next wait and never gets beyond it.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(RoutineTest, ExceptionIsLoggedAndOnlyThatRoutineStops) {
    LogCapture capture;
    auto thrower = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("bad routine");
    };
    auto nestedThrower = [&]() -> Routine {
        // The exception from the awaited routine also ends this one, so the line after the wait is
        // not reached.
        co_await thrower();
        log.push_back("never");
    };
    auto h1 = runner.Start(1, thrower());
    auto h2 = runner.Start(2, nestedThrower());
    auto h3 = runner.Start(3, Mark(log, "ok", 0.1));
    Frames(10);
    EXPECT_FALSE(runner.IsRunning(h1));
    EXPECT_FALSE(runner.IsRunning(h2));
    EXPECT_FALSE(runner.IsRunning(h3));
    EXPECT_EQ(log, (std::vector<std::string>{"ok start", "ok end"}));
    // One error for each started routine that failed: the direct one, and the one that failed
    // through its nested routine.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_TRUE(capture.Contains("bad routine"));
}

TEST_F(RoutineTest, RoutineStartedInsideARoutineWaitsItsOwnFrame) {
    std::vector<std::string> order;
    auto child = [&]() -> Routine {
        order.push_back("child@" + std::to_string(clock.FrameCount()));
        co_await NextFrame();
        order.push_back("child@" + std::to_string(clock.FrameCount()));
    };
    auto parent = [&]() -> Routine {
        co_await NextFrame();
        runner.Start(2, child());
        order.push_back("parent@" + std::to_string(clock.FrameCount()));
    };
    runner.Start(1, parent());
    Frames(3);
    // Start() runs the child at once, inside the parent's turn, so its first entry comes before
    // the parent's. The child's wait then lasts until frame 2 and isn't satisfied by the Tick()
    // still in progress.
    EXPECT_EQ(order, (std::vector<std::string>{"child@1", "parent@1", "child@2"}));
}

TEST_F(RoutineTest, DestroyingTheRunnerDestroysFrames) {
    int destroyed = 0;
    bool reachedEnd = false;
    {
        RoutineRunner local(clock);
        // The runner goes out of scope while both frames are suspended. Nobody calls Stop(), so
        // its destructor has to clean them up.
        local.Start(1, Outer(&destroyed, &reachedEnd));
    }
    EXPECT_EQ(destroyed, 2);
}

// Stopping a routine while it waits on a predicate releases what the routine owns exactly once.
Routine WaitOnPointer(std::shared_ptr<int> p) {
    // The predicate holds only a plain pointer. It stays valid because the parameter p lives in
    // the coroutine frame for as long as the wait does.
    int* value = p.get();
    co_await WaitUntil([value] { return *value > 100; });
}

Routine WaitOnNamedPredicate(std::shared_ptr<int> p) {
    // Here the predicate is a named local with its own share of the pointer, so both it and the
    // parameter have to be released.
    auto pred = [p] { return *p < 100; };
    co_await WaitWhile(pred);
}

TEST(RoutineStop, StoppingWhileWaitingOnAPredicateReleasesOwnedStateOnce) {
    // With the value 0, "above 100" stays false and "below 100" stays true, so neither wait ends
    // by itself.
    for (auto make : {&WaitOnPointer, &WaitOnNamedPredicate}) {
        Clock clock;
        RoutineRunner runner(clock);
        auto shared = std::make_shared<int>(0);
        runner.Start(1, make(shared));
        for (int i = 0; i < 3; ++i) {
            clock.Advance(1.0 / 60);
            runner.Tick();
        }
        EXPECT_EQ(runner.Count(), 1u);
        EXPECT_GT(shared.use_count(), 1);
        runner.StopAll(1);
        // Only the test's own pointer may remain. A higher count would mean a leaked copy.
        EXPECT_EQ(shared.use_count(), 1);
    }
}

}  // namespace
}  // namespace sh
