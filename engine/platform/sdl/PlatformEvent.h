#pragma once
// One input or window event, free of any windowing library's types, so the engine's
// input and app loop can be fed by a window, a headless script or a test alike.

#include <cstdint>
#include <string>

namespace sh {

enum class PlatformEventType {
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    FocusGained,
    FocusLost,
    Minimised,
    Restored,
    Resized,
    Quit,
};

struct PlatformEvent {
    PlatformEventType type = PlatformEventType::Quit;
    // Pointer: 0 for the mouse, the finger's id (from 1) for touches.
    int64_t pointerId = 0;
    bool isTouch = false;
    // Pointer position normalised to the letter-boxed game area: (0, 0) top-left,
    // (1, 1) bottom-right; values outside 0..1 lie in the bars.
    float x = 0, y = 0;
    // Keys: a stable name such as "A", "Space", "Escape", "Left", "Return".
    std::string key;
    bool repeat = false;
    // PointerMove: whether a button or finger is down (false for a hovering mouse).
    bool pressed = false;
    // Resized: the new window size in pixels.
    int width = 0, height = 0;
};

}  // namespace sh
