#pragma once
// Draws a mesh with a material at its object's Transform. The material is shared: every
// renderer holding the same one changes when it changes. `material()` gives this renderer
// a copy of its own first (so one object can turn red without the others).

#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderTypes.h"
#include "engine/visual/Registry.h"

namespace sh {

class MeshRenderer : public Behaviour {
public:
    MeshRenderer() = default;
    // A copy shares the material; its own copy is made when the copy first asks for one.
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override;

    // Either a mesh already in the renderer, or mesh data the scene renderer uploads once
    // and shares between every renderer holding the same data.
    void SetMesh(MeshHandle mesh);
    void SetMesh(std::shared_ptr<const MeshData> data);
    // Or mesh data made the first time the renderer is drawn, shared with its copies: one of
    // several looks that may never show costs nothing until it does.
    void SetMeshMaker(std::function<std::shared_ptr<const MeshData>()> make);
    MeshHandle meshHandle() const { return mesh_; }
    const std::shared_ptr<const MeshData>& meshData() const { return meshData_; }

    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    // This renderer's own material: copied from the shared one on first use (or a default).
    Material* material();

    // Multiplies the material colour for this renderer only.
    Color tint = Color::White();
    // Both also need the material's own flag.
    bool castShadows = true;
    bool receiveShadows = true;

    void OnEnable() override { Registry<MeshRenderer>::Add(this); }
    void OnDisable() override { Registry<MeshRenderer>::Remove(this); }
    RegistrySlot& registrySlot() { return slot_; }

private:
    friend class SceneRenderer;
    // Where the scene renderer found this renderer's upload and group last frame (checked
    // before use, so stale hints only cost a lookup).
    uint64_t cachedFor_ = 0;
    MeshHandle cachedMesh_;
    uint32_t groupHint_ = ~0u;
    struct MeshMaker {
        std::function<std::shared_ptr<const MeshData>()> make;
        std::shared_ptr<const MeshData> made;
        bool done = false;
    };
    // The data to draw, made now when it has a maker and was not made yet.
    const std::shared_ptr<const MeshData>& DrawnData();
    std::shared_ptr<MeshMaker> maker_;

    MeshHandle mesh_;
    std::shared_ptr<const MeshData> meshData_;
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
    RegistrySlot slot_;
};

}  // namespace sh
