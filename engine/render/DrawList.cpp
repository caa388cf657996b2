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
    const float sx = Vec3(m(0, 0), m(1, 0), m(2, 0)).LengthSq();
    const float sy = Vec3(m(0, 1), m(1, 1), m(2, 1)).LengthSq();
    const float sz = Vec3(m(0, 2), m(1, 2), m(2, 2)).LengthSq();
    radius = mesh.sphereRadius * std::sqrt(std::max({sx, sy, sz}));
}

namespace {

struct Visible {
    uint32_t item;
    float depth;
};

void Emit(const FrameData& frame, const std::vector<Visible>& order, std::vector<DrawBatch>& batches,
          std::vector<InstanceData>& instances) {
    for (const Visible& v : order) {
        const DrawItem& item = frame.items[v.item];
        if (batches.empty() || batches.back().material != item.material ||
            !(batches.back().mesh == item.mesh))
            batches.push_back({item.mesh, item.material, uint32_t(instances.size()), 0});
        instances.push_back({item.model, item.tint});
        ++batches.back().instanceCount;
    }
}

}  // namespace

void BuildPassList(const FrameData& frame, const Renderer& meshes, const PassFilter& filter, PassList& out) {
    out.Clear();
    std::vector<Visible> opaque, transparent;
    for (uint32_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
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
        (isTransparent ? transparent : opaque).push_back({i, Dot(c - filter.eye, filter.forward)});
    }
    const auto& items = frame.items;
    std::sort(opaque.begin(), opaque.end(), [&](const Visible& a, const Visible& b) {
        const DrawItem &x = items[a.item], &y = items[b.item];
        if (x.material->renderQueue != y.material->renderQueue)
            return x.material->renderQueue < y.material->renderQueue;
        if (x.material != y.material) return x.material < y.material;
        if (x.mesh.id != y.mesh.id) return x.mesh.id < y.mesh.id;
        return a.item < b.item;
    });
    std::sort(transparent.begin(), transparent.end(), [&](const Visible& a, const Visible& b) {
        const DrawItem &x = items[a.item], &y = items[b.item];
        if (x.material->renderQueue != y.material->renderQueue)
            return x.material->renderQueue < y.material->renderQueue;
        if (a.depth != b.depth) return a.depth > b.depth;  // far first
        return a.item < b.item;
    });
    out.instances.reserve(opaque.size() + transparent.size());
    Emit(frame, opaque, out.opaque, out.instances);
    Emit(frame, transparent, out.transparent, out.instances);
}

}  // namespace sh
