// The tween components on interface objects, frame by frame: forward and reversed plays,
// ping-pong and looping lists, a play's length shared over its segments, disabling, real
// time under a stopped clock, and the colour target they pick.

#include "MetaTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/ui/Tweeners.h"

namespace sh::game {
namespace {

using testing::MetaTest;

class TweenersTest : public MetaTest {
protected:
    // A position tweener on a rect: `segments` of 1 s, each 100 further right.
    // Set up while inactive, as a builder does, so a play on enable sees its settings.
    PositionTweener* Mover(int segments, TweenPlayTypes play = TweenPlayTypes::None) {
        GameObject* go = Element("Mover", canvas());
        go->SetActive(false);
        auto* t = go->AddComponent<PositionTweener>();
        t->playType = play;
        for (int i = 0; i < segments; ++i)
            t->tweenDatas.push_back({1.0f, {100.0f * i, 0, 0}, {100.0f * (i + 1), 0, 0}});
        go->SetActive(true);
        return t;
    }
    float X(PositionTweener* t) { return t->gameObject()->GetComponent<RectTransform>()->anchoredPosition.x; }
};

TEST_F(TweenersTest, AForwardPlayEndsOnItsTargetAndRunsItsCallbackOnce) {
    PositionTweener* t = Mover(2);
    int ends = 0, segmentEnds = 0;
    t->tweenDatas[0].onTweenEndAction = [&] { ++segmentEnds; };
    t->Play([&] { ++ends; }, false, TweenLoopTypes::None);
    Seconds(0.5);
    EXPECT_NEAR(X(t), 50, 2);
    Seconds(1.0);
    EXPECT_NEAR(X(t), 150, 2) << "the second segment carries on from the first";
    EXPECT_EQ(segmentEnds, 1);
    Seconds(1.0);
    EXPECT_FALSE(t->IsPlaying);
    EXPECT_FLOAT_EQ(X(t), 200);
    EXPECT_EQ(ends, 1);
    Seconds(1.0);
    EXPECT_EQ(ends, 1);
}

TEST_F(TweenersTest, AReversedPlayStartsAtTheLastSegmentAndRunsBackToTheOrigin) {
    PositionTweener* one = Mover(1);
    one->PlayReversed();
    Frames(1);
    EXPECT_GT(X(one), 95) << "a single segment runs from its target";
    Seconds(0.5);
    EXPECT_NEAR(X(one), 50, 3);

    PositionTweener* two = Mover(2);
    int ends = 0;
    two->Play([&] { ++ends; }, true, TweenLoopTypes::None);
    Seconds(0.5);
    EXPECT_NEAR(X(two), 150, 2) << "the last segment first";
    Seconds(2.0);
    EXPECT_FLOAT_EQ(X(two), 0);
    EXPECT_FLOAT_EQ(X(one), 0);
    EXPECT_EQ(ends, 1);
}

TEST_F(TweenersTest, PingPongTurnsAtEachEndAndNeverEnds) {
    PositionTweener* t = Mover(1);
    int ends = 0;
    t->Play([&] { ++ends; }, false, TweenLoopTypes::PingPong);
    Seconds(1.0);
    EXPECT_NEAR(X(t), 100, 2);
    Seconds(0.5);
    EXPECT_NEAR(X(t), 50, 3) << "on its way back";
    Seconds(0.5);
    EXPECT_NEAR(X(t), 0, 3);
    Seconds(0.5);
    EXPECT_NEAR(X(t), 50, 5) << "and out again";  // each turn starts on the next frame
    Seconds(10);
    EXPECT_TRUE(t->IsPlaying);
    EXPECT_EQ(ends, 0);
}

TEST_F(TweenersTest, ALoopStartsOverAndKeepsPlaying) {
    const struct {
        bool reversed;
        float atHalf;       // half a second into the second round
    } cases[] = {{false, 50}, {true, 150}};
    for (const auto& c : cases) {
        PositionTweener* t = Mover(2);
        int ends = 0;
        t->Play([&] { ++ends; }, c.reversed, TweenLoopTypes::Looping);
        Seconds(2.5);
        EXPECT_NEAR(X(t), c.atHalf, 5) << "reversed " << c.reversed;  // a segment starts on the next frame
        EXPECT_TRUE(t->IsPlaying);
        EXPECT_EQ(ends, 0);
        t->gameObject()->SetActive(false);
    }
}

TEST_F(TweenersTest, APlayLengthIsSharedOverTheSegments) {
    PositionTweener* t = Mover(4);
    t->Play(nullptr, false, TweenLoopTypes::None, 2);
    for (const TransformTweenData& s : t->tweenDatas) EXPECT_FLOAT_EQ(s.duration, 0.5f);
    Seconds(1.0);
    EXPECT_NEAR(X(t), 200, 3) << "two of the four segments";
    Seconds(1.1);
    EXPECT_FALSE(t->IsPlaying);
    EXPECT_FLOAT_EQ(X(t), 400);
}

TEST_F(TweenersTest, DisablingResetsToTheFirstSegmentsStartAndEnablingPlaysAgain) {
    PositionTweener* t = Mover(2, TweenPlayTypes::PlayOnEnable);
    Seconds(1.5);
    EXPECT_NEAR(X(t), 150, 2) << "it played by itself";
    t->gameObject()->SetActive(false);
    EXPECT_FALSE(t->IsPlaying);
    EXPECT_EQ(t->tweenDataIndex, 0);
    EXPECT_FLOAT_EQ(X(t), 0);
    t->gameObject()->SetActive(true);
    Seconds(0.5);
    EXPECT_NEAR(X(t), 50, 2);
    // A tweener left to code does not start by itself.
    PositionTweener* idle = Mover(1);
    Seconds(0.5);
    EXPECT_FALSE(idle->IsPlaying);
    EXPECT_FLOAT_EQ(X(idle), 0);
}

TEST_F(TweenersTest, RealTimeTweensRunWhileTheGameClockIsStopped) {
    PositionTweener* scaled = Mover(1, TweenPlayTypes::PlayOnStart);
    PositionTweener* real = Mover(1, TweenPlayTypes::PlayOnStart);
    real->unscaled = true;
    world.clock().SetTimeScale(0);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(X(scaled), 0);
    EXPECT_NEAR(X(real), 50, 2);
    world.clock().SetTimeScale(1);
}

TEST_F(TweenersTest, ColourGoesToTheFirstColourableTargetAndNeverOvershoots) {
    // A canvas group is preferred to the image beside it: only the opacity moves.
    GameObject* faded = Element("Faded", canvas());
    faded->AddComponent<Image>()->color = Color(1, 0, 0, 1);
    faded->AddComponent<CanvasGroup>();
    auto* fade = faded->AddComponent<ColorTweener>();
    fade->SetColors(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
    // An image alone takes the colour; an overshooting curve stops at the target.
    GameObject* tinted = Element("Tinted", canvas());
    Image* image = tinted->AddComponent<Image>();
    auto* tint = tinted->AddComponent<ColorTweener>();
    tint->SetColors(Color(0, 0, 0, 1), Color(1, 1, 1, 1));
    tint->SetCurve(Curve({{0, 0}, {0.5f, 1.5f}, {1, 1}}));
    fade->Play();
    tint->Play();
    Seconds(0.5);
    EXPECT_EQ(fade->VisualType(), VisualComponentTypes::CanvasGroup);
    EXPECT_NEAR(faded->GetComponent<CanvasGroup>()->alpha, 0.5f, 0.03f);
    EXPECT_EQ(faded->GetComponent<Image>()->color, Color(1, 0, 0, 1));
    EXPECT_EQ(tint->VisualType(), VisualComponentTypes::Image);
    EXPECT_LE(image->color.r, 1.0f);
    EXPECT_GT(image->color.r, 0.95f);

    // Nothing to colour: one error, nothing applied, the play goes on.
    LogCapture log;
    GameObject* bare = Element("Bare", canvas());
    auto* none = bare->AddComponent<ColorTweener>();
    none->SetColors(Color(0, 0, 0, 1), Color(1, 1, 1, 1));
    none->Play();
    Seconds(0.5);
    EXPECT_EQ(none->VisualType(), VisualComponentTypes::None);
    EXPECT_TRUE(log.Contains("Trying to tween color of an uncolored object."));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(none->IsPlaying);
}

}  // namespace
}  // namespace sh::game
