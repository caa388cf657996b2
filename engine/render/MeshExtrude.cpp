/*
 * Turns a closed 2D outline into a solid centred on z = 0, with optional bevelled edges. Extrude
 * cleans the outline and makes it counter-clockwise, which the helpers rely on for ears, inward
 * normals and winding. One triangulation serves both caps, because the inset ring keeps the corner
 * count and order of the outline. Bands then join the rings from front to back.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"

namespace sh::mesh {

namespace {

// Positive when `b` lies counter-clockwise of `a`, zero when they are parallel.
float Cross2(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Shoelace sum, positive for counter-clockwise outlines. The unit square from (0,0) by way of
// (1,0) adds 0 + 1 + 1 + 0, and half of that is its area 1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += Cross2(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

// Expects a counter-clockwise triangle. Points on an edge count as inside, so a corner that merely
// touches a candidate ear blocks it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross2(b - a, p - a) >= 0 && Cross2(c - b, p - b) >= 0 && Cross2(a - c, p - c) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon; indices into `p`.
std::vector<uint32_t> Triangulate(const std::vector<Vec2>& p) {
    std::vector<uint32_t> out, left(p.size());
    // `left` holds the corners not yet clipped, as indices into `p`, so the output stays valid
    // while corners are removed.
    for (size_t i = 0; i < p.size(); ++i) left[i] = uint32_t(i);
    size_t guard = 0;
    while (left.size() > 3 && guard++ < p.size() * p.size()) {
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i) {
            const uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                           ic = left[(i + 1) % left.size()];
            const Vec2 a = p[ia], b = p[ib], c = p[ic];
            // Straight corners are skipped too: their cross product is zero and the ear would have
            // no area.
            if (Cross2(b - a, c - b) <= 0) continue;  // reflex corner
            bool empty = true;
            for (uint32_t k : left)
                if (k != ia && k != ib && k != ic && InTriangle(p[k], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Removing the ear's tip changes both neighbours' corners, so the scan starts again
            // from the beginning.
            left.erase(left.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple; fan the rest rather than loop forever
    }
    // Also emits the last triangle of a normal run. A pentagon loses two ears above and the
    // remaining three corners give its third triangle.
    for (size_t i = 1; i + 1 < left.size(); ++i) out.insert(out.end(), {left[0], left[i], left[i + 1]});
    return out;
}

// Moves each corner inward by `d` along its bisector (counter-clockwise polygon).
std::vector<Vec2> Inset(const std::vector<Vec2>& p, float d) {
    std::vector<Vec2> out(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 prev = p[(i + p.size() - 1) % p.size()], cur = p[i], next = p[(i + 1) % p.size()];
        const Vec2 e0 = (cur - prev).Normalized(), e1 = (next - cur).Normalized();
        const Vec2 n0{-e0.y, e0.x}, n1{-e1.y, e1.x};  // inward for counter-clockwise
        Vec2 bis = (n0 + n1).Normalized();
        // Dividing `d` by the cosine between bisector and edge normal keeps both edges `d` away
        // from their old place. A square corner has cosine 0.707 and moves 1.41 d; the floor of
        // 0.25 limits the move to 4 d.
        const float c = std::max(Dot(bis, n0), 0.25f);  // cap the spike at sharp corners
        // Where the outline doubles back on itself the two normals cancel, so one edge's normal
        // stands in for the bisector.
        if (bis.LengthSq() == 0) bis = n0;
        out[i] = cur + bis * (d / c);
    }
    return out;
}

// Adds one vertex per ring corner and reuses `tris` for the faces, swapping two corners on the
// back so it faces -z. Texture coordinates are measured against the full outline's box, so a
// bevelled cap shows the middle of the texture instead of stretching it.
void AddCap(MeshData& m, const std::vector<Vec2>& p, const std::vector<uint32_t>& tris, float z, bool front,
            uint32_t color, Vec2 lo, Vec2 size) {
    const uint32_t base = uint32_t(m.vertices.size());
    const Vec3 n{0, 0, front ? 1.0f : -1.0f};
    for (Vec2 q : p)
        m.vertices.push_back({{q.x, q.y, z}, n, {(q.x - lo.x) / size.x, (q.y - lo.y) / size.y}, color});
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        if (front)
            m.indices.insert(m.indices.end(), {base + tris[i], base + tris[i + 1], base + tris[i + 2]});
        else
            m.indices.insert(m.indices.end(), {base + tris[i], base + tris[i + 2], base + tris[i + 1]});
    }
}

// A band of flat quads joining ring `a` (at za) to ring `b` (at zb), one face per edge.
void AddBand(MeshData& m, const std::vector<Vec2>& a, float za, const std::vector<Vec2>& b, float zb,
             uint32_t color) {
    for (size_t i = 0; i < a.size(); ++i) {
        const size_t j = (i + 1) % a.size();
        const Vec3 p0{a[i].x, a[i].y, za}, p1{a[j].x, a[j].y, za}, p2{b[j].x, b[j].y, zb},
            p3{b[i].x, b[i].y, zb};
        // Points outward when the rings run counter-clockwise and `a` is in front of `b`. An edge
        // running toward +x, with the band going toward -z, gives -y.
        const Vec3 n = Cross(p3 - p0, p1 - p0).Normalized();
        // Coinciding corners or rings leave no area. This also drops the middle band when two
        // bevels meet.
        if (n.LengthSq() == 0) continue;
        // Neighbouring quads share no vertices, so their edges stay hard.
        const uint32_t base = uint32_t(m.vertices.size());
        m.vertices.push_back({p0, n, {0, 0}, color});
        m.vertices.push_back({p1, n, {1, 0}, color});
        m.vertices.push_back({p2, n, {1, 1}, color});
        m.vertices.push_back({p3, n, {0, 1}, color});
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
}

}  // namespace

MeshData Extrude(std::span<const Vec2> outline, float depth, float bevel, Color color) {
    MeshData m;
    std::vector<Vec2> p(outline.begin(), outline.end());
    // An outline that repeats its first point at the end would otherwise add an edge of zero
    // length.
    if (p.size() > 1 && (p.front() - p.back()).LengthSq() < 1e-12f) p.pop_back();
    if (p.size() < 3) return m;
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());

    Vec2 lo = p[0], hi = p[0];
    for (Vec2 q : p)
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)}, hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    // The floor keeps the texture coordinate division finite for an outline with no width or
    // height.
    const Vec2 size{std::max(hi.x - lo.x, 1e-6f), std::max(hi.y - lo.y, 1e-6f)};
    const float h = depth * 0.5f;
    // The bevel takes at most half the depth and a quarter of either side. A 2 by 1 outline with
    // depth 0.4 and bevel 0.5 gets min(0.2, 0.5, 0.25) = 0.2, and front and back bevels meet at z
    // = 0.
    const float b = Clamp(bevel, 0.0f, std::min({h, size.x * 0.25f, size.y * 0.25f}));
    const uint32_t packed = PackColor(color);
    const std::vector<uint32_t> tris = Triangulate(p);

    if (b <= 1e-6f) {
        AddCap(m, p, tris, h, true, packed, lo, size);
        AddCap(m, p, tris, -h, false, packed, lo, size);
        AddBand(m, p, h, p, -h, packed);
        return m;
    }
    const std::vector<Vec2> inner = Inset(p, b);
    AddCap(m, inner, tris, h, true, packed, lo, size);
    AddCap(m, inner, tris, -h, false, packed, lo, size);
    // Front bevel, straight wall, back bevel: the ring nearer the front goes first, as AddBand
    // needs for outward faces.
    AddBand(m, inner, h, p, h - b, packed);
    AddBand(m, p, h - b, p, -h + b, packed);
    AddBand(m, p, -h + b, inner, -h, packed);
    return m;
}

}  // namespace sh::mesh
