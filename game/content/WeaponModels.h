#pragma once
// Meshes of the weapon models, built from the catalogue's part lists and cached.

#include <array>
#include <memory>

#include "engine/render/MeshData.h"
#include "game/content/ModelDesc.h"
#include "game/content/WeaponCatalogue.h"

namespace sh::game {

struct WeaponModel {
    MeshData body;  // lit, vertex-coloured
    MeshData glow;  // emissive parts; draw unlit (vertex colours are the glow colour); may be empty
};

// All parts merged into one mesh, vertex colours from the parts (each primitive keeps its
// own normals: boxes hard, balls smooth); emissive parts go to `glow` instead.
WeaponModel BuildModel(const ModelDesc& desc);

class WeaponModels {
public:
    explicit WeaponModels(std::shared_ptr<const WeaponCatalogue> catalogue);
    // Built on first use, then cached.
    const WeaponModel& Get(WeaponType type, WeaponSkin skin);
    // The cached meshes themselves, for renderers: every user of a model shares one copy (and
    // so one upload). Glow is null when the model has no emissive parts.
    std::shared_ptr<const MeshData> Body(WeaponType type, WeaponSkin skin);
    std::shared_ptr<const MeshData> Glow(WeaponType type, WeaponSkin skin);
    // Whether the model has emissive parts, from its description (nothing is built).
    bool HasGlow(WeaponType type, WeaponSkin skin) const;
    const WeaponCatalogue& Catalogue() const { return *catalogue_; }

private:
    std::shared_ptr<const WeaponCatalogue> catalogue_;
    std::shared_ptr<WeaponModel>& Slot(WeaponType type, WeaponSkin skin);

    std::array<std::shared_ptr<WeaponModel>, kWeaponKindCount * kWeaponSkinCount> cache_;
};

}  // namespace sh::game
