/*
 * Builds a disc, ring or slice from triangles on every draw, stepping along the arc from startDeg
 * and sending all vertices out in one call. Each step adds a piece of the body and a thin strip
 * outside the rim that fades to nothing.
 */
#include "game/fortunewheel/WheelShape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Canvas2D.h"
#include "engine/render/MeshData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace sh::game {

namespace {
uint32_t Pack(Color c, float alpha) {
    return PackColor(Color(c.r, c.g, c.b, c.a * alpha));
}
}  // namespace

void WheelShape::Draw(UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || sweepDeg <= 0) return;
    const UiRect r = rt->rect();
    const Vec2 c = r.center();
    const float outer = outerRadius > 0 ? outerRadius : std::min(r.width, r.height) * 0.5f;
    const float inner = std::clamp(innerRadius, 0.0f, outer);
    const float sweep = std::min(sweepDeg, 360.0f);
    // About 4 canvas units of arc per step on the rim, at least 8 steps.
    const int steps = std::clamp(static_cast<int>(outer * sweep * kDeg2Rad / 4.0f), 8, 720);
    // Converts 1.2 screen pixels to canvas units, so a pixel scale of 2 gives 0.6. The lower limit
    // prevents a division by zero.
    const float feather = 1.2f / std::max(ctx.pixelScale, 1e-3f);
    // A negative alpha is the mark for "not set".
    const Color rim = rimColor.a < 0 ? color : rimColor;
    // A ring starts with the shade a full disc would have at that radius: inner 50 of outer 100
    // begins halfway between the colours.
    const uint32_t inCol = Pack(inner > 0 ? Lerp(color, rim, inner / outer) : color, ctx.alpha);
    const uint32_t outCol = Pack(rim, ctx.alpha);
    // Keeps the rim's red, green and blue, so the soft edge changes only in opacity.
    const uint32_t clear = Pack(Color(rim.r, rim.g, rim.b, 0), ctx.alpha);
    auto at = [&](float deg, float radius) {
        const float a = deg * kDeg2Rad;
        return ctx.toScreen.Apply(c + Vec2{std::sin(a), std::cos(a)} * radius);
    };
    std::vector<Vertex2D> v;
    // Twelve is the ring's need per step, six vertices for the body and six for the edge; a disc
    // uses nine.
    v.reserve(static_cast<size_t>(steps) * 12);
    const Vec2 uv{0.5f, 0.5f};
    for (int i = 0; i < steps; ++i) {
        const float a0 = startDeg + sweep * static_cast<float>(i) / steps;
        // The same formula as the next step's start, so neighbouring steps meet without a gap.
        const float a1 = startDeg + sweep * static_cast<float>(i + 1) / steps;
        const Vec2 o0 = at(a0, outer), o1 = at(a1, outer);
        if (inner <= 0) {
            const Vec2 sc = ctx.toScreen.Apply(c);
            v.insert(v.end(), {{sc, uv, inCol, 0}, {o0, uv, outCol, 0}, {o1, uv, outCol, 0}});
        } else {
            const Vec2 i0 = at(a0, inner), i1 = at(a1, inner);
            v.insert(v.end(), {{i0, uv, inCol, 0}, {o0, uv, outCol, 0}, {o1, uv, outCol, 0},
                               {i0, uv, inCol, 0}, {o1, uv, outCol, 0}, {i1, uv, inCol, 0}});
        }
        // The soft edge outside the rim.
        const Vec2 f0 = at(a0, outer + feather), f1 = at(a1, outer + feather);
        // Only the outer arc is softened; a ring's inner edge and a slice's straight sides stay
        // hard.
        v.insert(v.end(), {{o0, uv, outCol, 0}, {f0, uv, clear, 0}, {f1, uv, clear, 0},
                           {o0, uv, outCol, 0}, {f1, uv, clear, 0}, {o1, uv, outCol, 0}});
    }
    ctx.out.DrawTriangles(v);
}

}  // namespace sh::game
