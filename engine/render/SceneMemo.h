#pragma once
// What the last drawn 3D scene was made of, to tell whether a new frame's scene would draw
// the same pixels: the same cameras, light, environment, hole and items (meshes, model
// matrices, tints, layers), materials with the same contents, and no mesh or texture they
// use rewritten since. A renderer that keeps the scene in a target of its own can then show
// that target again instead of drawing it (a start screen or a popup over a still level).

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace sh {

class SceneMemo {
public:
    // A resource's upload count (0 for none); any rewrite must change it.
    using VersionOf = std::function<uint64_t(uint32_t id)>;

    // True when `frame` draws exactly what was remembered last.
    bool Matches(const FrameData& frame, const VersionOf& meshVersion, const VersionOf& textureVersion) const;
    void Remember(const FrameData& frame, const VersionOf& meshVersion, const VersionOf& textureVersion);
    // After the remembered picture is gone (a new target, a lost context).
    void Forget() { valid_ = false; }

private:
    struct MaterialCopy {
        const Material* source;
        Material look;
        uint64_t textureVersion;
    };

    bool valid_ = false;
    FrameData frame_;
    std::vector<uint64_t> meshVersions_;  // per item
    std::vector<MaterialCopy> materials_;  // each material once, in first use order
};

}  // namespace sh
