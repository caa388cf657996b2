/*
 * Covers the behaviour of single tweens: start and end values, easing, delays, loops, time
 * sources, and the special kinds for rotation, colour, punch, shake and jump. Most tests create a
 * tween, run the fixture a known number of frames and compare the animated value with one worked
 * out by hand. Values partway through are compared with a tolerance, as frame times add up with
 * rounding, while final values are mostly expected to be exact. Tests that loop over cases use a
 * local manager so that no tween carries over.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/tween/TweenFixture.h"

namespace sh::test {
namespace {

TEST_F(TweenTest, RunsFromTheCurrentValueToTheEnd) {
    x = 2;
    int starts = 0, updates = 0, completes = 0;
    Tween t = ToX(12, 1.0f).OnStart([&] { ++starts; }).OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++completes;
    });
    // Creating the tween must not write the value.
    EXPECT_FLOAT_EQ(x, 2);  // nothing moves before the first update
    Run(0.5f);
    EXPECT_NEAR(x, 7, 1e-4);
    EXPECT_TRUE(t.IsPlaying());
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 12);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(starts, 1);
    // One update per frame for 60 frames, the completing frame included.
    EXPECT_EQ(updates, 60);
    EXPECT_EQ(completes, 1);
    Run(0.5f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, EaseShapesTheValue) {
    ToX(10, 1.0f).SetEase(Ease::OutBack);
    Run(0.5f);
    // OutBack is 1.087697 at half time, and the distance here is 10.
    EXPECT_NEAR(x, 10.87697f, 1e-3);  // overshoots, then settles
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 10);
}

TEST_F(TweenTest, DelayWaitsAndStartValueIsReadWhenItStarts) {
    bool started = false;
    ToX(10, 1.0f).SetDelay(0.5f).OnStart([&] { started = true; });
    Run(0.25f);
    x = 4;  // changed during the delay: the tween starts from here
    // 0.45 s in total, still just inside the delay of 0.5 s.
    Run(0.2f);
    EXPECT_FALSE(started);
    EXPECT_FLOAT_EQ(x, 4);
    Run(0.55f);
    EXPECT_TRUE(started);
    // One second has passed, half of it delay, so the tween is halfway from 4 to 10: 4 + 6 * 0.5 =
    // 7. A start value read at creation would give 5.
    EXPECT_NEAR(x, 7, 1e-3);
}

TEST_F(TweenTest, ZeroLengthCompletesOnTheNextUpdateEvenWhenFrozen) {
    bool done = false;
    ToX(5, 0).OnComplete([&] { done = true; });
    EXPECT_FALSE(done);
    // No time passes at all, so completion must not depend on the clock moving.
    tweens.Update(0, 0);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(x, 5);
}

TEST_F(TweenTest, GameTimeFreezesRealTimeDoesNot) {
    ToX(10, 1.0f);
    // Switches this tween to the second argument of Update, which the fixture does not scale. The
    // other tween follows the first argument, here 0 on every frame.
    ToY(10, 1.0f).SetUpdate(true);
    Run(0.5f, /*timeScale=*/0);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_NEAR(y, 5, 1e-3);
}

// One loop setup and the value expected after `at` seconds; a loop count of -1 means endless.
struct LoopCase {
    int loops;
    LoopType type;
    float at;
    float expected;
};

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    // 0 -> 10 over 1 s.
    const LoopCase cases[] = {
        {3, LoopType::Restart, 1.5f, 5},   {3, LoopType::Restart, 2.25f, 2.5f},
        {3, LoopType::Restart, 4, 10},     {2, LoopType::Yoyo, 0.5f, 5},
        {2, LoopType::Yoyo, 1.25f, 7.5f},  {2, LoopType::Yoyo, 3, 0},
        {3, LoopType::Yoyo, 3, 10},        {-1, LoopType::Yoyo, 101.25f, 7.5f},
        {-1, LoopType::Restart, 50.5f, 5},
    };
    // In a yoyo the odd loops, counted from 0, run backwards. At 101.25 s the tween is a quarter
    // into loop 101, so it has come down from 10 to 7.5. Three yoyo loops end at 10, because the
    // last one runs forwards.
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.loops << " loops, yoyo " << (c.type == LoopType::Yoyo) << ", at " << c.at);
        TweenManager local;
        float value = 0;
        int steps = 0, completes = 0;
        Tween t = local.To([&] { return value; }, [&](float f) { value = f; }, 10, 1.0f)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        const int frames = static_cast<int>(std::lround(c.at / kFrame));
        for (int i = 0; i < frames; ++i) local.Update(kFrame, kFrame);
        EXPECT_NEAR(value, c.expected, 1e-3);
        // Running past the end must change nothing: three loops at 4 s still give 3 steps and one
        // completion. An unfinished tween has one step for each whole second, such as 2 at 2.25 s.
        const bool finished = c.loops > 0 && c.at >= c.loops;
        EXPECT_EQ(t.IsActive(), !finished);
        EXPECT_EQ(completes, finished ? 1 : 0);
        EXPECT_EQ(steps, finished ? c.loops : static_cast<int>(c.at));
    }
}

