/*
 * Builds boxes, rounded boxes, flat grids and rings, and merges placed parts into one mesh. The
 * box shapes walk a shared table of face axes, so a single face routine covers six sides. Vertices
 * are laid out in rows, or in pairs for the ring, and quads are indexed from that layout, so
 * vertex order and index arithmetic must change together.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"

namespace sh::mesh {

namespace {

// One flat face of a box: centre c, axes u and v spanning it (half sizes included).
void AddQuad(MeshData& m, Vec3 c, Vec3 u, Vec3 v, uint32_t color) {
    // The corners below go counter-clockwise around this normal, so swapping `u` and `v` flips
    // both the normal and the winding.
    const Vec3 n = Cross(u, v).Normalized();
    const uint32_t base = uint32_t(m.vertices.size());
    const Vec3 corners[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) m.vertices.push_back({corners[i], n, uvs[i], color});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// Face axes of a cube: for each face its normal axis and two in-plane axes (u x v = normal).
struct FaceAxes {
    Vec3 n, u, v;
};
// Reordering or negating an axis turns a face inside out. In the first row (0,0,-1) x (0,1,0)
// gives (1,0,0), as needed.
constexpr FaceAxes kFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

float Along(Vec3 size, Vec3 axis) {
    // The axes have a single nonzero component of 1 or -1, so this picks out one side of `size`:
    // (2,4,6) along (0,0,-1) is 6.
    return std::fabs(Dot(size, axis));
}

// Grid coordinates across one axis of half-size h with rounded edges of radius r:
// tangent-spaced in the rounded zone so each face carries its 45 degrees of each edge.
std::vector<float> RoundedCoords(float h, float r, int segments) {
    std::vector<float> c;
    const float flat = h - r;
    // Counts down so the coordinates come out ascending. Half-size 1, radius 0.25 and 2 segments
    // give -1, -0.854, -0.75, 0.75, 0.854, 1: the ends reach the full half-size because tan 45 is
    // 1.
    for (int k = segments; k >= 1; --k) c.push_back(-flat - r * std::tan(k * kPi / 4 / segments));
    c.push_back(-flat);
    // With no flat part left both middle coordinates would be 0 and make a column of quads without
    // width.
    if (flat > 1e-6f) c.push_back(flat);
    for (int k = 1; k <= segments; ++k) c.push_back(flat + r * std::tan(k * kPi / 4 / segments));
    return c;
}

}  // namespace

MeshData Box(Vec3 size, Color color) {
    MeshData m;
    const uint32_t c = PackColor(color);
    const Vec3 h = size * 0.5f;
    for (const FaceAxes& f : kFaces) AddQuad(m, Scale(f.n, h), f.u * Along(h, f.u), f.v * Along(h, f.v), c);
    return m;
}

MeshData RoundedBox(Vec3 size, float radius, int segments, Color color) {
    const Vec3 h = size * 0.5f;
    // The radius cannot exceed the shortest half side: a 2 by 1 by 1 box asked for 0.8 gets 0.5.
    const float r = Clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    if (r <= 1e-6f || segments < 1) return Box(size, color);
    MeshData m;
    const uint32_t packed = PackColor(color);
    // The rounded box is this smaller box grown by `r` in every direction.
    const Vec3 inner = h - Vec3(r, r, r);
    for (const FaceAxes& f : kFaces) {
        const float hn = Along(h, f.n), hu = Along(h, f.u), hv = Along(h, f.v);
        const std::vector<float> cu = RoundedCoords(hu, r, segments), cv = RoundedCoords(hv, r, segments);
        const uint32_t base = uint32_t(m.vertices.size());
        for (size_t j = 0; j < cv.size(); ++j)
            for (size_t i = 0; i < cu.size(); ++i) {
                // A point on the sharp-edged box. Clamping it to the inner box gives the nearest
                // core point, and the vertex goes `r` from there toward `q`. For half-size 1 and
                // radius 0.25 the corner (1,1,1) has core 0.75 on each axis and lands at 0.894,
                // while points over the flat part stay where they are.
                const Vec3 q = f.n * hn + f.u * cu[i] + f.v * cv[j];
                const Vec3 core{Clamp(q.x, -inner.x, inner.x), Clamp(q.y, -inner.y, inner.y),
                                Clamp(q.z, -inner.z, inner.z)};
                const Vec3 n = (q - core).Normalized();
                // Uses the grid position before rounding, so the texture still spans 0 to 1 across
                // the face.
                const Vec2 uv{(cu[i] + hu) / (2 * hu), (cv[j] + hv) / (2 * hv)};
                m.vertices.push_back({core + n * r, n, uv, packed});
            }
        const uint32_t w = uint32_t(cu.size());
        for (uint32_t j = 0; j + 1 < cv.size(); ++j)
            for (uint32_t i = 0; i + 1 < w; ++i) {
                const uint32_t a = base + j * w + i, b = a + 1, c = a + w + 1, d = a + w;
                m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
            }
    }
    return m;
}

MeshData Plane(Vec2 size, int subdivisions, Color color) {
    MeshData m;
    const int n = std::max(1, subdivisions);
    const uint32_t packed = PackColor(color);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float u = float(i) / n, v = float(j) / n;
            // `v` grows toward -Z, which makes the a, b, c order below counter-clockwise seen from
            // above. A 4 by 2 plane starts at (-2, 0, 1) and ends at (2, 0, -1).
            m.vertices.push_back({{(u - 0.5f) * size.x, 0, (0.5f - v) * size.y}, {0, 1, 0}, {u, v}, packed});
        }
    const uint32_t w = uint32_t(n + 1);
    for (uint32_t j = 0; j < uint32_t(n); ++j)
        for (uint32_t i = 0; i < uint32_t(n); ++i) {
            const uint32_t a = j * w + i, b = a + 1, c = a + w + 1, d = a + w;
            m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        }
    return m;
}

MeshData Annulus(float innerRadius, float outerRadius, int segments, Color color) {
    MeshData m;
    const int n = std::max(3, segments);
    const uint32_t packed = PackColor(color);
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / n, a = t * 2 * kPi;
        const Vec3 dir{std::sin(a), 0, std::cos(a)};
        // Vertices go in inner, outer pairs, so step i owns indices 2i and 2i + 1. The last step
        // repeats the first position with texture coordinate 1 to close the seam.
        m.vertices.push_back({dir * innerRadius, {0, 1, 0}, {t, 0}, packed});
        m.vertices.push_back({dir * outerRadius, {0, 1, 0}, {t, 1}, packed});
    }
    // Angles grow from +Z toward +X, which is clockwise seen from above; wind to face up.
    for (uint32_t i = 0; i < uint32_t(n); ++i) {
        const uint32_t a = 2 * i, b = a + 1, c = a + 3, d = a + 2;
        m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
    }
    return m;
}

MeshData Merge(std::span<const MeshPart> parts) {
    MeshData out;
    // Sizes are summed first so the output arrays are allocated once.
    size_t v = 0, i = 0;
    for (const MeshPart& p : parts)
        if (p.mesh) v += p.mesh->vertices.size(), i += p.mesh->indices.size();
    out.vertices.reserve(v);
    out.indices.reserve(i);
    for (const MeshPart& p : parts) {
        if (!p.mesh) continue;
        // Works on a copy, since the same source mesh may appear in several parts with other
        // transforms and colours.
        MeshData piece = *p.mesh;
        piece.Transform(p.transform);
        // White would multiply by one, so the pass over the vertices is skipped.
        if (!(p.color == Color::White())) piece.Tint(p.color);
        out.Append(piece);
    }
    return out;
}

}  // namespace sh::mesh
