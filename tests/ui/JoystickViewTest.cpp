/*
 * Drives a joystick and its on-screen pad through press, move and release, then compares the
 * centres the pad reports with the vertices the interface draws. The helpers feed a pointer event,
 * let Input take it up in BeginFrame, then run the world's updates through Frame; Press also hands
 * the pixel to the joystick in between. Input, Canvas and UiSystem are used through static calls,
 * so SetUp sets the sizes and resets them before building the scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/JoystickView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using namespace sh;

namespace {

// Screen size in pixels. The helpers divide by it because the Input feed calls take fractions of
// the screen, while BeginDrag and the expected centres are in pixels.
constexpr float kW = 540, kH = 960;

// A canvas with the joystick's look on it and a joystick fed by a scripted finger, as the
// game wires them.
class JoystickViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Canvas::SetScreenSize({kW, kH});
        Input::SetScreenSize(kW, kH);
        Input::Reset();
        UiSystem::Reset();
        GameObject* canvas = world.Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        stick = world.Create("Joystick")->AddComponent<Joystick>();
        GameObject* element = world.Create("JoystickView", canvas->transform());
        element->AddComponent<RectTransform>()->SetSize({0, 0});
        view = element->AddComponent<JoystickView>();
        view->joystick = stick;
    }
    void TearDown() override { Input::Reset(); }
    void Press(Vec2 px) {
        Input::FeedPointerDown({px.x / kW, px.y / kH});
        Input::BeginFrame();
        stick->BeginDrag(px);  // what the game does with a press no button took
        Frame();
    }
    void Move(Vec2 px) {
        Input::FeedPointerMove({px.x / kW, px.y / kH});
        Input::BeginFrame();
        Frame();
    }
    void Release() {
        Input::FeedPointerUp();
        Input::BeginFrame();
        Frame();
    }
    // Does not call Input::BeginFrame, so a caller that has fed input must do that first. The
    // clock advances before SyncFrameTime, so the updates see the new time.
    void Frame() {
        world.clock().Advance(1.0 / 60);
        world.SyncFrameTime();
        world.RunUpdate();
        world.RunLateUpdate();
    }
    // What the interface draws this frame.
    const std::vector<Vertex2D>& Drawn() {
        // The same canvas is reused for each draw; without the clear, vertices of an earlier frame
        // would remain and the checks for an empty drawing would fail. The returned reference
        // changes with the next call.
        out.Clear();
        UiSystem::Draw(world, out, nullptr);
        return out.Vertices();
    }
    // Finds the knob because its shape has a vertex at its own centre; a shape with corners alone
    // would not match here.
    bool DrawsVertexAt(Vec2 p) {
        for (const Vertex2D& v : Drawn())
            if (std::abs(v.position.x - p.x) < 0.01f && std::abs(v.position.y - p.y) < 0.01f) return true;
        return false;
    }
    World world;
    // Declared after the world, so it is destroyed before it.
    WorldScope scope{world};
    Joystick* stick = nullptr;
    JoystickView* view = nullptr;
    Canvas2D out;
};

void ExpectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

}  // namespace

TEST_F(JoystickViewTest, KnobFollowsTheFingerWithinTheRangeAndHidesOnRelease) {
    struct Case {
        const char* name;
        bool dynamic;
        Vec2 finger;
        Vec2 ring, knob;  // expected centres, screen pixels
    };
    // Down at (200, 600), range 110.
    const Case cases[] = {
        {"inside the range", false, {240, 630}, {200, 600}, {240, 630}},
        {"past the range, fixed base", false, {400, 600}, {200, 600}, {310, 600}},
        {"past the range, diagonal", false, {300, 700}, {200, 600}, {200 + 77.78f, 600 + 77.78f}},
        {"past the range, dynamic base follows", true, {400, 600}, {290, 600}, {400, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stick->dynamic = c.dynamic;
        EXPECT_TRUE(Drawn().empty());  // nothing before a finger is down
        Press({200, 600});
        ASSERT_TRUE(view->Shown());
        ExpectNear(view->KnobCenter(), {200, 600}, "knob under the fresh press");
        Move(c.finger);
        ASSERT_TRUE(view->Shown());
        ExpectNear(view->RingCenter(), c.ring, "ring");
        ExpectNear(view->KnobCenter(), c.knob, "knob");
        EXPECT_LE((view->KnobCenter() - view->RingCenter()).Length(), stick->handleRange + 0.01f);
        EXPECT_TRUE(DrawsVertexAt(c.knob)) << "the knob is drawn where it is reported";
        Release();
        EXPECT_FALSE(view->Shown());
        EXPECT_TRUE(Drawn().empty()) << "ring and knob hidden after release";
    }
}

TEST_F(JoystickViewTest, HiddenWithTheJoystickObject) {
    Press({200, 600});
    Move({230, 600});
    ASSERT_FALSE(Drawn().empty());
    // No frame runs between this and the draw, so hiding has to take effect when drawing and
    // cannot wait for an update.
    stick->gameObject()->SetActive(false);  // game over hides the joystick mid-drag
    EXPECT_TRUE(Drawn().empty());
    stick->gameObject()->SetActive(true);
    stick->ResetInput();  // shown again as if the finger lifted
    EXPECT_TRUE(Drawn().empty());
}

// Steering by keys or by scripted axes while the finger that started it has lifted: the
// axes go on, the pad under the old press point goes.
TEST_F(JoystickViewTest, HiddenOnReleaseWhileKeysOrScriptedAxesSteer) {
    for (bool keys : {false, true}) {
        SCOPED_TRACE(keys ? "keys" : "scripted axes");
        Press({200, 600});
        if (keys)
            Input::FeedKeyDown("D");
        else
            stick->SetScriptedAxes({1, 0});
        // Fed after the key or the axes, so the frame this runs already has both kinds of
        // steering.
        Move({220, 600});
        ASSERT_TRUE(view->Shown());
        Release();
        EXPECT_FALSE(view->Shown());
        EXPECT_TRUE(Drawn().empty());
        ExpectNear(stick->Direction(), {1, 0}, "still steering");
        if (keys)
            Input::FeedKeyUp("D");
        else
            stick->SetScriptedAxes({});
        // No pointer event is fed here, so the frame is begun by hand to let the key release take
        // effect.
        Input::BeginFrame();
        Frame();
        ExpectNear(stick->Direction(), {0, 0}, "let go");
    }
}
