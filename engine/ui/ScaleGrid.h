#pragma once
// Sizes the grid layout on its object from the width of the view it is shown in: square
// cells `widthPercentage` of the view's width (`lWidthPercentage` when the view is wider
// than tall), rounded half to even, then lays the grid out again. Done when it starts.

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sh {

class ScaleGrid : public Behaviour {
public:
    float widthPercentage = 0.3f;
    float lWidthPercentage = 0.2f;
    Vec2 viewSize{0, 0};  // the view the cells were sized for, in canvas units

    void Start() override;
    // Resizes and lays out now (after the view changed size).
    void Apply();

    // The side of a cell for a view of `view` canvas units.
    static float CellSide(Vec2 view, float widthPercentage, float lWidthPercentage);
};

}  // namespace sh
