/*
 * Builds a level's scene objects from its layout: Place makes a root at the layout's origin and
 * hangs the ground, the obstacles, the weapons and the pickups under it, in that order. Colliders
 * are added on every run, meshes only when the placer was made with withMeshes. Weapons are not
 * modelled during placement: they are copies of templates, which BuildWeaponTemplate can make
 * beforehand, obtained through a WeaponSpawner when the game manager has weapon data and from the
 * placer's own container otherwise. Heights follow one convention: the ground's top lies at y = 0
 * under the root, and pieces are raised by half their height to stand on their own origin.
 */
#include "game/core/LevelPlacer.h"

#include <cctype>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/TextMesh.h"
#include "game/content/WeaponCatalogue.h"
#include "game/content/WeaponModels.h"
#include "game/core/GameManager.h"
#include "game/hole/Key.h"
#include "game/hole/LetterCollectable.h"
#include "game/hole/SuckableItem.h"
#include "game/shootout/WeaponSpawner.h"

namespace sh::game {

namespace {

// Each call returns a new material, so a caller may change its queue, shadow or lighting settings
// without touching another object.
std::shared_ptr<Material> MakeMaterial(Color color, bool cutByHole = false) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->cutByHole = cutByHole;
    return m;
}

// A non-zero offset moves the mesh to a child named "Mesh", which leaves the object's own origin
// at its foot, where placement and colliders expect it. Without an offset the renderer sits on the
// object itself.
void AddMesh(GameObject* object, std::shared_ptr<const MeshData> data, std::shared_ptr<Material> material,
             Vec3 offset = {}) {
    GameObject* target = object;
    if (offset.LengthSq() > 0) {
        target = object->world().Create("Mesh", object->transform());
        target->transform()->SetLocalPosition(offset);
    }
    auto* r = target->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(data));
    r->SetSharedMaterial(std::move(material));
}
// A mesh built when first drawn (a look that may never show).
void AddMeshMaker(GameObject* object, std::function<std::shared_ptr<const MeshData>()> make,
                  std::shared_ptr<Material> material) {
    auto* r = object->AddComponent<MeshRenderer>();
    r->SetMeshMaker(std::move(make));
    r->SetSharedMaterial(std::move(material));
}
void AddMesh(GameObject* object, MeshData data, std::shared_ptr<Material> material, Vec3 offset = {}) {
    AddMesh(object, std::make_shared<const MeshData>(std::move(data)), std::move(material), offset);
}

// The chest key: a gold key lying on the ground, a ring for a bow, a shaft and two teeth.
void AddKeyModel(GameObject* object) {
    // The gold is baked into the mesh parts and the material stays white. The shaft runs from x =
    // -0.175 to 0.375, so its left end meets the ring of radius 0.2 centred at -0.38. The teeth
    // overlap the shaft's side, and the one at the tip sticks out 0.02 less.
    const Color gold = Color::Hex(0xF5C542);
    const MeshData bow = mesh::Torus(0.2f, 0.07f, 20, 8, gold);
    const MeshData shaft = mesh::Box({0.55f, 0.12f, 0.12f}, gold);
    const MeshData tooth = mesh::Box({0.09f, 0.12f, 0.16f}, gold);
    const mesh::MeshPart parts[] = {
        {&bow, Mat4::TRS({-0.38f, 0, 0}, Quat(), Vec3::One())},
        {&shaft, Mat4::TRS({0.1f, 0, 0}, Quat(), Vec3::One())},
        {&tooth, Mat4::TRS({0.26f, 0, 0.12f}, Quat(), Vec3::One())},
        {&tooth, Mat4::TRS({0.35f, 0, 0.1f}, Quat(), Vec3::One())},
    };
    // The lift of 0.08 is just over the ring's tube radius of 0.07 and the shaft's half height of
    // 0.06, so the key does not sink into the ground.
    AddMesh(object, mesh::Merge(parts), MakeMaterial(Color::White()), {0, 0.08f, 0});
}

