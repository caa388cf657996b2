// The tutorial clip as plain code: what it shows at given moments of its loop.

#include <gtest/gtest.h>

#include "game/tutorialvideo/TutorialClip.h"

namespace sh::game::tutorialvideo {
namespace {

// The default clip: the three bullets go first, the tank only rocks while the hole is too
// small, the grenades grow it, and the tank goes last.
TEST(TutorialClip, SwallowsWhatFitsInTheOrderTheHolePasses) {
    const TutorialClip clip;
    const auto& weapons = clip.script().weapons;
    const auto& fall = clip.FallTimes();
    ASSERT_EQ(fall.size(), weapons.size());
    for (size_t i = 0; i < fall.size(); ++i) {
        EXPECT_GE(fall[i], 0) << weapons[i].kind << " " << i << " never falls";
    }
    int tank = -1;
    for (size_t i = 0; i < weapons.size(); ++i) {
        if (weapons[i].kind == "Tank") tank = static_cast<int>(i);
    }
    ASSERT_GE(tank, 0);
    for (size_t i = 0; i < fall.size(); ++i) {
        if (static_cast<int>(i) != tank) {
            EXPECT_LT(fall[i], fall[tank]) << "the tank needs the biggest hole";
        }
    }
    EXPECT_LT(fall[0], fall[1]);
    EXPECT_LT(fall[1], fall[2]);

    // Over the tank before growing enough: it rocks and stays.
    const ClipFrame early = clip.FrameAt(3.4f);
    EXPECT_LT((early.hole - weapons[tank].position).Length(), early.holeRadius);
    EXPECT_FALSE(TutorialClip::Fits(weapons[tank].size, early.holeRadius));
    EXPECT_NE(early.weapons[tank].angle, 0);
    EXPECT_EQ(early.weapons[tank].position, weapons[tank].position);
    EXPECT_EQ(early.weapons[tank].scale, 1);
}

struct Moment {
    float t;
    int swallowed, sizeStep, caption;
    bool fingerDown;
};

TEST(TutorialClip, MomentsOfTheLoop) {
    const TutorialClip clip;
    const auto& fall = clip.FallTimes();
    const float end = clip.Length();
    const Moment moments[] = {
        {0.0f, 0, 0, 0, false},            // the still opening frame
        {0.7f, 0, 0, 0, true},             // pressed, not yet at the first bullet
        {fall[0] + 0.01f, 1, 0, 1, true},  // the first bullet tips in
        {fall[2] + 0.5f, 3, 1, 2, true},   // three bullets: the first size-up
        {end - 0.3f, 6, 2, 2, false},      // everything swallowed, the finger lifted
        {end + 0.7f, 0, 0, 0, true},       // the loop starts again
    };
    for (const Moment& m : moments) {
        const ClipFrame f = clip.FrameAt(m.t);
        SCOPED_TRACE(m.t);
        EXPECT_EQ(f.swallowed, m.swallowed);
        EXPECT_EQ(f.sizeStep, m.sizeStep);
        EXPECT_EQ(f.caption, m.caption);
        EXPECT_EQ(f.fingerDown, m.fingerDown);
    }
    const ClipFrame last = clip.FrameAt(end - 0.05f);
    EXPECT_FLOAT_EQ(last.progress, 1);
    EXPECT_FLOAT_EQ(last.holeRadius, clip.script().radii.back());
    for (const WeaponFrame& w : last.weapons) EXPECT_TRUE(w.gone);
    EXPECT_EQ(clip.FrameAt(0).fingerAlpha, 0) << "the hand comes in after the opening frame";
}

// A falling weapon slides to the hole's middle, shrinks and fades; its "+n" shows a moment.
TEST(TutorialClip, AFallingWeaponGoesIntoTheHole) {
    const TutorialClip clip;
    const float t0 = clip.FallTimes()[0];
    const ClipFrame start = clip.FrameAt(t0 + 0.01f), mid = clip.FrameAt(t0 + clip.script().fallSeconds * 0.8f);
    const Vec2 from = clip.script().weapons[0].position;
    EXPECT_LT((mid.weapons[0].position - mid.hole).Length(), (from - mid.hole).Length());
    EXPECT_LT(mid.weapons[0].scale, start.weapons[0].scale);
    EXPECT_LT(mid.weapons[0].alpha, 1);
    EXPECT_FALSE(mid.weapons[0].gone);
    EXPECT_EQ(start.lastScoreAt, 0);
    EXPECT_TRUE(clip.FrameAt(t0 + clip.script().fallSeconds + 0.01f).weapons[0].gone);
    EXPECT_NE(clip.FrameAt(t0 + 2).lastScoreAt, 0) << "the score text goes after a moment";
}

// A script whose hole never grows leaves a weapon too big for it standing.
TEST(TutorialClip, AWeaponTooBigNeverFalls) {
    ClipScript s;
    s.length = 4;
    s.path = {{0, {0, -200}}, {3, {0, 200}}};
    s.weapons = {{"Bullet", {0, -100}, 50, 1}, {"Tank", {0, 100}, 170, 4}};
    s.radii = {50};
    s.growAt = {};
    const TutorialClip clip(s);
    EXPECT_GE(clip.FallTimes()[0], 0);
    EXPECT_LT(clip.FallTimes()[1], 0);
    const ClipFrame f = clip.FrameAt(3.9f);
    EXPECT_FALSE(f.weapons[1].gone);
    EXPECT_EQ(f.swallowed, 1);
    EXPECT_EQ(f.sizeStep, 0);
}

}  // namespace
}  // namespace sh::game::tutorialvideo
