/*
 * Builds the draw lists of one pass from a frame's items. Items are filtered by material, layer
 * and bounds, given a mesh detail level, sorted, and then joined into instanced batches wherever
 * neighbours share mesh and material. Opaque and transparent batches index the same instance
 * array, with the opaque instances first. The batches keep plain pointers to materials, so the
 * materials must outlive the list.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace sh {

void PassList::Clear() {
    instances.clear();
    opaque.clear();
    transparent.clear();
}

void WorldSphere(const MeshInfo& mesh, const Mat4& m, Vec3& center, float& radius) {
    center = m.TransformPoint(mesh.sphereCenter);
    // The first three columns are the model's scaled axes. The longest one sets the radius, so a
    // scale of (1, 2, 3) turns radius 0.5 into 1.5 and the sphere still covers the mesh. Comparing
    // squares leaves a single square root.
    const float sx = Vec3(m(0, 0), m(1, 0), m(2, 0)).LengthSq();
    const float sy = Vec3(m(0, 1), m(1, 1), m(2, 1)).LengthSq();
    const float sz = Vec3(m(0, 2), m(1, 2), m(2, 2)).LengthSq();
    radius = mesh.sphereRadius * std::sqrt(std::max({sx, sy, sz}));
}

namespace {

struct Visible {
    uint32_t item;
    float depth;
    MeshHandle mesh;  // the item's mesh or its coarse version
};

// Coarse versions may have coarser ones of their own: each step down is taken while the item
// is smaller on screen than that step's limit (kCoarseRadiusPixels, then 40% of the limit
// before for each further step).
MeshHandle PickMesh(const DrawItem& item, const MeshInfo& info, const Renderer& meshes, const PassFilter& filter,
                    float radius, float depth) {
    if (!info.coarse.Valid() || (filter.coarseScale <= 0 && !filter.coarseAlways)) return item.mesh;
    // A size of 0 is below every limit, so coarseAlways walks to the end of the chain. In
    // perspective, a centre at or behind the eye has its depth raised to 0.001, which makes the
    // size large and favours the full mesh.
    const float onScreen =
        filter.coarseAlways ? 0.0f
                            : radius * filter.coarseScale / (filter.orthographic ? 1.0f : std::max(depth, 1e-3f));
    MeshHandle mesh = item.mesh;
    const MeshInfo* at = &info;
    float limit = kCoarseRadiusPixels;
    // The limits run 24, 9.6, 3.84 and so on. An item 8 pixels in radius passes the first two and
    // stops at the third, so it is drawn two steps down if the chain is that long.
    while (at && at->coarse.Valid() && onScreen < limit) {
        mesh = at->coarse;
        at = meshes.FindMesh(mesh);
        limit *= 0.4f;
    }
    return mesh;
}

void Emit(const FrameData& frame, const std::vector<Visible>& order, bool sized, std::vector<DrawBatch>& batches,
          std::vector<InstanceData>& instances) {
    for (const Visible& v : order) {
        const DrawItem& item = frame.items[v.item];
        // Only the last batch is checked, so grouping relies on the sorted order: materials A, A,
        // B with one mesh give two batches, while A, B, A gives three. firstInstance is read
        // before the instance is added.
        if (batches.empty() || batches.back().material != item.material || !(batches.back().mesh == v.mesh))
            batches.push_back({v.mesh, item.material, uint32_t(instances.size()), 0, sized && !(v.mesh == item.mesh)});
        instances.push_back({item.model, item.tint});
        ++batches.back().instanceCount;
    }
}

}  // namespace

float CoarseScale(const Camera& camera, float heightPixels) {
    if (camera.orthographic) return heightPixels * 0.5f / std::max(camera.orthographicSize, 1e-3f);
    const float halfFov = Clamp(camera.fieldOfView, 1.0f, 179.0f) * kDeg2Rad * 0.5f;
    // Pixels per world unit at distance 1. A 90 degree view 1080 pixels tall gives 540, so a
    // radius of 1 at depth 30 covers 18 pixels.
    return heightPixels * 0.5f / std::tan(halfFov);
}

void BuildPassList(const FrameData& frame, const Renderer& meshes, const PassFilter& filter, PassList& out) {
    out.Clear();
    std::vector<Visible> opaque, transparent;
    for (uint32_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        // The layer must be below 32, because shifting a 32-bit mask further is undefined.
        if (!item.material || ((filter.layerMask >> item.layer) & 1u) == 0) continue;
        const bool isTransparent = item.material->IsTransparent();
        if (filter.shadowCasters && (isTransparent || !item.material->castShadows)) continue;
        const MeshInfo* info = meshes.FindMesh(item.mesh);
        if (!info || info->indexCount == 0) continue;
        Vec3 c;
        float r;
        WorldSphere(*info, item.model, c, r);
        const bool inside = filter.sweep == Vec3{} ? filter.frustum.IntersectsSphere(c, r)
                                                   : filter.frustum.IntersectsSweptSphere(c, r, filter.sweep);
        if (!inside) continue;
        const float depth = Dot(c - filter.eye, filter.forward);
        (isTransparent ? transparent : opaque).push_back({i, depth, PickMesh(item, *info, meshes, filter, r, depth)});
    }
    const auto& items = frame.items;
    std::sort(opaque.begin(), opaque.end(), [&](const Visible& a, const Visible& b) {
        const DrawItem &x = items[a.item], &y = items[b.item];
        if (x.material->renderQueue != y.material->renderQueue)
            return x.material->renderQueue < y.material->renderQueue;
        // Address order means nothing in itself; it only brings equal materials together so that
        // Emit can batch them.
        if (x.material != y.material) return x.material < y.material;
        if (a.mesh.id != b.mesh.id) return a.mesh.id < b.mesh.id;
        // std::sort may reorder equal elements, so the item index settles ties and keeps the order
        // steady between frames.
        return a.item < b.item;
    });
    std::sort(transparent.begin(), transparent.end(), [&](const Visible& a, const Visible& b) {
        const DrawItem &x = items[a.item], &y = items[b.item];
        if (x.material->renderQueue != y.material->renderQueue)
            return x.material->renderQueue < y.material->renderQueue;
        // Depth outranks material and mesh here because blending depends on order, so transparent
        // items share a batch only when they happen to be neighbours.
        if (a.depth != b.depth) return a.depth > b.depth;  // far first
        return a.item < b.item;
    });
    out.instances.reserve(opaque.size() + transparent.size());
    // Batches are marked small only when coarse meshes were chosen by screen size, not when
    // coarseAlways forced them.
    const bool sized = !filter.coarseAlways && filter.coarseScale > 0;
    Emit(frame, opaque, sized, out.opaque, out.instances);
    Emit(frame, transparent, sized, out.transparent, out.instances);
}

}  // namespace sh