// A word-hunt letter: an ivory tile with a gold rim, standing on its edge and leaning back
// toward the camera, its character in dark ink on the face.
void AddLetterTile(GameObject* object) {
    World& world = object->world();
    GameObject* tile = world.Create("Tile", object->transform());
    // Tilted by 40 degrees, the tile reaches about 0.35 below its centre (0.39 x cos 40 + 0.08 x
    // sin 40), so a centre at 0.38 keeps the lower edge just above the ground.
    tile->transform()->SetLocalPosition({0, 0.38f, 0});
    tile->transform()->SetLocalEulerAngles({40, 0, 0});
    AddMesh(tile, mesh::RoundedBox({0.78f, 0.78f, 0.16f}, 0.1f, 3, Color::Hex(0xE0B94A)),
            MakeMaterial(Color::White()));
    GameObject* face = world.Create("Face", tile->transform());
    // The layers are stacked toward -z, the side that is read. The rim's front is at -0.08, the
    // face's at -0.04 - 0.05 = -0.09 and the glyph lies at -0.095. Changing one thickness means
    // moving the layers in front of it, or they get buried.
    face->transform()->SetLocalPosition({0, 0, -0.04f});
    AddMesh(face, mesh::RoundedBox({0.66f, 0.66f, 0.1f}, 0.07f, 3, Color::Hex(0xFBF1D6)),
            MakeMaterial(Color::White()));
    GameObject* glyph = world.Create("Letter", tile->transform());
    glyph->transform()->SetLocalPosition({0, 0.0f, -0.095f});
    auto* text = glyph->AddComponent<TextMesh>();
    text->facing = SpriteFacing::Flat;
    text->fontSize = 96;
    text->characterSize = 0.0055f;
    text->outlineWidth = 0;
    text->color = Color::Hex(0x4A2C17);
}

// The level's surfaces grip a little more than the default.
constexpr float kGroundFriction = 0.6f;

// The centre is relative to the object. Callers pass half the height to stand the box on the
// object's origin, or minus half to hang it below, as the ground does.
void AddBox(GameObject* object, Vec3 size, Vec3 center) {
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    box->SetFriction(kGroundFriction);
}

void AddCylinder(GameObject* object, float radius, float height, Vec3 center) {
    auto* cylinder = object->AddComponent<CylinderCollider>();
    cylinder->SetRadius(radius);
    cylinder->SetHeight(height);
    cylinder->SetCenter(center);
    cylinder->SetFriction(kGroundFriction);
}

// There is no default case, so a compiler that checks enum switches can report a kind added later.
// The last return serves values outside the enum.
const char* PickupName(PickupType t) {
    switch (t) {
        case PickupType::TrialSkin:
            return "TrialSkin";
        case PickupType::Key:
            return "Key";
        case PickupType::Hourglass:
            return "Hourglass";
        case PickupType::Letter:
            return "Letter";
    }
    return "Pickup";
}

}  // namespace

// The catalogue is shared, but the world is kept by reference and the templates by plain pointer,
// so both must outlive the placer.
LevelPlacer::LevelPlacer(World& world, std::shared_ptr<const WeaponCatalogue> catalogue,
                         const WeaponDataContainer* templates, bool withMeshes)
    : world_(world), catalogue_(std::move(catalogue)), templates_(templates), withMeshes_(withMeshes) {}

// The cylinder takes 80% of the footprint radius, so a footprint of 0.5 collides as 0.4. Its
// centre at half the height puts its base on the object's origin.
void LevelPlacer::AddWeaponCollider(GameObject* object, const WeaponCatalogue& catalogue, WeaponType type) {
    const WeaponInfo& info = catalogue.Get(type);
    const float h = info.height;
    AddCylinder(object, info.footprintRadius * 0.8f, h, {0, h * 0.5f, 0});
}

GameObject* LevelPlacer::BuildWeaponTemplate(World& world, const WeaponCatalogue& catalogue, WeaponType type,
                                             Transform* holder, const std::shared_ptr<WeaponModels>& models) {
    const WeaponInfo& info = catalogue.Get(type);
    GameObject* object = world.Create(info.name, holder);
    auto* weapon = object->AddComponent<Weapon>();
    // The weapon points at the catalogue's entry instead of copying it, so the catalogue must
    // outlive the template.
    weapon->record = &info;
    weapon->isBonusItem = info.isBonusItem;
    GameObject* model = world.Create("Model", object->transform());
    weapon->model = model->transform();
    // Without models the template has no looks and _skins stays empty; the collider and the item
    // below are added either way.
    if (models) {
        // One child per look (default, realistic, crazy); the weapon shows the one its kind wears.
        const WeaponSkin looks[] = {WeaponSkin::Default, WeaponSkin::Realistic, WeaponSkin::Crazy};
        const char* names[] = {"Default", "Realistic", "Crazy"};
        for (int i = 0; i < 3; ++i) {
            GameObject* look = world.Create(names[i], model->transform());
            const WeaponSkin skin = looks[i];
            // The maker runs later, at the first draw, so it captures the shared pointer to keep
            // the models alive, and the type and look by value because the loop's variables are
            // gone by then.
            AddMeshMaker(look, [models, type, skin] { return models->Body(type, skin); },
                         MakeMaterial(Color::White()));
            if (models->HasGlow(type, skin)) {
                // The glow is unlit, so scene lighting does not darken it. It hangs under its look
                // and is therefore shown and hidden together with it.
                auto glow = MakeMaterial(Color::White());
                glow->lit = false;
                AddMeshMaker(world.Create("Glow", look->transform()),
                             [models, type, skin] { return models->Glow(type, skin); }, glow);
            }
            // Only the first look starts active. _skins is filled in the order of the looks array,
            // so index 0 is the default, 1 the realistic and 2 the crazy one.
            look->SetActive(i == 0);
            weapon->_skins.push_back(look);
        }
    }
    AddWeaponCollider(object, catalogue, type);
    object->AddComponent<SuckableItem>()->mass = info.mass;
    return object;
}

