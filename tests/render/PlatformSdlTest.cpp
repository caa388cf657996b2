/*
 * Checks how window pixels and SDL events become the engine's own terms. The letter box comes
 * first: a window size and a design aspect give a game area, and positions are measured as
 * fractions of that area. The translation tests then fill in SDL events by hand, so they need no
 * window, and read the result from one reused output event. The last tests open a real window, or
 * check that a bad size is refused.
 */
#include <gtest/gtest.h>

#include "engine/platform/sdl/LetterBox.h"
#include "engine/platform/sdl/SdlEventTranslator.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace sh {
namespace {

TEST(LetterBox, FitsTheDesignAspectWithBarsOnTheLongSide) {
    struct Case {
        int w, h;
        float aspect;
        PixelRect want;
    };
    // The bars share the spare pixels equally: at 1000 wide the box keeps 540, and (1000 - 540) /
    // 2 = 230 is its left edge; at 1500 high, (1500 - 1170) / 2 = 165 is its top.
    const Case cases[] = {
        {540, 1170, 540.0f / 1170, {0, 0, 540, 1170}},     // exact
        {1000, 1170, 540.0f / 1170, {230, 0, 540, 1170}},  // too wide: side bars
        {540, 1500, 540.0f / 1170, {0, 165, 540, 1170}},   // too tall: top and bottom
        {300, 200, 0.0f, {0, 0, 300, 200}},                // no aspect: whole window
        {0, 200, 0.5f, {0, 0, 0, 0}},                      // minimised
    };
    for (const Case& c : cases) EXPECT_EQ(FitLetterBox(c.w, c.h, c.aspect), c.want) << c.w << "x" << c.h;
    // The box's offset comes off before the division: 270 / 540 and 585 / 1170 are both 0.5.
    const NormalisedPoint p = NormaliseInBox(230 + 270, 585, {230, 0, 540, 1170});
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    // Positions aren't clamped to the box: (100 - 230) / 540 is about -0.24, so a caller can tell
    // a press in the bar from one at the edge.
    EXPECT_LT(NormaliseInBox(100, 0, {230, 0, 540, 1170}).x, 0.0f);  // in the bar
}

class EventTranslation : public ::testing::Test {
protected:
    // A 1000x1170 window with side bars of 230 pixels.
    EventSpace space{1000, 1170, 540.0f / 1170};
    PlatformEvent out;
};

TEST_F(EventTranslation, MouseButtonsAndMotionBecomeNormalisedPointerEvents) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // 135 pixels into a box 540 wide gives 0.25.
    e.button.x = 230 + 135;
    e.button.y = 585;
    ASSERT_TRUE(TranslateSdlEvent(e, space, out));
    EXPECT_EQ(out.type, PlatformEventType::PointerDown);
    EXPECT_FLOAT_EQ(out.x, 0.25f);
    EXPECT_FLOAT_EQ(out.y, 0.5f);
    EXPECT_EQ(out.pointerId, 0);
    EXPECT_FALSE(out.isTouch);

    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 230 + 540;
    e.motion.y = 1170;
    e.motion.state = SDL_BUTTON_LMASK;
    ASSERT_TRUE(TranslateSdlEvent(e, space, out));
    EXPECT_EQ(out.type, PlatformEventType::PointerMove);
    EXPECT_TRUE(out.pressed);
    EXPECT_FLOAT_EQ(out.x, 1.0f);

    // The rest of the motion event stays as it was when accepted above, so the source id alone
    // makes the translator return false.
    e.motion.which = SDL_TOUCH_MOUSEID;  // made up from a touch: the touch itself counts
    EXPECT_FALSE(TranslateSdlEvent(e, space, out));
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(TranslateSdlEvent(e, space, out));
}

TEST_F(EventTranslation, FingersKeepTheirOwnIds) {
    SDL_Event e{};
    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 0;
    // SDL gives finger positions as window fractions, so they go through pixels first: 0.5 of 1000
    // is 500, less the 230 bar is 270, and 270 / 540 is 0.5 again.
    e.tfinger.x = 0.5f;  // of the window
    e.tfinger.y = 0.5f;
    ASSERT_TRUE(TranslateSdlEvent(e, space, out));
    EXPECT_EQ(out.type, PlatformEventType::PointerUp);
    EXPECT_TRUE(out.isTouch);
    EXPECT_EQ(out.pointerId, 1) << "finger 0 must not look like the mouse";
    EXPECT_FALSE(out.pressed);
    EXPECT_FLOAT_EQ(out.x, 0.5f);
    EXPECT_FLOAT_EQ(out.y, 0.5f);
}

TEST_F(EventTranslation, KeysWindowStateAndQuit) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    e.key.repeat = 1;
    ASSERT_TRUE(TranslateSdlEvent(e, space, out));
    EXPECT_EQ(out.type, PlatformEventType::KeyDown);
    EXPECT_EQ(out.key, "A");
    EXPECT_TRUE(out.repeat);
    e.type = SDL_KEYUP;
    // Keys without a printable character are reported by name too.
    e.key.keysym.sym = SDLK_LEFT;
    ASSERT_TRUE(TranslateSdlEvent(e, space, out));
    EXPECT_EQ(out.key, "Left");

    const std::pair<Uint8, PlatformEventType> window[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, PlatformEventType::FocusLost},
        {SDL_WINDOWEVENT_FOCUS_GAINED, PlatformEventType::FocusGained},
        {SDL_WINDOWEVENT_MINIMIZED, PlatformEventType::Minimised},
        {SDL_WINDOWEVENT_RESTORED, PlatformEventType::Restored},
        {SDL_WINDOWEVENT_CLOSE, PlatformEventType::Quit},
    };
    for (const auto& [sdl, ours] : window) {
        e = {};
        e.type = SDL_WINDOWEVENT;
        e.window.event = sdl;
        ASSERT_TRUE(TranslateSdlEvent(e, space, out));
        EXPECT_EQ(out.type, ours);
    }
    // The event still has the window type from the loop's last pass; only the subtype and its data
    // change, with data1 as the new width.
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 640;
    e.window.data2 = 480;
    ASSERT_TRUE(TranslateSdlEvent(e, space, out));
    EXPECT_EQ(out.type, PlatformEventType::Resized);
    EXPECT_EQ(out.width, 640);
    e = {};
    e.type = SDL_QUIT;
    ASSERT_TRUE(TranslateSdlEvent(e, space, out));
    EXPECT_EQ(out.type, PlatformEventType::Quit);
}

TEST(SdlWindow, OpensOffscreenWithAContextAndLetterBoxes) {
    WindowConfig config;
    config.width = 300;
    config.height = 300;
    config.designAspect = 0.5f;
    config.hidden = true;
    auto window = SdlWindow::Create(config);
    // Create returns null on failure, so a machine without a display skips this test instead of
    // failing it.
    if (!window) GTEST_SKIP() << "no window or GL context can be made here";
    EXPECT_FALSE(window->GlDescription().empty());
    // Half of the 300 height gives a box 150 wide, with (300 - 150) / 2 = 75 on each side.
    EXPECT_EQ(window->GameArea(), (PixelRect{75, 0, 150, 300}));
    window->SwapBuffers();
    std::vector<PlatformEvent> events = window->PollEvents();  // must not block or crash
    (void)events;
}

TEST(SdlWindow, RefusesABadSize) {
    WindowConfig config;
    config.width = 0;
    EXPECT_EQ(SdlWindow::Create(config), nullptr);
}

}  // namespace
}  // namespace sh
