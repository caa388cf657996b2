/*
 * Runs buttons, flying icons, pops and looping visuals frame by frame, and judges them by what
 * they leave behind: a scale, a position, a sprite or a callback count. A test builds its objects,
 * starts the effect, steps time with Frames or Seconds at 60 frames a second, and reads the state
 * between steps. Callbacks add to a local counter, so one that fires twice fails just as one that
 * never comes.
 */
#include "MetaTestSupport.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/visual/CameraComponent.h"
#include "engine/visual/SpriteRenderer.h"
#include "engine/visual/TrailRenderer.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/Feedback.h"
#include "game/ui/FlyToUi.h"
#include "game/ui/LoopingVisuals.h"

namespace sh::game {
namespace {

using testing::MetaTest;

class FeedbackTest : public MetaTest {
protected:
    // The listener keeps the pointer, so the counter has to outlive the button's clicks. Nothing
    // here hands the Button to the animator, which has to find it on the same object; the tests
    // then click through a->_button.
    ButtonAnimator* MakeButton(int* fired) {
        GameObject* go = Element("Button", canvas());
        go->AddComponent<Button>();
        auto* a = go->AddComponent<ButtonAnimator>();
        a->_onClickEvents.AddListener([fired] { ++*fired; });
        return a;
    }
};

TEST_F(FeedbackTest, EnabledPressFiresAfterTheBounce) {
    int fired = 0;
    ButtonAnimator* a = MakeButton(&fired);
    a->_button->Click();
    // Three frames are 0.05 s, inside the 0.1 s bounce, so the button is still shrunk.
    Frames(3);
    EXPECT_EQ(fired, 0) << "the action waits for the bounce";
    EXPECT_LT(a->transform()->localScale().x, 1.0f);
    Frames(4);  // 0.1 s after the tap and a frame for the callback
    EXPECT_EQ(fired, 1);
    // Long enough for a second, unwanted call to show and for the scale to settle at 1.
    Seconds(0.5);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 1.0f);
}

TEST_F(FeedbackTest, DisabledPressRocksAndNeverFires) {
    int fired = 0;
    ButtonAnimator* a = MakeButton(&fired);
    a->canBeClicked = false;
    a->_button->Click();
    Frames(2);
    // The size of the angle is compared, so a rock to either side passes.
    EXPECT_GT(std::fabs(a->transform()->localEulerAngles().z), 0.5f) << "it rocks";
    Seconds(0.5);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(a->transform()->localEulerAngles().z, 0, 1e-3);
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 1.0f);
}

TEST_F(FeedbackTest, TwoDimensionalFlightLandsOnceOnItsTarget) {
    GameObject* icon = Element("Coin", canvas(), {10, 10}, {40, 40});
    auto* mover = icon->AddComponent<Move2DObjectToUI>();
    int landed = 0;
    mover->SetTarget(
        {300, -200}, true, [&] { ++landed; }, true);
    // Still in flight after 0.4 s and down by 1.4 s; the last second of the test would show a
    // repeated landing.
    Seconds(0.4);
    EXPECT_EQ(landed, 0);
    Seconds(1.0);
    EXPECT_EQ(landed, 1);
    Vec2 p = icon->GetComponent<RectTransform>()->anchoredPosition;
    EXPECT_NEAR(p.x, 300, 1e-3);
    EXPECT_NEAR(p.y, -200, 1e-3);
    Seconds(1.0);
    EXPECT_EQ(landed, 1);
}

TEST_F(FeedbackTest, DestroyedIconNeverCallsBack) {
    GameObject* icon = Element("Coin", canvas());
    auto* mover = icon->AddComponent<Move2DObjectToUI>();
    int landed = 0;
    mover->SetTarget(
        {300, 0}, false, [&] { ++landed; }, false);
    Frames(2);
    // The icon goes two frames into its flight, and the second that follows gives a leftover tween
    // time to call back.
    world.Destroy(icon);
    Seconds(1.0);
    EXPECT_EQ(landed, 0);
}

