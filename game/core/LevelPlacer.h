#pragma once
// Turns a level layout into scene objects under a parent: the ground (a static body the
// hole's opening is cut into), walls and obstacles (static bodies), the weapons (from the
// weapon templates) and the pickups, all swallowable items. Meshes are added when the scene
// draws; headless the objects carry only their bodies.

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/content/GameTables.h"
#include "game/content/LevelLayout.h"
#include "game/shootout/Weapon.h"

namespace sh {
class GameObject;
class Transform;
class World;
struct MeshData;
class Material;
}  // namespace sh

namespace sh::game {

class WeaponCatalogue;
class WeaponModels;

class LevelBuilder {
public:
    virtual ~LevelBuilder() = default;
    // The placed layout's root, or null when nothing could be placed.
    virtual GameObject* Place(const LevelLayout& layout, Transform* parent, const GroundLook& look) = 0;
    virtual BodyId GroundBody() const = 0;
};

class LevelPlacer : public LevelBuilder {
public:
    // `templates`: the weapon templates by kind (null entries skip the kind).
    LevelPlacer(World& world, std::shared_ptr<const WeaponCatalogue> catalogue,
                const WeaponDataContainer* templates, bool withMeshes);

    GameObject* Place(const LevelLayout& layout, Transform* parent, const GroundLook& look) override;
    BodyId GroundBody() const override { return ground_; }

    // A weapon template of a kind: Weapon values from the catalogue, a swallowable body sized
    // by the footprint and, given `models`, its default look. Keep it under an inactive holder.
    static GameObject* BuildWeaponTemplate(World& world, const WeaponCatalogue& catalogue, WeaponType type,
                                           Transform* holder, WeaponModels* models);
    // The body a weapon of the catalogue gets at `scale`.
    static Collider WeaponCollider(const WeaponCatalogue& catalogue, WeaponType type, float scale);

private:
    GameObject* PlaceGround(const LevelLayout& layout, Transform* root, const GroundLook& look);
    void PlaceObstacle(const LevelObstacle& o, Transform* root, const GroundLook& look);
    void PlaceWeapon(const WeaponPlacement& w, Transform* root);
    void PlacePickup(const PickupPlacement& p, Transform* root);

    World& world_;
    std::shared_ptr<const WeaponCatalogue> catalogue_;
    const WeaponDataContainer* templates_;
    bool withMeshes_;
    BodyId ground_ = kNoBody;
};

}  // namespace sh::game
