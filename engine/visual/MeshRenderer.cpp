#include "engine/visual/MeshRenderer.h"

namespace sh {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Behaviour(other),
      tint(other.tint),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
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
}

void MeshRenderer::SetMesh(std::shared_ptr<const MeshData> data) {
    cachedFor_ = 0;
    meshData_ = std::move(data);
    mesh_ = {};
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
}

Material* MeshRenderer::material() {
    if (!ownsMaterial_) {
        material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return material_.get();
}

}  // namespace sh
