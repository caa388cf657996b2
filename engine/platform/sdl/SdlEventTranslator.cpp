/*
 * Turns one SDL event into one engine event, or reports that the engine has no use for it. Mouse
 * and finger events end up in the same pointer types and share one path for positions: window
 * coordinates, then the letter box, then fractions of it. Window events branch off into their own
 * switch. Nothing is kept between calls, so the caller supplies the current window size and design
 * aspect with the event.
 */
#include "engine/platform/sdl/SdlEventTranslator.h"

#include "engine/platform/sdl/LetterBox.h"

namespace sh {

namespace {

// The box is fitted anew for the size passed in, so positions stay right after a resize. In a
// 1000x1000 window with aspect 0.5 the box starts at x 250 and is 500 wide: x 750 becomes 1.0, and
// x 125 becomes -0.25, in the left bar.
void SetPointer(PlatformEvent& out, float windowX, float windowY, const EventSpace& space) {
    const PixelRect box = FitLetterBox(space.windowWidth, space.windowHeight, space.designAspect);
    const NormalisedPoint p = NormaliseInBox(windowX, windowY, box);
    out.x = p.x;
    out.y = p.y;
}

bool TranslateWindowEvent(const SDL_WindowEvent& w, PlatformEvent& out) {
    switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.type = PlatformEventType::FocusGained;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.type = PlatformEventType::FocusLost;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            out.type = PlatformEventType::Minimised;
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            out.type = PlatformEventType::Restored;
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.type = PlatformEventType::Resized;
            out.width = w.data1;
            out.height = w.data2;
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            out.type = PlatformEventType::Quit;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool TranslateSdlEvent(const SDL_Event& e, const EventSpace& space, PlatformEvent& out) {
    // Clears what an earlier event left in a reused object; it happens even when the result is
    // false.
    out = PlatformEvent{};
    switch (e.type) {
        case SDL_QUIT:
            out.type = PlatformEventType::Quit;
            return true;
        case SDL_WINDOWEVENT:
            return TranslateWindowEvent(e.window, out);
        case SDL_APP_WILLENTERBACKGROUND:
            out.type = PlatformEventType::Minimised;
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            out.type = PlatformEventType::Restored;
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.type = e.type == SDL_KEYDOWN ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
            out.key = SDL_GetKeyName(e.key.keysym.sym);
            out.repeat = e.key.repeat != 0;
            // SDL names a key it does not know with an empty string; such keys are dropped.
            return !out.key.empty();
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches are reported by the finger cases below, so their mouse copies would count
            // twice. Buttons other than the left are ignored.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            out.type =
                e.type == SDL_MOUSEBUTTONDOWN ? PlatformEventType::PointerDown : PlatformEventType::PointerUp;
            out.pressed = e.type == SDL_MOUSEBUTTONDOWN;
            SetPointer(out, float(e.button.x), float(e.button.y), space);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            out.type = PlatformEventType::PointerMove;
            out.pressed = (e.motion.state & SDL_BUTTON_LMASK) != 0;
            SetPointer(out, float(e.motion.x), float(e.motion.y), space);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            out.type = e.type == SDL_FINGERDOWN ? PlatformEventType::PointerDown
                       : e.type == SDL_FINGERUP ? PlatformEventType::PointerUp
                                                : PlatformEventType::PointerMove;
            out.isTouch = true;
            // Finger ids can be 0; keep 0 for the mouse.
            out.pointerId = int64_t(e.tfinger.fingerId) + 1;
            out.pressed = e.type != SDL_FINGERUP;
            // SDL gives finger positions as fractions of the window, so they are scaled to window
            // coordinates first: 0.5 in a window 1000 wide becomes 500.
            SetPointer(out, e.tfinger.x * space.windowWidth, e.tfinger.y * space.windowHeight, space);
            return true;
        default:
            return false;
    }
}

}  // namespace sh
