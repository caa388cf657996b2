#pragma once
// A mesh on the CPU side: vertices (position, normal, uv, colour) and triangle indices.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace sh {

// RGBA8 packed with red in the lowest byte (the byte order GL reads).
uint32_t PackColor(Color c);
Color UnpackColor(uint32_t packed);

struct Vertex {
    Vec3 position;
    Vec3 normal{0, 1, 0};
    Vec2 uv;
    uint32_t color = 0xFFFFFFFFu;
};

struct Bounds {
    Vec3 min;
    Vec3 max;
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Extents() const { return (max - min) * 0.5f; }
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from the front
    // Optional: the same shape with fewer triangles, drawn where the mesh covers only a few
    // pixels and into shadow maps (a renderer uploads it with the mesh).
    std::shared_ptr<const MeshData> coarse;

    bool Empty() const { return indices.empty(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    Bounds ComputeBounds() const;
    // Indices all in range and a whole number of triangles.
    bool IsValid() const;

    void Append(const MeshData& other);
    void Transform(const Mat4& m);
    // Multiplies every vertex colour.
    void Tint(Color c);
    void SetColor(Color c);
    // Unwelds so every triangle has its own face normal: the faceted low-poly look.
    void FlatShade();
    // Averaged normals over shared vertices.
    void RecomputeNormals();
};

}  // namespace sh