// World flights home on the screen point through the main camera's projection and end where
// that point shows, whatever bow, spin and delay the scene gives them.
TEST_F(FeedbackTest, WorldFlightHomesOnTheScreenPointThroughTheCamera) {
    GameObject* camObject = world.Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->transform()->SetPosition({2, 6, -8});
    camObject->transform()->SetRotation(Quat::Euler(35, -10, 0));
    auto* cam = camObject->AddComponent<CameraComponent>();
    const Vec2 target{180, 80};  // a counter near the top-left corner
    // The world point that shows at the target, at depth 50. It depends on the camera's position
    // and rotation, so both are set before this.
    const Vec3 there = cam->ScreenToWorldPoint({target.x, target.y, 50}, 1080, 1920);

    GameObject* near = world.Create("Near");
    near->transform()->SetPosition(there + Vec3{0.3f, 0, 0});
    auto* a = near->AddComponent<Move3DObjectToUI>();
    int nearLanded = 0;
    a->SetTarget(target, false, [&] { ++nearLanded; });
    Frames(1);
    EXPECT_EQ(nearLanded, 1) << "already within 0.5: the first homing frame calls back";

    struct Case {
        float arc, spin, delay, arrivalScale;
    };
    // First a plain flight, then one with a bow of 6, a spin of 540, a delay of 0.3 s and an
    // arrival at half size.
    for (const Case& c : {Case{0, 0, 0, 1}, Case{6, 540, 0.3f, 0.5f}}) {
        GameObject* far = world.Create("Far");
        far->transform()->SetPosition({0, 0, 10});
        auto* b = far->AddComponent<Move3DObjectToUI>();
        b->_arcHeight = c.arc;
        b->_spinSpeed = c.spin;
        b->_burstDelay = c.delay;
        b->_arrivalScale = c.arrivalScale;
        int farLanded = 0;
        b->SetTarget(target, true, [&] { ++farLanded; });
        // No frame has run yet, so SetTarget itself must have set the scale to 0.
        if (c.delay > 0) {
            EXPECT_EQ(far->transform()->localScale().x, 0) << "hidden until its turn";
        }
        // Nine frames, half of the second case's 0.3 s delay, so neither flight may have landed.
        Seconds(0.15);
        EXPECT_EQ(farLanded, 0);
        ASSERT_TRUE(b->isActiveAndEnabled());
        float farthest = 0;  // from the straight line home, once homing
        Vec3 from;
        bool homing = false;
        // Gives up after 180 frames, 3 s, and stops at the landing, so the position read below is
        // that of the landing frame.
        for (int i = 0; i < 180 && farLanded == 0; ++i) {
            Frames(1);
            // The line home starts where homing is first seen, so movement before that does not
            // count as a bow.
            if (b->IsHoming() && !homing) {
                homing = true;
                from = far->transform()->position();
            }
            if (homing && farLanded == 0) {
                const Vec3 line = there - from, off = far->transform()->position() - from;
                // The share of the line covered so far. Taking that part away leaves the sideways
                // distance: with line (10, 0, 0) and off (4, 3, 0), along is 0.4 and the rest is
                // (0, 3, 0), 3 units off the line.
                const float along = Dot(off, line) / Dot(line, line);
                farthest = std::max(farthest, (off - line * along).Length());
            }
        }
        ASSERT_EQ(farLanded, 1) << "arc " << c.arc;
        const Vec3 landed = far->transform()->position();
        EXPECT_LT((landed - there).Length(), 0.5f) << "arc " << c.arc;
        const Vec3 onScreen = cam->WorldToScreenPoint(landed, 1080, 1920);
        EXPECT_NEAR(onScreen.x, target.x, 12) << "arc " << c.arc;
        EXPECT_NEAR(onScreen.y, target.y, 12) << "arc " << c.arc;
        if (c.arc > 0) {
            EXPECT_GT(farthest, 1.0f) << "the path bows";
        } else {
            EXPECT_LT(farthest, 0.6f) << "a straight line home";
        }
        EXPECT_NEAR(far->transform()->localScale().x, c.arrivalScale, 0.05f);
        Seconds(1);
        EXPECT_EQ(farLanded, 1) << "once";
    }
}

TEST_F(FeedbackTest, PopsEndWhereTheyShould) {
    GameObject* panel = Element("Panel", canvas());
    feedback::PopIn(panel->transform());
    // Read before a frame runs: PopIn has to hide the panel at once, or it would flash at full
    // size.
    EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 0);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 1);
    feedback::Pulse(panel->transform());
    // Six frames are 0.1 s, in time to catch the swell before the scale returns to 1.
    Frames(6);
    EXPECT_GT(panel->transform()->localScale().x, 1.05f);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 1);
    feedback::PopOut(panel->transform());
    Seconds(0.3);
    EXPECT_NEAR(panel->transform()->localScale().x, 0, 1e-5);
}

