#pragma once
// Turns a level layout into scene objects under a parent: the ground (static colliders the
// hole's opening is cut into), walls and obstacles (static colliders), the weapons (from the
// weapon templates) and the pickups, all swallowable items. Meshes are added when the scene
// draws; headless the objects carry only their colliders.

#include <memory>
#include <vector>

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
    // The object whose colliders form the ground; null before anything was placed.
    virtual GameObject* Ground() const = 0;
};

class LevelPlacer : public LevelBuilder {
public:
    // `templates`: the weapon templates by kind (null entries skip the kind).
    LevelPlacer(World& world, std::shared_ptr<const WeaponCatalogue> catalogue,
                const WeaponDataContainer* templates, bool withMeshes);

    GameObject* Place(const LevelLayout& layout, Transform* parent, const GroundLook& look) override;
    GameObject* Ground() const override { return ground_; }

    // A weapon template of a kind: Weapon values from the catalogue, a swallowable item with a
    // collider sized by the footprint and, given `models`, its looks (each look's meshes are
    // built when it is first drawn). Keep it under an inactive holder.
    static GameObject* BuildWeaponTemplate(World& world, const WeaponCatalogue& catalogue, WeaponType type,
                                           Transform* holder, const std::shared_ptr<WeaponModels>& models);
    // The collider of a weapon of the catalogue: an upright cylinder over its footprint.
    static void AddWeaponCollider(GameObject* object, const WeaponCatalogue& catalogue, WeaponType type);

private:
    GameObject* PlaceGround(const LevelLayout& layout, Transform* root, const GroundLook& look);
    void PlaceObstacle(const LevelObstacle& o, Transform* root, const GroundLook& look);
    void PlaceWeapon(const WeaponPlacement& w, Transform* root);
    void PlacePickup(const PickupPlacement& p, Transform* root);

    World& world_;
    std::shared_ptr<const WeaponCatalogue> catalogue_;
    const WeaponDataContainer* templates_;
    bool withMeshes_;
    GameObject* ground_ = nullptr;
};

}  // namespace sh::game
