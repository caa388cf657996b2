#pragma once
// Fits the game's design aspect inside a window of any shape, with bars on the
// long side, and maps window pixels into that area.

namespace sh {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // origin top-left
    bool operator==(const PixelRect&) const = default;
};

// The largest rect of aspect `designAspect` (width / height) centred in the window.
// A non-positive aspect or window size gives the whole window (or an empty rect).
PixelRect FitLetterBox(int windowWidth, int windowHeight, float designAspect);

struct NormalisedPoint {
    float x = 0, y = 0;
};

// Window pixel position to 0..1 inside `box` (outside values lie in the bars).
NormalisedPoint NormaliseInBox(float windowX, float windowY, const PixelRect& box);

}  // namespace sh
