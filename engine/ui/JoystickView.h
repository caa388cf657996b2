#pragma once
// The floating joystick's look: a soft translucent ring where the finger went down and a
// knob under the finger, kept within the joystick's range. Drawn only while a finger holds
// the joystick and its object is active, so hiding the joystick hides the look too. It
// takes no presses; put it on any element of a canvas (its own rectangle is not used).

#include "engine/ui/Graphic.h"

namespace sh {

class Joystick;

class JoystickView : public Graphic {
public:
    JoystickView() { raycastTarget = false; }

    Joystick* joystick = nullptr;
    Color ringColor{1, 1, 1, 0.7f};
    Color fillColor{1, 1, 1, 0.14f};
    Color knobColor{1, 1, 1, 0.85f};
    float ringWidth = 7;     // screen pixels
    float knobScale = 0.42f;  // knob radius as a fraction of the range

    // Whether the ring and the knob are drawn this frame.
    bool Shown() const;
    // Centres in screen pixels (origin top-left, y down); the ring's radius is the range.
    Vec2 RingCenter() const;
    Vec2 KnobCenter() const;

    void Draw(UiDrawContext& ctx) override;
};

}  // namespace sh
