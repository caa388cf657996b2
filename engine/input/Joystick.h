#pragma once
// The floating on-screen joystick: it appears where the finger lands, the knob follows
// the finger within `handleRange` (in reference pixels), and in dynamic mode the base
// follows the finger when it is dragged beyond the range. Axes are in -1..1 (y up).
// Movement keys drive the same axes on desktop; a script can set them directly.

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sh {

class Joystick : public Behaviour {
public:
    float handleRange = 110.0f;  // reference pixels from base to the knob at full tilt
    float deadZone = 0.02f;
    bool dynamic = true;
    // When false the joystick ignores the pointer (e.g. while a menu is open).
    bool acceptPointer = true;

    float Horizontal() const { return axes_.x; }
    float Vertical() const { return axes_.y; }
    Vec2 Direction() const { return axes_; }
    bool IsHeld() const { return held_; }
    // Base and knob in reference pixels (y down), for drawing.
    Vec2 BasePosition() const { return base_; }
    Vec2 KnobPosition() const { return base_ + Vec2{axes_.x, -axes_.y} * handleRange; }

    // As if the finger lifted.
    void ResetInput();
    // Scripted axes; held until changed. (0,0) releases.
    void SetScriptedAxes(Vec2 axes);
    // Called with a new press that no interface element took.
    void BeginDrag(Vec2 referencePixels);

    void Update() override;

private:
    Vec2 base_{}, axes_{}, scripted_{};
    bool held_ = false, scriptedActive_ = false;
};

}  // namespace sh