TEST_F(TweenTest, FromValues) {
    x = 3;
    ToX(10, 1.0f).From();  // from 10 back to 3, shown at once
    EXPECT_FLOAT_EQ(x, 10);
    Run(1.0f);
    EXPECT_FLOAT_EQ(x, 3);

    v = {2, 2, 2};
    // The value already equals the target, so without the explicit from value there would be no
    // movement to see.
    tweens.To([this] { return v; }, [this](Vec3 s) { v = s; }, Vec3{2, 2, 2}, 0.2f)
        .From(Vec3{0, 0, 0})
        .SetDelay(0.5f);
    EXPECT_EQ(v, Vec3(0, 0, 0));  // held at the from value through the delay
    // 0.5 s of delay and 0.1 s of the 0.2 s tween, so halfway between 0 and 2.
    Run(0.6f);
    EXPECT_NEAR(v.x, 1, 1e-3);
    Run(0.1f);
    EXPECT_EQ(v, Vec3(2, 2, 2));
}

TEST_F(TweenTest, RelativeEndsAtStartPlusValue) {
    x = 2;
    // The 5 is an offset here: 2 + 5 = 7.
    ToX(5, 1.0f).SetRelative();
    Run(1.0f);
    EXPECT_FLOAT_EQ(x, 7);

    x = 2;
    ToX(5, 1.0f).SetRelative().From();  // from 2 + 5 back to 2
    EXPECT_FLOAT_EQ(x, 7);
    Run(1.0f);
    EXPECT_FLOAT_EQ(x, 2);
}

TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeed) {
    Tween t =
        tweens.To([this] { return v; }, [this](Vec3 s) { v = s; }, Vec3{3, 4, 0}, 10.0f).SetSpeedBased();
    // With SetSpeedBased the 10 is a speed, not a duration. The distance from the origin to (3, 4,
    // 0) is 5, so the tween takes 5 / 10 = 0.5 s and is now halfway.
    Run(0.25f);
    EXPECT_NEAR(t.Duration(), 0.5f, 1e-6);
    EXPECT_NEAR(v.x, 1.5f, 1e-3);
    Run(0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(v, Vec3(3, 4, 0));
}

// A turn about y, with the angle expected at half time and at the end. The halfway angle tells the
// direction of the turn, which the end alone cannot.
struct EulerCase {
    Vec3 from, to;
    RotateMode mode;
    float halfway;  // y at half time
    float end;
};

TEST_F(TweenTest, EulerRotationShortestWayOrFullAngle) {
    const EulerCase cases[] = {
        {{0, 350, 0}, {0, 10, 0}, RotateMode::Shortest, 360, 10},   // +20 through 360, not -340
        {{0, 0, 0}, {0, 270, 0}, RotateMode::Shortest, -45, 270},   // -90 is the short way
        {{0, 0, 0}, {0, 720, 0}, RotateMode::Shortest, 0, 720},     // same angle: no turn at all
        {{0, 0, 0}, {0, 720, 0}, RotateMode::Beyond360, 360, 720},  // two full spins
        {{0, 350, 0}, {0, 10, 0}, RotateMode::Beyond360, 180, 10},  // the long way, as given
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from.y << " -> " << c.to.y);
        TweenManager local;
        Vec3 angles = c.from;
        local.ToEuler([&] { return angles; }, [&](Vec3 a) { angles = a; }, c.to, 1.0f, c.mode);
        for (int i = 0; i < 30; ++i) local.Update(kFrame, kFrame);
        EXPECT_NEAR(angles.y, c.halfway, 1e-2);
        for (int i = 0; i < 30; ++i) local.Update(kFrame, kFrame);
        // The end must be the angle as given, not just an equal one. The short way from 0 to 270
        // runs towards -90, but the last update has to write 270.
        EXPECT_FLOAT_EQ(angles.y, c.end);
    }
}

TEST_F(TweenTest, QuaternionSlerp) {
    Quat q = Quat::Identity();
    const Quat end = Quat::AngleAxis(90, {0, 1, 0});
    tweens.To([&] { return q; }, [&](Quat r) { q = r; }, end, 1.0f);
    Run(0.5f);
    // Measured from both ends: 45 degrees from the start alone would also fit a turn about a wrong
    // axis.
    EXPECT_NEAR(Angle(q, Quat::Identity()), 45, 0.05);
    EXPECT_NEAR(Angle(q, end), 45, 0.05);
    Run(0.5f);
    EXPECT_NEAR(Angle(q, end), 0, 0.05);
}

