/*
 * Keeps one mesh source at a time (a handle, shared data or a maker), each setter clearing the
 * other two, and a material shared until material() clones it.
 */
#include "engine/visual/MeshRenderer.h"

namespace sh {

// ownsMaterial_ stays false here, so the copy's first material() call clones; the cache fields and
// registry slot also start fresh.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Behaviour(other),
      tint(other.tint),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      maker_(other.maker_),
      mesh_(other.mesh_),
      meshData_(other.meshData_),
      material_(other.material_) {}

MeshRenderer::~MeshRenderer() {
    Registry<MeshRenderer>::Remove(this);
}

void MeshRenderer::SetMesh(MeshHandle mesh) {
    cachedFor_ = 0;
    mesh_ = mesh;
    meshData_.reset();
    maker_.reset();
}

void MeshRenderer::SetMesh(std::shared_ptr<const MeshData> data) {
    cachedFor_ = 0;
    meshData_ = std::move(data);
    mesh_ = {};
    maker_.reset();
}

void MeshRenderer::SetMeshMaker(std::function<std::shared_ptr<const MeshData>()> make) {
    cachedFor_ = 0;
    meshData_.reset();
    mesh_ = {};
    maker_ = make ? std::make_shared<MeshMaker>(MeshMaker{std::move(make), nullptr, false}) : nullptr;
}

const std::shared_ptr<const MeshData>& MeshRenderer::DrawnData() {
    if (maker_ && !meshData_) {
        // The MeshMaker is shared with copies, so make runs once for all of them; `done` keeps a
        // null result from being made again.
        if (!maker_->done) {
            maker_->made = maker_->make();
            maker_->done = true;
        }
        meshData_ = maker_->made;
    }
    return meshData_;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
}

Material* MeshRenderer::material() {
    // Later calls return the same clone, until SetSharedMaterial clears the flag.
    if (!ownsMaterial_) {
        material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return material_.get();
}

}  // namespace sh
