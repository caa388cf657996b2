/*
 * Drives a Clock by hand with Advance() and checks the times it derives. Real time follows what is
 * passed in, while game time is scaled and clamped and feeds the fixed steps. Most tests use a
 * local clock, and only the last touches the shared Clock::Main().
 */
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace sh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(Clock, ScaleZeroFreezesGameTimeButNotRealTime) {
    Clock clock;
    clock.Advance(kFrame);
    clock.SetTimeScale(0);
    for (int i = 0; i < 30; ++i) clock.Advance(kFrame);
    EXPECT_DOUBLE_EQ(clock.Time(), kFrame);
    EXPECT_DOUBLE_EQ(clock.DeltaTime(), 0);
    // Thirty-one additions of 1/60 gather rounding error, hence a tolerance instead of an exact
    // comparison.
    EXPECT_NEAR(clock.RealTime(), 31 * kFrame, 1e-12);
    EXPECT_DOUBLE_EQ(clock.RealDeltaTime(), kFrame);
    EXPECT_EQ(clock.FrameCount(), 31u);
    EXPECT_EQ(clock.FixedStepsThisFrame(), 0);

    clock.SetTimeScale(2);
    clock.Advance(kFrame);
    EXPECT_DOUBLE_EQ(clock.DeltaTime(), 2 * kFrame);
}

TEST(Clock, FixedStepsFollowGameTime) {
    Clock clock;
    int steps = 0;
    for (int i = 0; i < 60; ++i) {
        clock.Advance(kFrame);
        // A frame of about 16.7 ms is shorter than the 20 ms step, so two steps can't fall due in
        // one frame.
        EXPECT_LE(clock.FixedStepsThisFrame(), 1);
        steps += clock.FixedStepsThisFrame();
    }
    EXPECT_EQ(steps, 50);  // one second of 0.02 s steps

    clock.SetTimeScale(0.5);
    steps = 0;
    for (int i = 0; i < 60; ++i) {
        clock.Advance(kFrame);
        steps += clock.FixedStepsThisFrame();
    }
    // Half speed turns 60 frames into 0.5 s of game time, and 0.5 / 0.02 = 25.
    EXPECT_EQ(steps, 25);
}

TEST(Clock, LongFrameIsClampedAndStepBacklogCapped) {
    Clock clock;
    clock.SetMaxFixedSteps(4);
    clock.Advance(5.0);
    EXPECT_DOUBLE_EQ(clock.RealDeltaTime(), 5.0);
    // The clamp applies to game time only; the real delta above keeps the full 5 s.
    EXPECT_DOUBLE_EQ(clock.DeltaTime(), Clock::kDefaultMaxDelta);
    EXPECT_EQ(clock.FixedStepsThisFrame(), 4);
    // The backlog beyond the cap is dropped, not carried into the next frames.
    clock.Advance(kFrame);
    EXPECT_LE(clock.FixedStepsThisFrame(), 1);
    EXPECT_LT(clock.FixedAlpha(), 1.0);
}

TEST(Clock, BadValuesAreRefusedWithAWarning) {
    LogCapture log;
    Clock clock;
    clock.SetTimeScale(0.5);
    clock.SetTimeScale(-1);
    clock.SetTimeScale(std::nan(""));
    EXPECT_DOUBLE_EQ(clock.TimeScale(), 0.5);
    clock.Advance(-1);
    clock.Advance(std::numeric_limits<double>::infinity());
    // A refused delta adds no time, but the call still counts as a frame.
    EXPECT_DOUBLE_EQ(clock.Time(), 0);
    EXPECT_DOUBLE_EQ(clock.RealTime(), 0);
    EXPECT_EQ(clock.FrameCount(), 2u);
    clock.SetFixedStep(-0.1);
    EXPECT_DOUBLE_EQ(clock.FixedStep(), Clock::kDefaultFixedStep);
    // Two time scales, two deltas and one fixed step were refused, one warning for each.
    EXPECT_GE(log.Count(LogLevel::Warning), 5);
}

TEST(Clock, SmoothedDeltaTracksFrameTime) {
    Clock clock;
    for (int i = 0; i < 200; ++i) clock.Advance(kFrame);
    EXPECT_NEAR(clock.SmoothedDeltaTime(), kFrame, 1e-9);
    // Doubling the frame time shows that the smoothed value follows a change and does not stay at
    // the old level.
    for (int i = 0; i < 200; ++i) clock.Advance(2 * kFrame);
    EXPECT_NEAR(clock.SmoothedDeltaTime(), 2 * kFrame, 1e-6);
}

TEST(Clock, MainIsResettable) {
    // The main clock outlives the test, so a scale left at 0 would freeze it for later users in
    // the same program.
    Clock::Main().SetTimeScale(0);
    Clock::Main().Advance(1);
    Clock::ResetMain();
    EXPECT_EQ(Clock::Main().FrameCount(), 0u);
    EXPECT_DOUBLE_EQ(Clock::Main().TimeScale(), 1);
}

}  // namespace
}  // namespace sh
