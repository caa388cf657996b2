// Steering as the player sees it: a push of the finger, a held key or scripted axes move the
// hole the same way across the screen, at every camera distance. Positions are projected
// through the camera as it stood when the push began, so the follow camera cannot hide a
// wrong direction.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/visual/CameraComponent.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/hole/PlayerController.h"
#include "game/hole/ScreenSteering.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

struct Push {
    std::string name;
    Vec2 screenDir;  // expected motion on the screen, y up
    std::function<void(GameHarness&)> begin, end;
};

std::vector<Push> Pushes() {
    auto drag = [](Vec2 to) {
        return [to](GameHarness& h) {
            Input::FeedPointerDown({0.5f, 0.6f});
            h.Frame();
            Input::FeedPointerMove({0.5f + to.x, 0.6f + to.y});
        };
    };
    auto lift = [](GameHarness&) { Input::FeedPointerUp(); };
    auto key = [](const char* k) { return [k](GameHarness&) { Input::FeedKeyDown(k); }; };
    auto unkey = [](const char* k) { return [k](GameHarness&) { Input::FeedKeyUp(k); }; };
    auto axes = [](Vec2 a) { return [a](GameHarness&) { GameManager::gm->joystick->SetScriptedAxes(a); }; };
    auto noAxes = [](GameHarness&) { GameManager::gm->joystick->SetScriptedAxes({}); };
    return {
        {"finger up", {0, 1}, drag({0, -0.1f}), lift},
        {"finger down", {0, -1}, drag({0, 0.1f}), lift},
        {"finger right", {1, 0}, drag({0.1f, 0}), lift},
        {"finger left", {-1, 0}, drag({-0.1f, 0}), lift},
        {"W", {0, 1}, key("W"), unkey("W")},
        {"Up", {0, 1}, key("Up"), unkey("Up")},
        {"S", {0, -1}, key("S"), unkey("S")},
        {"D", {1, 0}, key("D"), unkey("D")},
        {"Left", {-1, 0}, key("Left"), unkey("Left")},
        {"axes up", {0, 1}, axes({0, 1}), noAxes},
        {"axes right", {1, 0}, axes({1, 0}), noAxes},
    };
}

// Where the hole shows on a frozen camera, y up.
Vec2 OnScreen(const Camera& cam, Vec3 world) {
    const Vec3 s = cam.WorldToScreenPoint(world, 1080, 1920);
    return {s.x, -s.y};
}

void ExpectEveryPushMovesTheHoleThatWayOnScreen(GameHarness& h, const std::string& step) {
    PlayerController* pc = PlayerController::Instance;
    for (const Push& push : Pushes()) {
        // Back to the middle of the ground so no edge stops the hole.
        pc->PlaceAt({0, 0, 0});
        h.Frames(40);
        const Camera cam = CameraComponent::Main(h.world())->ToCamera();
        const Vec2 before = OnScreen(cam, pc->MoverPosition());
        push.begin(h);
        h.Frames(20);
        push.end(h);
        h.Frames(2);
        const Vec2 moved = OnScreen(cam, pc->MoverPosition()) - before;
        SCOPED_TRACE(step + ", " + push.name);
        ASSERT_GT(moved.Length(), 10.0f) << "the hole did not move";
        const Vec2 dir = moved / moved.Length();
        // Within about 8 degrees of the push.
        EXPECT_GT(dir.x * push.screenDir.x + dir.y * push.screenDir.y, 0.99f)
            << "moved (" << moved.x << ", " << moved.y << ") px";
    }
}

TEST(Steering, HoleMovesTheWayThePushGoesOnScreenAtEveryZoomStep) {
    ScratchDir dir;
    dir.CopyContent({"weapons", "tables", "ui"});
    for (int i = 0; i < 3; ++i)
        dir.Write("levelPatterns/Level_" + std::to_string(i) + ".json",
                  LayoutJson(40, 60, {{0, {18, 28}}, {0, {-18, -28}}}));
    HarnessOptions o;
    o.contentRoot = dir.Path();
    o.testLevel = 2;
    GameHarness h(o);
    ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 5));
    ASSERT_TRUE(h.AnswerBossLevelClaim(false));
    h.Tap(0.5f, 0.3f);
    ASSERT_TRUE(GameManager::gm->started);
    GameManager::gm->time = 9999;  // the checks take longer than a level's timer
    CameraController* cam = GameManager::gm->cam;

    ExpectEveryPushMovesTheHoleThatWayOnScreen(h, "start");
    cam->InstantZoomOut(false);  // a size-up's step out
    ExpectEveryPushMovesTheHoleThatWayOnScreen(h, "size-up step");
    cam->ZoomOutButton();  // the player's far view
    h.RunSeconds(0.6);
    ExpectEveryPushMovesTheHoleThatWayOnScreen(h, "zoomed out");
}

TEST(Steering, GroundBasisFollowsTheCameraTurn) {
    // Looking straight down, level, and turned half round: "up" is always away on the ground.
    const ScreenGroundBasis down = GroundBasisFor(Quat::Euler(90, 0, 0));
    EXPECT_NEAR(down.up.z, 1, 1e-4);
    const ScreenGroundBasis level = GroundBasisFor(Quat::Euler(0, 0, 0));
    EXPECT_NEAR(level.up.z, 1, 1e-4);
    const ScreenGroundBasis back = GroundBasisFor(Quat::Euler(55, 180, 0));
    EXPECT_NEAR(back.up.z, -1, 1e-4);
    EXPECT_NEAR(back.right.x, -1, 1e-4);
}

}  // namespace
}  // namespace sh::game
