/*
 * Computes a centred rectangle of the wanted aspect in a window, then turns window positions into
 * fractions of it.
 */
#include "engine/platform/sdl/LetterBox.h"

#include <algorithm>
#include <cmath>

namespace sh {

PixelRect FitLetterBox(int windowWidth, int windowHeight, float designAspect) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    // Written as a negation so that a NaN aspect also takes the whole window.
    if (!(designAspect > 0.0f)) return {0, 0, windowWidth, windowHeight};
    const float windowAspect = float(windowWidth) / float(windowHeight);
    PixelRect r;
    if (windowAspect > designAspect) {  // too wide: bars left and right
        r.height = windowHeight;
        // A 1000x1000 window with aspect 0.5 gives a box 500 wide at x 250; the minimum of 1 keeps
        // an extreme aspect from rounding the box away.
        r.width = std::max(1, int(std::lround(windowHeight * designAspect)));
        r.x = (windowWidth - r.width) / 2;
    } else {  // too tall: bars top and bottom
        r.width = windowWidth;
        r.height = std::max(1, int(std::lround(windowWidth / designAspect)));
        r.y = (windowHeight - r.height) / 2;
    }
    r.width = std::min(r.width, windowWidth);
    r.height = std::min(r.height, windowHeight);
    return r;
}

NormalisedPoint NormaliseInBox(float windowX, float windowY, const PixelRect& box) {
    if (box.width <= 0 || box.height <= 0) return {};
    return {(windowX - box.x) / float(box.width), (windowY - box.y) / float(box.height)};
}

}  // namespace sh
