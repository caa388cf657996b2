#include "engine/render/SceneMemo.h"

#include <algorithm>

namespace sh {

namespace {
bool SameSetting(const FrameData& a, const FrameData& b) {
    return a.width == b.width && a.height == b.height && a.cameras == b.cameras && a.hasLight == b.hasLight &&
           (!a.hasLight || a.light == b.light) && a.environment == b.environment && a.hole == b.hole;
}
}  // namespace

bool SceneMemo::Matches(const FrameData& frame, const VersionOf& meshVersion,
                        const VersionOf& textureVersion) const {
    if (!valid_ || !SameSetting(frame, frame_) || frame.items != frame_.items) return false;
    for (size_t i = 0; i < frame.items.size(); ++i)
        if (meshVersion(frame.items[i].mesh.id) != meshVersions_[i]) return false;
    // Every remembered material is used by this frame's items (they are the same objects),
    // so each is alive to be read.
    for (const MaterialCopy& m : materials_)
        if (!(*m.source == m.look) || textureVersion(m.look.texture.id) != m.textureVersion) return false;
    return true;
}

void SceneMemo::Remember(const FrameData& frame, const VersionOf& meshVersion, const VersionOf& textureVersion) {
    frame_ = frame;
    meshVersions_.resize(frame.items.size());
    materials_.clear();
    for (size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        meshVersions_[i] = meshVersion(item.mesh.id);
        if (!item.material) continue;
        // Items come grouped by material, so the last few seen are the likely match.
        const bool seen = std::any_of(materials_.rbegin(), materials_.rend(),
                                      [&](const MaterialCopy& m) { return m.source == item.material; });
        if (!seen)
            materials_.push_back({item.material, *item.material, textureVersion(item.material->texture.id)});
    }
    valid_ = true;
}

}  // namespace sh
