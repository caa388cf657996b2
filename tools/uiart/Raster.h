#pragma once
// A tiny vector rasteriser for icons: shapes are signed distance functions in pixels
// (negative inside), filled with anti-aliased edges and a vertical gradient, composited
// over an RGBA image.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Math.h"

namespace uiart {

using sh::Color;
using sh::Vec2;

// Signed distance in pixels from a point to a shape; negative inside.
using Shape = std::function<float(Vec2)>;

Shape Circle(Vec2 c, float r);
Shape Ring(Vec2 c, float r, float width);
Shape RoundRect(Vec2 c, Vec2 half, float radius);
Shape Segment(Vec2 a, Vec2 b, float width);
Shape Polygon(std::vector<Vec2> points);
// An arc of a ring from angle a0 to a1 (degrees, 0 = right, clockwise on screen).
Shape Arc(Vec2 c, float r, float width, float a0, float a1);
Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
// Grown outward by `by` pixels (an outline underlay).
Shape Grow(Shape s, float by);
Shape Translate(Shape s, Vec2 by);
// Regular star with `points` tips.
Shape Star(Vec2 c, float outer, float inner, int points, float rotationDeg = -90);

class Image {
public:
    Image(int width, int height) : w_(width), h_(height), px_(static_cast<size_t>(width) * height * 4, 0) {}
    int width() const { return w_; }
    int height() const { return h_; }
    const std::vector<uint8_t>& rgba() const { return px_; }

    // Fills the shape inside the cell (x0, y0, size) with a gradient from `top` to
    // `bottom` over the cell's height; `soft` widens the edge (shadows).
    void Fill(const Shape& s, int x0, int y0, int cw, int ch, Color top, Color bottom, float soft = 1.0f);
    void Fill(const Shape& s, int x0, int y0, int cw, int ch, Color c, float soft = 1.0f) {
        Fill(s, x0, y0, cw, ch, c, c, soft);
    }

private:
    void Blend(int x, int y, Color c, float coverage);
    int w_, h_;
    std::vector<uint8_t> px_;
};

}  // namespace uiart
