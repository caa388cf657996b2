#pragma once
// Turns a frame's items into the draws of one pass: culled by a frustum and layer mask,
// opaque items grouped by material and mesh (one instanced draw per group), transparent
// items back to front. Shared by every renderer so the order is the same everywhere.

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace sh {

struct InstanceData {
    Mat4 model;
    uint32_t tint = 0xFFFFFFFFu;
};

struct DrawBatch {
    MeshHandle mesh;
    const Material* material = nullptr;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
    // Drawn by a coarse version picked for its size on screen: a few pixels across.
    bool small = false;
};

struct PassList {
    std::vector<InstanceData> instances;
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> transparent;
    void Clear();
};

struct PassFilter {
    Frustum frustum;
    uint32_t layerMask = 0xFFFFFFFFu;
    Vec3 eye;
    Vec3 forward{0, 0, 1};
    bool shadowCasters = false;  // only opaque items whose material casts shadows
    // Items are kept when their bounds swept this far along it meet the frustum: shadow
    // casters outside the view whose shadows reach into it.
    Vec3 sweep;
    // Meshes with a coarse version use it where their bounding sphere's radius on screen is
    // below kCoarseRadiusPixels, and its own coarse version below 40% of that, and so on: the
    // radius is radius * coarseScale / depth along `forward` in pixels (radius * coarseScale
    // for an orthographic view). 0 never uses them; coarseAlways always takes the coarsest
    // (shadow maps, where an item covers a few texels).
    float coarseScale = 0;
    bool orthographic = false;
    bool coarseAlways = false;
};

constexpr float kCoarseRadiusPixels = 24.0f;

// The coarseScale for a camera drawing `heightPixels` tall.
float CoarseScale(const Camera& camera, float heightPixels);

void BuildPassList(const FrameData& frame, const Renderer& meshes, const PassFilter& filter, PassList& out);

// The world bounding sphere of a mesh drawn with `model`.
void WorldSphere(const MeshInfo& mesh, const Mat4& model, Vec3& center, float& radius);

}  // namespace sh
