// The level: the World's physics set for it, the weapon templates (with the grey-out of the ones too big
// for the hole), the level manager that places a layout, and the sun.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/Material.h"
#include "engine/visual/LightComponent.h"
#include "engine/visual/MeshRenderer.h"
#include "game/content/WeaponCatalogue.h"
#include "game/content/WeaponModels.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelPlacer.h"
#include "game/config/GameLayers.h"
#include "game/hole/WeaponSizeChecker.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/GameContext.h"

namespace sh::game {

// The World's physics outlives the scene, and a finale may have changed it: a level starts
// with full gravity, and the hole's rim and counting sphere meet only items that are falling.
void WireLevelPhysics(GameBuild& b) {
    PhysicsWorld& physics = PhysicsScene::For(b.world).physics();
    physics.SetGravity({0, -9.81f, 0});
    for (int layer = 0; layer < kMaxLayers; ++layer)
        physics.SetLayerCollision(layers::kHole, layer, layer == layers::kFalling);
}

void WireWeapons(GameBuild& b) {
    GameSceneResources& res = b.res;
    for (int k = 0; k < kWeaponKindCount; ++k) {
        auto type = static_cast<WeaponType>(k);
        GameObject* t =
            LevelPlacer::BuildWeaponTemplate(b.world, *res.catalogue, type, res.templates, res.models);
        res.weaponData._data.push_back({type, t});
    }
    b.gm->weaponData = &res.weaponData;
    // The grey-out works on the templates' shared materials, so every copy follows.
    auto* checker = res.gameObject()->AddComponent<WeaponSizeChecker>();
    for (const WeaponData& d : res.weaponData._data) {
        WeaponRefs refs;
        refs.weaponName = std::string(WeaponTypeName(d.type));
        refs.minHoleSizeRequired = res.catalogue->Get(d.type).minHoleSize;
        if (d.weaponTemplate)
            for (MeshRenderer* r : d.weaponTemplate->GetComponentsInChildren<MeshRenderer>(true))
                if (r->sharedMaterial() && r->sharedMaterial()->lit)
                    refs.weaponMats.push_back({r->sharedMaterial()});
        checker->_weaponRefs.push_back(std::move(refs));
    }
    b.gm->weaponSizeChecker = checker;
}

void WireLevel(GameBuild& b) {
    GameSceneResources& res = b.res;
    auto* lm = b.world.Create("LevelManager")->AddComponent<LevelManager>();
    res.placer = std::make_unique<LevelPlacer>(b.world, res.catalogue, &res.weaponData, res.withMeshes);
    lm->builder = res.placer.get();
    lm->renderer = b.context.renderer;
    lm->groundMaterials = res.tables.groundMaterials;
    lm->eolSectionData = res.tables.eolSectionData;
    for (int v = 0; v < kProgressionVariantCount; ++v)
        lm->unlockData[v] = LoadWeaponUnlockList(static_cast<ProgressionVariant>(v));
    lm->_defaultBonusLevelsConfiguration = LoadBonusConfiguration(BonusConfigurationId::Default);
    lm->_newShapesBonusLevelsConfiguration = LoadBonusConfiguration(BonusConfigurationId::NewShapes);
    if (auto test = b.context.testLevel) {
        lm->testLevel = *test;
        lm->shouldTestLevels = true;
    }
}

void WireLight(GameBuild& b) {
    GameObject* sun = b.world.Create("Directional Light");
    sun->transform()->SetLocalEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<LightComponent>();
    light->intensity = 1.0f;
    light->shadows = true;
    // Everything stands on the level's ground: shadows reach as far as the camera sees it.
    light->shadowGroundHeight = 0.0f;
}

}  // namespace sh::game
