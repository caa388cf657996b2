#include "game/scenes/GameBuild.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/content/WeaponCatalogue.h"
#include "game/content/WeaponModels.h"
#include "game/core/LevelPlacer.h"
#include "game/core/UpgradeSource.h"
#include "game/scenes/GameContext.h"

namespace sh::game {

namespace {

// The weapon meshes of a catalogue, built once and kept for the next scene load of the same
// catalogue (a restart builds the same 39 models again otherwise).
std::shared_ptr<WeaponModels> ModelsFor(const std::shared_ptr<const WeaponCatalogue>& catalogue) {
    static std::shared_ptr<const WeaponCatalogue> lastCatalogue;
    static std::shared_ptr<WeaponModels> last;
    if (catalogue != lastCatalogue || !last) {
        last = std::make_shared<WeaponModels>(catalogue);
        lastCatalogue = catalogue;
    }
    return last;
}

}  // namespace

GameSceneResources::GameSceneResources() = default;
GameSceneResources::~GameSceneResources() = default;

GameBuild StartGameBuild(World& world) {
    const GameContext& context = GameContext::Current();
    GameObject* o = world.Create("GameScene");
    auto* res = o->AddComponent<GameSceneResources>();
    res->withMeshes = context.renderer != nullptr;
    res->catalogue = LoadWeaponCatalogue();
    if (res->withMeshes) res->models = ModelsFor(res->catalogue);
    res->tables = LoadTables();
    GameObject* holder = world.Create("Templates", o->transform());
    holder->SetActive(false);
    res->templates = holder->transform();
    return GameBuild{world, context, *res};
}

}  // namespace sh::game
