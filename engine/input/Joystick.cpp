#include "engine/input/Joystick.h"

#include "engine/input/Input.h"

namespace sh {

void Joystick::ResetInput() {
    held_ = false;
    axes_ = {};
}

void Joystick::SetScriptedAxes(Vec2 axes) {
    scripted_ = {Clamp(axes.x, -1, 1), Clamp(axes.y, -1, 1)};
    scriptedActive_ = scripted_.LengthSq() > 0;
}

void Joystick::BeginDrag(Vec2 p) {
    if (!acceptPointer) return;
    held_ = true;
    base_ = p;
    axes_ = {};
}

void Joystick::Update() {
    // A lifted finger lets go of the pad, whatever else is steering: keys or scripted axes
    // held from the press on would otherwise leave the pad drawn where the finger was.
    if (held_ && !Input::GetMouseButton() && !Input::GetMouseButtonDown()) ResetInput();
    if (scriptedActive_) {
        axes_ = scripted_;
        return;
    }
    Vec2 keys = Input::KeyboardAxes();
    if (keys.LengthSq() > 0) {
        axes_ = keys.LengthSq() > 1 ? keys.Normalized() : keys;
        return;
    }
    if (!held_) {
        axes_ = {};
        return;
    }
    Vec2 screen = Input::screenSize();
    Vec2 p = Input::pointerPosition();
    Vec2 finger{p.x * screen.x, p.y * screen.y};
    Vec2 d = finger - base_;
    float len = d.Length();
    if (len > handleRange) {
        if (dynamic) base_ += d.Normalized() * (len - handleRange);
        d = d.Normalized() * handleRange;
    }
    Vec2 a{d.x / handleRange, -d.y / handleRange};
    axes_ = a.Length() < deadZone ? Vec2{} : a;
}

}  // namespace sh