// The origin is set as a world position, while ground, obstacles, weapons and pickups are placed
// relative to the root. The root is returned even when single weapons were skipped for want of a
// template.
GameObject* LevelPlacer::Place(const LevelLayout& layout, Transform* parent, const GroundLook& look) {
    GameObject* root = world_.Create(layout.name.empty() ? "LevelPattern" : layout.name, parent);
    root->transform()->SetPosition(layout.origin);
    PlaceGround(layout, root->transform(), look);
    for (const LevelObstacle& o : layout.obstacles) PlaceObstacle(o, root->transform(), look);
    for (const WeaponPlacement& w : layout.weapons) PlaceWeapon(w, root->transform());
    for (const PickupPlacement& p : layout.pickups) PlacePickup(p, root->transform());
    return root;
}

GameObject* LevelPlacer::PlaceGround(const LevelLayout& layout, Transform* root, const GroundLook& look) {
    GameObject* ground = world_.Create("Ground", root);
    const LevelGround& g = layout.ground;
    // A colour given by the layout wins over the level's look; obstacles follow the same rule.
    const Color color = g.color.value_or(look.ground);
    // The ground is drawn after what stands on it, so the pixels they cover are never shaded
    // (a CPU rasteriser pays for each), and it throws no shadow: nothing lies under it but the
    // hole, whose inside darkens with depth by itself. Being flat, it takes its shadows from
    // a mask drawn once per shadow texel.
    auto material = MakeMaterial(color, true);
    material->renderQueue = 1;
    material->castShadows = false;
    material->shadowMask = true;
    if (g.shape == GroundShape::Circle) {
        // The size is a diameter here and the larger side counts: 10 by 8 gives a radius of 5. The
        // disc is 1 thick and centred at -0.5, which puts its top at y = 0.
        const float radius = 0.5f * std::max(g.size.x, g.size.y);
        AddCylinder(ground, radius, 1.0f, {0, -0.5f, 0});
        if (withMeshes_)
            AddMesh(ground, mesh::Cylinder(radius, 1.0f, 48), material, {0, -0.5f, 0});
    } else {
        AddBox(ground, {g.size.x, 1.0f, g.size.y}, {0, -0.5f, 0});
        if (withMeshes_)
            AddMesh(ground, mesh::Box({g.size.x, 1.0f, g.size.y}), material, {0, -0.5f, 0});
    }
    // Kept for Ground(), which reports the ground of the latest placement.
    ground_ = ground;
    return ground;
}

// A cylinder reads size.x as its radius, not its diameter, and size.y as its height; size.z is not
// used. With x = 1 and y = 2 it is 2 wide, 2 high and centred at y = 1. A box uses all three as
// full side lengths. Collider and mesh are given the same numbers and must change together.
void LevelPlacer::PlaceObstacle(const LevelObstacle& o, Transform* root, const GroundLook& look) {
    GameObject* object = world_.Create(o.role == ObstacleRole::Obstacle ? "Obstacle" : "Wall", root);
    object->transform()->SetLocalPosition(o.position);
    object->transform()->SetLocalEulerAngles({0, o.yaw, 0});
    const Color color = o.color.value_or(look.obstacle);
    if (o.shape == ObstacleShape::Cylinder) {
        AddCylinder(object, o.size.x, o.size.y, {0, o.size.y * 0.5f, 0});
        if (withMeshes_)
            AddMesh(object, mesh::Cylinder(o.size.x, o.size.y, 24), MakeMaterial(color),
                    {0, o.size.y * 0.5f, 0});
    } else {
        AddBox(object, o.size, {0, o.size.y * 0.5f, 0});
        if (withMeshes_) AddMesh(object, mesh::Box(o.size), MakeMaterial(color), {0, o.size.y * 0.5f, 0});
    }
}

