#include "engine/input/Input.h"

namespace sh {

Input::PointerState& Input::State() {
    static PointerState s;
    return s;
}

// Positions, like presses, take effect when the next frame latches its input, so a press and
// a move fed one after the other are seen in that order.
void Input::FeedPointerDown(Vec2 p) {
    auto& s = State();
    s.pendingPosition = p;
    if (s.held && !s.pendingUp) return;  // a second finger is ignored
    s.pendingDown = true;
}

void Input::FeedPointerMove(Vec2 p) { State().pendingPosition = p; }

void Input::FeedPointerUp() {
    auto& s = State();
    if (s.held || s.pendingDown) s.pendingUp = true;
}

void Input::FeedKeyDown(std::string_view key) { State().pendingKeysDown.insert(std::string(key)); }
void Input::FeedKeyUp(std::string_view key) { State().pendingKeysUp.insert(std::string(key)); }

void Input::Reset() {
    auto& s = State();
    Vec2 screen = s.screen;
    s = PointerState{};
    s.screen = screen;
}

void Input::BeginFrame() {
    auto& s = State();
    s.downThisFrame = s.upThisFrame = false;
    if (s.pendingPosition) {
        s.position = *s.pendingPosition;
        s.pendingPosition.reset();
    }
    if (s.pendingDown) {
        s.downThisFrame = true;
        s.held = true;
        s.pendingDown = false;
        // A press and release inside one frame is seen as down now, up next frame.
        if (s.pendingUp) return;
    }
    if (s.pendingUp) {
        s.upThisFrame = true;
        s.held = false;
        s.pendingUp = false;
    }
    s.keysDown.clear();
    s.keysUp.clear();
    for (auto& k : s.pendingKeysDown)
        if (s.keys.insert(k).second) s.keysDown.insert(k);
    for (auto& k : s.pendingKeysUp)
        if (s.keys.erase(k)) s.keysUp.insert(k);
    s.pendingKeysDown.clear();
    s.pendingKeysUp.clear();
}

void Input::SetScreenSize(float width, float height) { State().screen = {width, height}; }

Vec2 Input::mousePosition() {
    auto& s = State();
    return {s.position.x * s.screen.x, (1.0f - s.position.y) * s.screen.y};
}

bool Input::GetKey(std::string_view key) { return State().keys.count(std::string(key)) > 0; }
bool Input::GetKeyDown(std::string_view key) { return State().keysDown.count(std::string(key)) > 0; }
bool Input::GetKeyUp(std::string_view key) { return State().keysUp.count(std::string(key)) > 0; }

Vec2 Input::KeyboardAxes() {
    Vec2 a;
    if (GetKey("A") || GetKey("Left")) a.x -= 1;
    if (GetKey("D") || GetKey("Right")) a.x += 1;
    if (GetKey("S") || GetKey("Down")) a.y -= 1;
    if (GetKey("W") || GetKey("Up")) a.y += 1;
    return a;
}

}  // namespace sh
