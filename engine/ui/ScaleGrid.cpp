/*
 * Sizes the cells of the GridLayoutGroup on the same object from the screen width in canvas units,
 * then arranges the grid at once. Start does this a single time, so Apply must be called again
 * when the screen size changes.
 */
#include "engine/ui/ScaleGrid.h"

#include <cfenv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace sh {

float ScaleGrid::CellSide(Vec2 view, float widthPercentage, float lWidthPercentage) {
    // A square view counts as upright, since the comparison is strict.
    const float share = view.x > view.y ? lWidthPercentage : widthPercentage;
    // Half to even, whatever rounding mode the process runs in.
    const int previous = std::fegetround();
    // nearbyint follows the current rounding mode, so the mode is set for this call and then put
    // back: 2.5 becomes 2 and 3.5 becomes 4.
    std::fesetround(FE_TONEAREST);
    const float side = std::nearbyint(share * view.x);
    std::fesetround(previous);
    return std::max(side, 0.0f);
}

void ScaleGrid::Start() {
    Apply();
}

void ScaleGrid::Apply() {
    auto* grid = gameObject()->GetComponent<GridLayoutGroup>();
    if (!grid) return;
    const auto* rt = gameObject()->GetComponent<RectTransform>();
    const Canvas* canvas = rt ? rt->canvas() : nullptr;
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // With no canvas the scale is 1 and the view is measured in pixels.
    viewSize = Canvas::ScreenSize() / (scale > 0 ? scale : 1.0f);
    const float side = CellSide(viewSize, widthPercentage, lWidthPercentage);
    grid->cellSize = {side, side};
    grid->Arrange();
}

}  // namespace sh
