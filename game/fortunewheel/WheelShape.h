#pragma once
// Round interface shapes the wheel is made of, drawn as fine triangle fans about the element's
// centre: a disc, a ring, or a slice of one (angles clockwise from the top), filled with a
// colour that may shade toward `rimColor` at the outer edge, with a soft outer edge a pixel
// wide so the rim looks smooth at any size.

#include "engine/ui/Graphic.h"

namespace sh::game {

class WheelShape : public Graphic {
public:
    WheelShape() { raycastTarget = false; }
    WheelShape(const WheelShape&) = default;

    float innerRadius = 0;  // canvas units; 0 = a disc or a full slice
    float outerRadius = 0;  // 0 = half the element's smaller side
    float startDeg = 0;     // clockwise from the top
    float sweepDeg = 360;
    // The colour at the outer edge (the centre has `color`); unset: the same colour.
    Color rimColor{-1, -1, -1, -1};

    void Draw(UiDrawContext& ctx) override;
};

}  // namespace sh::game