void LevelPlacer::PlaceWeapon(const WeaponPlacement& w, Transform* root) {
    // A spawner stands where the layout puts the weapon and places the kind's template there.
    GameObject* spawnerObject = world_.Create("WeaponSpawner", root);
    spawnerObject->transform()->SetLocalPosition(w.position);
    spawnerObject->transform()->SetLocalRotation(Quat::Euler(w.rotation));
    GameObject* copy = nullptr;
    if (GameManager::gm && GameManager::gm->weaponData) {
        // The object is inactive while the component is added, so the spawner knows its type
        // before it wakes. Activating it is what lets the next line read the spawned copy.
        spawnerObject->SetActive(false);
        auto* spawner = spawnerObject->AddComponent<WeaponSpawner>();
        spawner->type = w.type;
        spawnerObject->SetActive(true);
        copy = spawner->spawned();
    } else if (GameObject* source = nullptr;
               templates_ && templates_->TryGetWeaponTemplate(w.type, source) && source) {
        // The copy hangs under the root, not under the spawner object, so it is given the spawner
        // object's world position and rotation.
        copy = world_.Instantiate(*source, spawnerObject->transform()->position(),
                                  spawnerObject->transform()->rotation(), root);
        copy->SetName(source->name());
    }
    // Reached when neither source gave a copy. Only this weapon is left out; the rest of the
    // layout is still placed.
    if (!copy) {
        Log::Warning("level: no weapon template for ", WeaponTypeName(w.type), "; placement skipped");
        return;
    }
    // A placement scale of zero or less counts as 1. Otherwise it multiplies the template's own
    // scale, so a template at 1.5 with a placement of 2 gives 3.
    const float scale = copy->transform()->localScale().x * (w.scale > 0 ? w.scale : 1.0f);
    // The collider grows with the object.
    if (std::fabs(scale - 1.0f) > 1e-4f) copy->transform()->SetLocalScale(Vec3::One() * scale);
    // The placement can only turn the bonus mark on. A weapon whose template already carries it
    // keeps it.
    if (w.bonus)
        if (auto* weapon = copy->GetComponent<Weapon>()) weapon->isBonusItem = true;
}

void LevelPlacer::PlacePickup(const PickupPlacement& p, Transform* root) {
    GameObject* object = world_.Create(PickupName(p.type), root);
    object->SetTag(std::string(PickupTag(p.type)));
    object->transform()->SetLocalPosition(p.position);
    object->transform()->SetLocalEulerAngles({0, p.yaw, 0});
    if (withMeshes_) {
        switch (p.type) {
            case PickupType::Key: AddKeyModel(object); break;
            case PickupType::Hourglass: {
                // The cylinder is 0.6 high and raised by 0.3, so it stands on the ground, and the
                // label at 1.0 floats clear of its top.
                AddMesh(object, mesh::Cylinder(0.25f, 0.6f, 12, Color::Hex(0xE8D3A0)),
                        MakeMaterial(Color::White()), {0, 0.3f, 0});
                // The seconds it gives, above it (the start-up sets the text).
                GameObject* label = world_.Create("Label", object->transform());
                label->transform()->SetLocalPosition({0, 1.0f, 0});
                auto* text = label->AddComponent<TextMesh>();
                text->fontSize = 64;
                text->characterSize = 0.006f;
                text->color = Color::Hex(0xFFD54A);
                break;
            }
            case PickupType::TrialSkin:
                AddMesh(object, mesh::Torus(0.3f, 0.08f, 16, 8, Color::Hex(0xB06CF0)),
                        MakeMaterial(Color::White()), {0, 0.1f, 0});
                break;
            case PickupType::Letter: AddLetterTile(object); break;
        }
    }
    // This must follow the mesh step, because the label it looks up is the TextMesh that
    // AddLetterTile creates. Only the first character is used, in upper case: "abc" shows A, and
    // an empty letter shows a question mark. The cast to unsigned char is needed because toupper
    // is undefined for negative values.
    if (p.type == PickupType::Letter) {
        auto* letter = object->AddComponent<LetterCollectable>();
        letter->label = object->GetComponentInChildren<TextMesh>(true);
        // The word hunt gives the tile its letter when the level carries letters.
        letter->SetHint(p.letter.empty() ? '?' : static_cast<char>(std::toupper(static_cast<unsigned char>(p.letter[0]))));
    }
    if (p.type == PickupType::Key) {
        auto* key = object->AddComponent<Key>();
        key->chestIterationScaleValue = p.iterationScale;
        key->positionWhenIteration = p.iterationPosition;
    }
    // All pickups share this box, from the ground to 0.4 high, whatever their mesh looks like, so
    // they behave the same with and without meshes.
    AddBox(object, {0.5f, 0.4f, 0.5f}, {0, 0.2f, 0});
    object->AddComponent<SuckableItem>()->mass = 0.3f;
}

}  // namespace sh::game
