#pragma once
// Pointer (first touch only: multi-touch is off) and keyboard state for the current frame.
// The platform (window or the QA script player) feeds raw events between frames; the
// loop calls BeginFrame() so "down"/"up" flags last exactly one frame.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/math/Math.h"

namespace sh {

class Input {
public:
    // Screen positions are normalised: (0,0) top-left, (1,1) bottom-right of the game view.
    static void FeedPointerDown(Vec2 normalised);
    static void FeedPointerMove(Vec2 normalised);
    static void FeedPointerUp();
    // Keys by name: "W", "A", "S", "D", "Up", "Down", "Left", "Right", "R", "Space", "Escape"...
    static void FeedKeyDown(std::string_view key);
    static void FeedKeyUp(std::string_view key);
    // Forgets every press (focus lost, scene reset).
    static void Reset();
    static void BeginFrame();

    static bool GetMouseButtonDown() { return State().downThisFrame; }
    static bool GetMouseButton() { return State().held; }
    static bool GetMouseButtonUp() { return State().upThisFrame; }
    static Vec2 pointerPosition() { return State().position; }
    // Screen size in pixels the game reports positions in (the reference canvas by default).
    static void SetScreenSize(float width, float height);
    static Vec2 screenSize() { return State().screen; }
    // Pointer position in screen pixels, y up (origin bottom-left), as cameras expect.
    static Vec2 mousePosition();

    static bool GetKey(std::string_view key);
    static bool GetKeyDown(std::string_view key);
    static bool GetKeyUp(std::string_view key);

    // Direction from the held movement keys (WASD and arrows), each axis in -1..1, y = up/forward.
    static Vec2 KeyboardAxes();

private:
    struct PointerState {
        bool held = false, downThisFrame = false, upThisFrame = false;
        bool pendingDown = false, pendingUp = false;
        Vec2 position{0.5f, 0.5f};
        std::optional<Vec2> pendingPosition;
        Vec2 screen{1080, 1920};
        std::unordered_set<std::string> keys, keysDown, keysUp, pendingKeysDown, pendingKeysUp;
    };
    static PointerState& State();
};

}  // namespace sh
