#pragma once
// Renderer resources the scene's visual components need but cannot own themselves (a
// component may outlive one renderer or be drawn by another): uploads of shared mesh data,
// per-component dynamic meshes and textures, and small shared materials. A dynamic slot not
// used during a frame is released at the end of it, so a destroyed component's mesh goes too.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderTypes.h"

namespace sh {

class Renderer;

class RenderResources {
public:
    explicit RenderResources(Renderer& renderer);
    ~RenderResources();
    RenderResources(const RenderResources&) = delete;
    RenderResources& operator=(const RenderResources&) = delete;

    Renderer& renderer() { return renderer_; }
    // Unique for the run, so callers can tell which instance a cached handle came from.
    uint64_t id() const { return id_; }

    // The upload of `data`, made on first use and shared by everyone holding the same data.
    MeshHandle StaticMesh(const std::shared_ptr<const MeshData>& data);

    // A dynamic mesh for `key` (see SlotKey) rewritten with `data`.
    MeshHandle DynamicMesh(uint64_t key, const MeshData& data);
    // A texture for `key`; uploaded again only when `revision` or the size changes.
    TextureHandle Texture(uint64_t key, const TextureDesc& desc, const void* pixels, uint64_t revision);
    static uint64_t SlotKey(uint64_t ownerId, uint32_t slot) { return ownerId * 8 + (slot & 7); }

    // A unit quad in the XY plane centred on the origin, facing -Z (toward a camera that
    // looks along +Z); uv (0, 0) at the top-left.
    MeshHandle UnitQuad();
    // A white disc fading to transparent at its edge: the default particle.
    TextureHandle SoftDot();
    // Unlit, double-sided, no shadows; `texture` may be none.
    const Material& SpriteMaterial(TextureHandle texture, BlendMode blend = BlendMode::Transparent);
    const Material& DefaultMaterial() const { return default_; }

    // Releases the slots not used since the last call.
    void EndFrame();
    size_t DynamicMeshCount() const { return meshes_.size(); }
    size_t TextureCount() const { return textures_.size(); }
    size_t StaticMeshCount() const { return static_.size(); }

private:
    struct StaticEntry {
        std::weak_ptr<const MeshData> data;
        MeshHandle mesh;
    };
    struct MeshSlot {
        MeshHandle mesh;
        uint64_t frame = 0;
    };
    struct TextureSlot {
        TextureHandle texture;
        TextureDesc desc;
        uint64_t revision = 0;
        uint64_t frame = 0;
    };
    void ReleaseTextureMaterials(TextureHandle texture);

    Renderer& renderer_;
    uint64_t id_;
    uint64_t frame_ = 1;
    std::unordered_map<const MeshData*, StaticEntry> static_;
    std::unordered_map<uint64_t, MeshSlot> meshes_;
    std::unordered_map<uint64_t, TextureSlot> textures_;
    std::unordered_map<uint64_t, std::unique_ptr<Material>> spriteMaterials_;
    MeshHandle quad_;
    TextureHandle dot_;
    Material default_;
};

}  // namespace sh
