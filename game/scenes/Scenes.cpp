#include "game/scenes/Scenes.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/config/ABTest.h"
#include "game/core/BootGame.h"
#include "game/scenes/GameContext.h"
#include "game/scenes/GameScene.h"
#include "game/services/AudioManager.h"
#include "game/services/LocalizationManager.h"

namespace sh::game {

void CreateMonetizationSingletons(World& world);  // WireMonetization.cpp

namespace {
// The boot scene: the boot controller and the objects that live for the whole run (each
// destroys itself when a copy already exists).
void BuildBootScene(World& world) {
    world.Create("ABTest")->AddComponent<ABTest>();
    GameObject* audio = world.Create("AudioManager");
    auto* manager = audio->AddComponent<AudioManager>();
    if (AudioManager::instance == manager) {
        manager->LoadSavedSwitches();
        manager->audioEngine = GameContext::Current().audio;
        manager->LoadContent(Resources::Root() + "/audio");
    }
    if (!LocalizationManager::Instance)
        LocalizationManager::Create(world, LocalizationManager::LoadStandardLanguageFiles());
    // Before the boot controller initialises the store: purchases completing then must land.
    CreateMonetizationSingletons(world);
    world.Create("BootGame")->AddComponent<BootGame>();
}
}  // namespace

void RegisterScenes() {
    SceneManager::Register(kBootScene, BuildBootScene);
    SceneManager::Register(kGameScene, BuildGameScene);
}

}  // namespace sh::game
