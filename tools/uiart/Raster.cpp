/*
 * Builds shapes as closures that give the signed distance from a point to an edge, and paints them
 * into an RGBA byte buffer. Combinators wrap other closures, so a nested shape is evaluated afresh
 * at each sampled pixel. Fill walks a cell, samples the shape at pixel centres, turns distance
 * into coverage and passes covered pixels to Blend, which composites over what earlier calls left.
 * Call order is therefore stacking order.
 */
#include "tools/uiart/Raster.h"

#include <algorithm>
#include <cmath>

namespace uiart {

namespace {
float Dot2(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float Len(Vec2 a) {
    return std::sqrt(Dot2(a, a));
}
}  // namespace

Shape Circle(Vec2 c, float r) {
    return [=](Vec2 p) { return Len(p - c) - r; };
}

Shape Ring(Vec2 c, float r, float width) {
    return [=](Vec2 p) { return std::fabs(Len(p - c) - r) - width * 0.5f; };
}

Shape RoundRect(Vec2 c, Vec2 half, float radius) {
    return [=](Vec2 p) {
        // Mirrors the point into one quadrant, then measures from the corner circle's centre. The
        // radius is taken out of half, so rounding does not enlarge the box.
        Vec2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
        Vec2 qo{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return Len(qo) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

Shape Segment(Vec2 a, Vec2 b, float width) {
    return [=](Vec2 p) {
        Vec2 pa = p - a, ba = b - a;
        // Clamping h to the two ends gives round caps; the floor on the divisor turns a segment
        // with equal ends into a dot.
        float h = std::clamp(Dot2(pa, ba) / std::max(Dot2(ba, ba), 1e-6f), 0.0f, 1.0f);
        return Len(pa - ba * h) - width * 0.5f;
    };
}

Shape Polygon(std::vector<Vec2> v) {
    return [v](Vec2 p) {
        float d = Dot2(p - v[0], p - v[0]);
        float s = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            Vec2 e = v[j] - v[i], w = p - v[i];
            Vec2 b = w - e * std::clamp(Dot2(w, e) / std::max(Dot2(e, e), 1e-6f), 0.0f, 1.0f);
            d = std::min(d, Dot2(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            // Flips the sign at each edge a ray from p crosses, so either winding works. The >=
            // and < pair counts a vertex level with p once.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Shape Arc(Vec2 c, float r, float width, float a0, float a1) {
    Shape ring = Ring(c, r, width);
    // Caps at both ends keep the stroke round.
    auto at = [&](float deg) {
        float rad = deg * sh::kDeg2Rad;
        return Vec2{c.x + r * std::cos(rad), c.y + r * std::sin(rad)};
    };
    Vec2 e0 = at(a0), e1 = at(a1);
    return [=](Vec2 p) {
        float ang = std::atan2(p.y - c.y, p.x - c.x) * sh::kRad2Deg;
        // Adding 720 keeps fmod's input positive, so an arc may wrap past 360: 300 to 235 gives a
        // span of 295. Ends a full turn apart give 0.
        float rel = std::fmod(ang - a0 + 720.0f, 360.0f);
        float span = std::fmod(a1 - a0 + 720.0f, 360.0f);
        if (rel <= span) return ring(p);
        return std::min(Len(p - e0), Len(p - e1)) - width * 0.5f;
    };
}

Shape Union(Shape a, Shape b) {
    return [=](Vec2 p) { return std::min(a(p), b(p)); };
}
Shape Subtract(Shape a, Shape b) {
    return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}
Shape Intersect(Shape a, Shape b) {
    return [=](Vec2 p) { return std::max(a(p), b(p)); };
}
Shape Grow(Shape s, float by) {
    return [=](Vec2 p) { return s(p) - by; };
}
Shape Translate(Shape s, Vec2 by) {
    return [=](Vec2 p) { return s(p - by); };
}

Shape Star(Vec2 c, float outer, float inner, int points, float rotationDeg) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 == 0 ? outer : inner;
        float a = (rotationDeg + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * sh::kDeg2Rad;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return Polygon(v);
}

void Image::Blend(int x, int y, Color c, float coverage) {
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    // Fill's cell has to lie inside the image, as x and y index the buffer directly.
    uint8_t* d = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    float da = d[3] / 255.0f;
    // Source-over on straight alpha. White at half coverage on an empty pixel gives oa 0.5 and
    // colour 0.5 / 0.5 = 1, so edges do not darken.
    float oa = a + da * (1 - a);
    auto mix = [&](float src, uint8_t dst) {
        float dv = dst / 255.0f;
        return oa > 0 ? (src * a + dv * da * (1 - a)) / oa : 0.0f;
    };
    float r = mix(c.r, d[0]), g = mix(c.g, d[1]), b = mix(c.b, d[2]);
    d[0] = static_cast<uint8_t>(std::lround(std::clamp(r, 0.0f, 1.0f) * 255));
    d[1] = static_cast<uint8_t>(std::lround(std::clamp(g, 0.0f, 1.0f) * 255));
    d[2] = static_cast<uint8_t>(std::lround(std::clamp(b, 0.0f, 1.0f) * 255));
    d[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

void Image::Fill(const Shape& s, int x0, int y0, int cw, int ch, Color top, Color bottom, float soft) {
    for (int y = 0; y < ch; ++y) {
        float t = ch > 1 ? static_cast<float>(y) / static_cast<float>(ch - 1) : 0.0f;
        Color c(sh::Lerp(top.r, bottom.r, t), sh::Lerp(top.g, bottom.g, t), sh::Lerp(top.b, bottom.b, t),
                sh::Lerp(top.a, bottom.a, t));
        for (int x = 0; x < cw; ++x) {
            float d = s({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            // The edge itself gets half coverage. With soft 6 the ramp runs from 3 pixels inside
            // to 3 outside; soft must be above zero.
            float cov = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
            if (cov > 0) Blend(x0 + x, y0 + y, c, cov);
        }
    }
}

}  // namespace uiart
