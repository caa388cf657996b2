/*
 * Edits triangle meshes in CPU memory and packs colours into 32-bit integers. The editing methods
 * work in place on the shared `vertices` and `indices` arrays and index vertices unchecked, so
 * FlatShade and RecomputeNormals need a mesh that passes IsValid. Transform and FlatShade keep the
 * front faces counter-clockwise, since the face normals are cross products taken in index order.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <limits>

namespace sh {

namespace {
uint32_t ToByte(float v) {
    // Clamping first keeps a bright channel from spilling into its neighbour's bits in PackColor.
    // Halves round up: 0.5 gives 127.5 and so 128.
    return uint32_t(std::lround(Clamp01(v) * 255.0f));
}

// Normal matrix of a model matrix: the cofactor of its upper 3x3 (the inverse transpose
// up to scale), so non-uniform scale keeps normals perpendicular to their faces.
Vec3 TransformNormal(const Mat4& m, Vec3 n) {
    const Vec3 c0{m(0, 0), m(1, 0), m(2, 0)}, c1{m(0, 1), m(1, 1), m(2, 1)}, c2{m(0, 2), m(1, 2), m(2, 2)};
    const Vec3 a = Cross(c1, c2), b = Cross(c2, c0), c = Cross(c0, c1);
    // The determinant is negative when the matrix mirrors. The cofactor matrix is the inverse
    // transpose times the determinant, so its result then points backwards and is negated.
    const float det = Dot(c0, a);
    Vec3 r = a * n.x + b * n.y + c * n.z;
    if (det < 0) r = -r;
    return r.Normalized();
}
}  // namespace

uint32_t PackColor(Color c) {
    return ToByte(c.r) | (ToByte(c.g) << 8) | (ToByte(c.b) << 16) | (ToByte(c.a) << 24);
}

Color UnpackColor(uint32_t p) {
    return {float(p & 255) / 255.0f, float((p >> 8) & 255) / 255.0f, float((p >> 16) & 255) / 255.0f,
            float((p >> 24) & 255) / 255.0f};
}

Bounds MeshData::ComputeBounds() const {
    // An empty mesh gets default bounds, not the inverted infinities below.
    if (vertices.empty()) return {};
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first vertex replaces both corners.
    Bounds b{{inf, inf, inf}, {-inf, -inf, -inf}};
    for (const Vertex& v : vertices)
        for (int i = 0; i < 3; ++i) {
            b.min[i] = std::min(b.min[i], v.position[i]);
            b.max[i] = std::max(b.max[i], v.position[i]);
        }
    return b;
}

bool MeshData::IsValid() const {
    if (indices.size() % 3 != 0) return false;
    return std::all_of(indices.begin(), indices.end(), [&](uint32_t i) { return i < vertices.size(); });
}

void MeshData::Append(const MeshData& other) {
    // Taken before the insert: the appended indices must be shifted by the old vertex count. After
    // 4 vertices, index 2 of `other` becomes 6.
    const uint32_t base = uint32_t(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    indices.reserve(indices.size() + other.indices.size());
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

void MeshData::Transform(const Mat4& m) {
    for (Vertex& v : vertices) {
        v.position = m.TransformPoint(v.position);
        v.normal = TransformNormal(m, v.normal);
    }
    // A mirroring transform turns the faces inside out; swap the winding back.
    const Vec3 c0{m(0, 0), m(1, 0), m(2, 0)}, c1{m(0, 1), m(1, 1), m(2, 1)}, c2{m(0, 2), m(1, 2), m(2, 2)};
    if (Dot(c0, Cross(c1, c2)) < 0)
        for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
}

void MeshData::Tint(Color c) {
    // Goes through floats and is rounded back to bytes, so repeated tints add up small errors: 128
    // times 0.5 is stored as 64.
    for (Vertex& v : vertices) v.color = PackColor(UnpackColor(v.color) * c);
}

void MeshData::SetColor(Color c) {
    const uint32_t packed = PackColor(c);
    for (Vertex& v : vertices) v.color = packed;
}

void MeshData::FlatShade() {
    // Builds a new array, since a shared vertex can hold just one normal. A quad of 4 vertices and
    // 6 indices ends up with 6 vertices and indices 0 to 5; vertices no triangle uses are dropped.
    std::vector<Vertex> out;
    out.reserve(indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vertex a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
        Vec3 n = Cross(b.position - a.position, c.position - a.position).Normalized();
        // A triangle without area has no direction of its own, so it keeps the old normal of its
        // first corner.
        if (n.LengthSq() == 0) n = a.normal;
        a.normal = b.normal = c.normal = n;
        out.push_back(a);
        out.push_back(b);
        out.push_back(c);
    }
    vertices = std::move(out);
    indices.resize(vertices.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint32_t(i);
}

void MeshData::RecomputeNormals() {
    // Cleared first because the loop below adds to the normals. Smoothing follows shared indices,
    // not positions: two vertices at the same place stay separate and leave a visible edge.
    for (Vertex& v : vertices) v.normal = {};
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
        const Vec3 n = Cross(b.position - a.position, c.position - a.position);  // area-weighted
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (Vertex& v : vertices) {
        v.normal = v.normal.Normalized();
        // Unused vertices and those whose face normals cancel out get the same upward default as a
        // new Vertex.
        if (v.normal.LengthSq() == 0) v.normal = {0, 1, 0};
    }
}

}  // namespace sh
