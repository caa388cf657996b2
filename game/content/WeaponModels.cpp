/*
 * Turns a ModelDesc into merged meshes at three levels of detail and caches them per kind and
 * skin. BuildDetail makes one primitive per part, sorts the parts into body and glow, merges each
 * group and applies the model's own transform; BuildModel runs it three times and links the
 * coarser results behind the finer ones. WeaponModels fills a cache slot on first request, and
 * Get, Body and Glow go through that slot, while HasGlow reads the description alone.
 */
#include "game/content/WeaponModels.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"

namespace sh::game {

namespace {

// Round parts go round in half the steps at each coarser level (but no fewer than six, then
// four): an item a few dozen pixels across looks the same at half the triangles, and one of a
// few pixels, or its shadow, at a quarter.
int Seg(const ModelPart& p, int fallback, int level) {
    const int n = p.segments > 0 ? p.segments : fallback;
    if (level <= 0) return n;
    // 16 steps become 8, then 4; 24 become 12, then 6. The inner min keeps a shape already below
    // the floor from gaining steps: 5 stays 5 at level 1.
    return std::max(std::min(n, level == 1 ? 6 : 4), n >> level);
}

std::vector<Vec2> StarOutline(int points, float outer, float inner) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        // Corners are pi / points apart, starting a quarter turn round so the first outer tip
        // points along +y. Five points give ten corners 36 degrees apart, even ones outer and odd
        // ones inner.
        const float a = kPi * static_cast<float>(i) / static_cast<float>(points) + kPi * 0.5f;
        const float r = (i % 2) ? inner : outer;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

MeshData BuildPrimitive(const ModelPart& p, int level) {
    const int c = level;
    switch (p.shape) {
        case PartShape::Box:
            return mesh::Box(p.size);
        case PartShape::RoundedBox:
            return mesh::RoundedBox(p.size, p.radius, Seg(p, 2, c));
        case PartShape::Cylinder:
            return mesh::Cylinder(p.radius, p.height, Seg(p, 16, c));
        case PartShape::Cone:
            return mesh::Cone(p.radius, p.height, Seg(p, 16, c));
        case PartShape::Sphere:
            // The second count is five eighths of the first, but at least 4: 16 gives 10, 8 gives
            // 5 and 4 gives 4.
            return mesh::Sphere(p.radius, Seg(p, 16, c), std::max(4, Seg(p, 16, c) * 5 / 8));
        case PartShape::Capsule:
            return mesh::Capsule(p.radius, p.height, Seg(p, 16, c));
        case PartShape::Torus:
            return mesh::Torus(p.radius, p.radius2, Seg(p, 24, c), level == 0 ? 8 : 6);
        case PartShape::Extrude:
            // Takes no step count, so extrudes and stars, like boxes, come out the same at each
            // level.
            return mesh::Extrude(p.outline, p.height, p.bevel);
        case PartShape::Lathe:
            return mesh::Lathe(p.outline, Seg(p, 16, c));
        case PartShape::Star: {
            const auto outline = StarOutline(p.points, p.radius, p.radius2);
            return mesh::Extrude(outline, p.height, p.bevel);
        }
    }
    return {};
}

WeaponModel BuildDetail(const ModelDesc& desc, int level) {
    std::vector<MeshData> meshes;
    meshes.reserve(desc.parts.size());
    std::vector<mesh::MeshPart> body, glow;
    for (const ModelPart& p : desc.parts) {
        meshes.push_back(BuildPrimitive(p, level));
        const Mat4 m = Mat4::TRS(p.position, Quat::Euler(p.rotation), p.scale);
        if (p.emissive)
            glow.push_back({nullptr, m, *p.emissive});
        else
            body.push_back({nullptr, m, p.color});
    }
    // Pointers are set once `meshes` has stopped growing.
    size_t bi = 0, gi = 0;
    // Repeats the order and the emissive test of the first loop, so the two counters match the
    // entries pushed there. For parts lit, glowing, lit: body[0] takes meshes[0], glow[0] takes
    // meshes[1] and body[1] takes meshes[2].
    for (size_t i = 0; i < desc.parts.size(); ++i) {
        if (desc.parts[i].emissive)
            glow[gi++].mesh = &meshes[i];
        else
            body[bi++].mesh = &meshes[i];
    }
    WeaponModel model;
    model.body = mesh::Merge(body);
    model.glow = mesh::Merge(glow);
    const Mat4 whole = Mat4::TRS(desc.position, Quat::Euler(desc.rotation), desc.scale);
    model.body.Transform(whole);
    model.glow.Transform(whole);
    return model;
}

}  // namespace

namespace {
// `finer` gets `coarser` as its coarse version when that saves triangles.
void Chain(MeshData& finer, MeshData&& coarser) {
    // On a tie the coarser mesh is dropped, as for a model made of boxes alone.
    if (coarser.TriangleCount() < finer.TriangleCount())
        finer.coarse = std::make_shared<const MeshData>(std::move(coarser));
}
}  // namespace

WeaponModel BuildModel(const ModelDesc& desc) {
    WeaponModel model = BuildDetail(desc, 0);
    WeaponModel half = BuildDetail(desc, 1);
    WeaponModel quarter = BuildDetail(desc, 2);
    // The quarter must be attached to the half before the half is moved into the full model; the
    // other way round it would hang on a moved-from mesh.
    Chain(half.body, std::move(quarter.body));
    Chain(half.glow, std::move(quarter.glow));
    Chain(model.body, std::move(half.body));
    Chain(model.glow, std::move(half.glow));
    return model;
}

WeaponModels::WeaponModels(std::shared_ptr<const WeaponCatalogue> catalogue)
    : catalogue_(std::move(catalogue)) {}

std::shared_ptr<WeaponModel>& WeaponModels::Slot(WeaponType type, WeaponSkin skin) {
    const int k = IsValidWeaponKind(static_cast<int>(type)) ? static_cast<int>(type) : 0;
    const int s = std::clamp(static_cast<int>(skin), 0, kWeaponSkinCount - 1);
    // One flat row per kind: the Pistol (5) in the crazy skin (2) is slot 17 of 39.
    auto& slot = cache_[k * kWeaponSkinCount + s];
    if (!slot)
        slot = std::make_shared<WeaponModel>(
            BuildModel(catalogue_->Get(static_cast<WeaponType>(k)).Skin(static_cast<WeaponSkin>(s))));
    return slot;
}

const WeaponModel& WeaponModels::Get(WeaponType type, WeaponSkin skin) {
    return *Slot(type, skin);
}

bool WeaponModels::HasGlow(WeaponType type, WeaponSkin skin) const {
    // The kind and skin are limited just as in Slot, so this reads the description Slot would
    // build from.
    const int k = IsValidWeaponKind(static_cast<int>(type)) ? static_cast<int>(type) : 0;
    const int s = std::clamp(static_cast<int>(skin), 0, kWeaponSkinCount - 1);
    const ModelDesc& desc = catalogue_->Get(static_cast<WeaponType>(k)).Skin(static_cast<WeaponSkin>(s));
    return std::any_of(desc.parts.begin(), desc.parts.end(), [](const ModelPart& p) { return p.emissive.has_value(); });
}

std::shared_ptr<const MeshData> WeaponModels::Body(WeaponType type, WeaponSkin skin) {
    const std::shared_ptr<WeaponModel>& slot = Slot(type, skin);
    // Shares ownership of the whole WeaponModel while pointing at its body, so the mesh stays
    // valid for its holder even after this cache is gone.
    return {slot, &slot->body};
}

std::shared_ptr<const MeshData> WeaponModels::Glow(WeaponType type, WeaponSkin skin) {
    const std::shared_ptr<WeaponModel>& slot = Slot(type, skin);
    if (slot->glow.Empty()) return nullptr;
    return {slot, &slot->glow};
}

}  // namespace sh::game
