#pragma once
// What the game scene's wiring functions share while one level attempt is built. The scene
// is a list of wiring steps (GameScene.cpp), one short function per area in its own
// Wire<Area>.cpp; each step reads what earlier steps made from here and records what later
// steps need. Nothing here outlives the build except `res`, which the scene owns.

#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "game/content/GameTables.h"
#include "game/shootout/Weapon.h"

namespace sh {
class World;
class Transform;
class GameObject;
}  // namespace sh

namespace sh::game {

struct GameContext;
class WeaponCatalogue;
class WeaponModels;
class LevelPlacer;
class UpgradeSource;
class GameManager;
class PlayerController;
class FinishSequence;
class ChestRewardHandler;
class LevelMenuManager;
class PowerupsManager;
class DailyRewardsHandler;
class TutorialVideo;

// What the scene's controllers share and the scene owns: content, templates, upgrade tables.
// It lives on the scene's first object ("GameScene"), so it goes with the scene.
class GameSceneResources : public Behaviour {
public:
    GameSceneResources();
    ~GameSceneResources() override;

    std::shared_ptr<const WeaponCatalogue> catalogue;
    std::shared_ptr<WeaponModels> models;  // null headless-without-renderer
    GameTables tables;
    WeaponDataContainer weaponData;
    std::unique_ptr<LevelPlacer> placer;
    std::unique_ptr<UpgradeSource> timer, size, power;
    Transform* templates = nullptr;  // inactive holder of every template
    bool withMeshes = false;
};

struct GameBuild {
    World& world;
    const GameContext& context;
    GameSceneResources& res;
    GameManager* gm = nullptr;        // the game controller (WireGameController)
    PlayerController* hole = nullptr; // the hole (WireHole)
    Transform* canvas = nullptr;      // the interface root (WireCanvas)
    Transform* startPanel = nullptr;  // leaves the screen when play starts (WireStartPanel)
    FinishSequence* finish = nullptr; // the finish and its weapon buttons (WireFinish)
    // The chest room (WireChestRoom): its `showOnStartScreen` decides when the chest button
    // shows on the start screen, `canOpenPanel` whether the room may open.
    ChestRewardHandler* chestRewardHandler = nullptr;
    LevelMenuManager* levelMenu = nullptr;  // the level menu (WireLevelMenu)
    // For the start screen's set-up (WireStartScreenSetup), from areas that may not be in the
    // scene: the fortune wheel's start-screen button (WireFortuneWheel), and whether the upgrade onboarding is
    // through (none: nothing teaches the upgrades, so it counts as done).
    GameObject* fortuneWheelButton = nullptr;
    std::function<bool()> onboardingDone = nullptr;
    PowerupsManager* powerups = nullptr; // the power-up panel and combo offer (WirePowerups)
    // The daily rewards (WireDailyRewards): `showOnStartScreen` decides when the calendar
    // button shows; with `initOnStartUp` off the start screen's set-up calls `Init` itself.
    DailyRewardsHandler* dailyRewardHandler = nullptr;
    // The tutorial level's screens: the playable tutorial's canvas, the demonstration card
    // (WireOnboarding), and the video shown before it on a fresh install (WireTutorialVideo).
    GameObject* tutorialCanvas = nullptr;
    TutorialVideo* tutorialVideo = nullptr;
};

// One area's wiring step.
using WireStep = void (*)(GameBuild&);

// Creates the scene's resources object (the first object of the scene) and the build over it.
GameBuild StartGameBuild(World& world);

}  // namespace sh::game