TEST_F(FeedbackTest, FlipBookCyclesThenRests) {
    GameObject* go = Element("Sparkle", canvas());
    // Inactive during the setup, so that enabling it below finds the sprites, speed and delay in
    // place.
    go->SetActive(false);
    Image* image = go->AddComponent<Image>();
    auto* anim = go->AddComponent<SpriteAnimator>();
    std::vector<SpriteRef> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(std::make_shared<Sprite>());
    anim->_sprites = frames;
    anim->_speed = 10;  // 0.1 s a frame
    anim->_delay = 0.5f;
    go->SetActive(true);
    EXPECT_EQ(image->sprite, frames[0]);
    // A cycle is three frames of 0.1 s and a rest of 0.5 s, 0.8 s in all. The checks fall at 0.15
    // s (second frame), 0.25 s (third), 0.65 s (resting on the third) and 0.85 s (first again).
    Seconds(0.15);
    EXPECT_EQ(image->sprite, frames[1]);
    Seconds(0.1);
    EXPECT_EQ(image->sprite, frames[2]);
    Seconds(0.4);
    EXPECT_EQ(image->sprite, frames[2]) << "resting between cycles";
    Seconds(0.2);
    EXPECT_EQ(image->sprite, frames[0]);
    go->SetActive(false);
    // Left running, it would be at 1.35 s, resting on the third frame, so the first frame still
    // showing proves that it stopped.
    Seconds(0.5);
    EXPECT_EQ(image->sprite, frames[0]) << "stopped while disabled";
}

TEST_F(FeedbackTest, FlipBookDrivesAWorldSprite) {
    GameObject* go = world.Create("Sparkle3D");
    go->SetActive(false);
    auto* sprite = go->AddComponent<SpriteRenderer>();
    auto* anim = go->AddComponent<SpriteAnimator>();
    for (uint32_t id = 1; id <= 3; ++id) {
        auto frame = std::make_shared<Sprite>();
        // The sprites differ by texture id, which is what the world renderer is asked for below.
        frame->texture = TextureHandle{id};
        anim->_sprites.push_back(frame);
    }
    anim->_speed = 10;
    go->SetActive(true);
    EXPECT_EQ(anim->_targetRenderer, sprite) << "found on the object";
    EXPECT_EQ(sprite->texture().id, 1u);
    Seconds(0.15);
    EXPECT_EQ(sprite->texture().id, 2u);
    // Now at 0.35 s, past the 0.3 s that three frames take, so the first is back.
    Seconds(0.2);
    EXPECT_EQ(sprite->texture().id, 1u) << "round again (no delay)";
}

TEST_F(FeedbackTest, FigureEightAroundItsStart) {
    GameObject* go = Element("Hand", canvas(), {100, 200});
    auto* p = go->AddComponent<InfinityPattern>();
    p->_speed = kPi;  // t = 1 s: x = 3 sin(pi/2) = 3, y = -sin(pi) = 0
    Frames(1);
    Seconds(1.0);
    // The extra frame above may put the pattern 1/60 s ahead. At this point y changes by about pi
    // a second, so that is some 0.05 units, well within the 0.2 allowed.
    Vec2 at = go->GetComponent<RectTransform>()->anchoredPosition;
    EXPECT_NEAR(at.x, 103, 0.2);
    EXPECT_NEAR(at.y, 200, 0.2);
    Seconds(0.5);  // t = 1.5 s: x = 3 sin(3pi/4), y = -sin(3pi/2) = +1
    at = go->GetComponent<RectTransform>()->anchoredPosition;
    EXPECT_NEAR(at.x, 100 + 3 * std::sin(0.75f * kPi), 0.2);
    EXPECT_NEAR(at.y, 201, 0.2);
}

TEST_F(FeedbackTest, FigureEightTrailStartsAfreshWhenShown) {
    GameObject* go = world.Create("Hand3D");
    go->SetActive(false);
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->SetTrailTime(0.4f);
    auto* p = go->AddComponent<InfinityPattern>();
    p->_trail = trail;
    go->SetActive(true);
    EXPECT_LT(trail->trailTime(), 0.0f) << "cleared as it shows";
    Seconds(0.05);
    EXPECT_LT(trail->trailTime(), 0.0f);
    // Brings the time since showing to 0.15 s, past the 0.1 s for which the trail is held cleared.
    Seconds(0.1);
    EXPECT_FLOAT_EQ(trail->trailTime(), 0.4f) << "its own length again after 0.1 s";
    Seconds(0.5);
    EXPECT_GT(trail->Length(), 0.0f);
    // No frame runs between hiding and showing, so the trail gathered so far cannot fade by
    // itself: it has to be cleared on the way.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(trail->Length(), 0.0f) << "no streak from where it was";
    Seconds(0.2);
    EXPECT_FLOAT_EQ(trail->trailTime(), 0.4f) << "the length it had, not the cleared one";
}

}  // namespace
}  // namespace sh::game