TEST_F(TweenTest, ColorAndVec2) {
    Color c = Color::White();
    Vec2 p{0, 0};
    // White to clear takes all four channels from 1 to 0, so colour and alpha should both be at
    // 0.5.
    tweens.To([&] { return c; }, [&](Color k) { c = k; }, Color::Clear(), 1.0f);
    tweens.To([&] { return p; }, [&](Vec2 k) { p = k; }, Vec2{4, -2}, 1.0f);
    Run(0.5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3);
    EXPECT_NEAR(c.r, 0.5f, 1e-3);
    EXPECT_NEAR(p.x, 2, 1e-3);
    EXPECT_NEAR(p.y, -1, 1e-3);
}

TEST_F(TweenTest, PunchOscillatesAndReturnsToStart) {
    v = {1, 1, 1};
    const Vec3 punch{0.5f, 0.5f, 0.5f};
    float most = 0, least = 0;
    // The last two arguments are the vibrato, 6, and the elasticity, 0.5. The callback keeps the
    // largest offsets from the start value 1 in both directions.
    tweens.Punch([this] { return v; }, [this](Vec3 s) { v = s; }, punch, 1.0f, 6, 0.5f).OnUpdate([&] {
        most = std::max(most, v.x - 1);
        least = std::min(least, v.x - 1);
    });
    Run(1.0f);
    EXPECT_EQ(v, Vec3(1, 1, 1));
    EXPECT_GT(most, 0.3f);
    EXPECT_LE(most, 0.5f);
    EXPECT_LT(least, -0.1f);   // swings back past the start...
    EXPECT_GE(least, -0.25f);  // ...but only half as far (elasticity 0.5)

    least = 0;
    // With no elasticity the value may not swing back past the start. `least` begins at 0 and only
    // ever goes down, so a single dip below the start would show.
    tweens.Punch([this] { return v; }, [this](Vec3 s) { v = s; }, punch, 1.0f, 6, 0).OnUpdate([&] {
        least = std::min(least, v.x - 1);
    });
    Run(1.0f);
    EXPECT_GE(least, 0);
}

TEST_F(TweenTest, ShakeIsRepeatableAndEndsAtStart) {
    // Plays one whole shake of 0.5 s in its own manager and returns the position after each
    // update, so that two runs can be compared point by point.
    auto shake = [this](uint32_t seed) {
        TweenManager local;
        Vec3 p{5, 0, 0};
        std::vector<Vec3> path;
        local.Shake([&] { return p; }, [&](Vec3 s) { p = s; }, 0.5f, Vec3{1, 1, 0}, 20, seed).OnUpdate([&] {
            path.push_back(p);
        });
        for (int i = 0; i < 30; ++i) local.Update(kFrame, kFrame);
        // Exact, so that repeated shakes cannot slowly move an object away from its place.
        EXPECT_EQ(p, Vec3(5, 0, 0));
        for (const Vec3& q : path) EXPECT_FLOAT_EQ(q.z, 0);  // no strength on z
        return path;
    };
    const auto a = shake(7), b = shake(7), c = shake(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(TweenTest, JumpHopsAndLands) {
    v = {0, 0, 0};
    float highest = 0;
    // One hop of height 5 over 1 s: the peak comes at half time, when x is halfway to 4.
    tweens.Jump([this] { return v; }, [this](Vec3 s) { v = s; }, Vec3{4, 0, 2}, 5, 1, 1.0f).OnUpdate([&] {
        highest = std::max(highest, v.y);
    });
    Run(0.5f);
    EXPECT_NEAR(v.x, 2, 1e-3);
    EXPECT_NEAR(v.y, 5, 1e-3);
    Run(0.5f);
    EXPECT_EQ(v, Vec3(4, 0, 2));
    // The maximum is kept over every frame, so this also rules out going higher on the way down.
    EXPECT_NEAR(highest, 5, 1e-3);
}

TEST_F(TweenTest, BadSetupIsRefusedWithAWarning) {
    LogCapture log;
    // Three bad values: a negative duration, a delay that is not a number, and zero loops. Each
    // one must warn, and the tween must still be usable.
    Tween t = ToX(10, -1.0f).SetDelay(std::nanf("")).SetLoops(0);
    EXPECT_GE(log.Count(LogLevel::Warning), 3);
    // Finishing in this one update also shows that the bad delay was dropped and holds nothing
    // back.
    tweens.Update(0, 0);  // became a zero-length tween
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FALSE(t.IsActive());
    t.SetEase(Ease::InBack).Kill(true);  // a stale handle is harmless
}

}  // namespace
}  // namespace sh::test
