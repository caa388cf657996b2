// The island saga map: built with the scene, handed to the level menu, which opens it in place
// of its list when the saga map is switched on. A star table that grew re-checks the map's
// locks, and the boss catalogue lends its figures.
// The autoplay bot answers a map that opened by itself with its play button, as a player going
// on would.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Lighting.h"
#include "engine/visual/SceneRenderer.h"
#include "game/boss/BossBattle.h"
#include "game/config/ABTest.h"
#include "game/core/AutoplayBot.h"
#include "game/core/GameManager.h"
#include "game/levelmenu/LevelMenuManager.h"
#include "game/sagamap/SagaMap3DHandler.h"
#include "game/sagamap/SagaMapBuilder.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/GameContext.h"
#include "game/services/AudioManager.h"
#include "game/stars/StarSystemHost.h"

namespace sh::game {

namespace {
// Joins the bot's list in its first frame, once every area has set its own entries.
class PlayFromSagaMapInAutoplay : public Behaviour {
public:
    void Update() override {
        if (added_) return;
        added_ = true;
        if (AutoplayBot* bot = world().FindObjectOfType<AutoplayBot>())
            bot->blockingScreensToClose.push_back({"Canvas/SagaMapPanel", "Canvas/SagaMapPanel/PlayButton"});
    }

private:
    bool added_ = false;
};

// The home screen's own interface, which the map covers: whatever shows on the interface root
// when the map first opens (the footer and the power-ups are built after the map), the map's
// own panel aside.
std::vector<GameObject*> HomeScreenCanvases(Transform* canvas, GameObject* mapPanel) {
    std::vector<GameObject*> out;
    if (canvas)
        for (Transform* child : canvas->children())
            if (child->gameObject() != mapPanel && child->gameObject()->activeSelf()) out.push_back(child->gameObject());
    return out;
}

// While the map shows, the level's view-distance fog gives way to a far haze in the map's sky,
// so the islands ahead fade softly into the distance.
class SagaMapHaze : public Behaviour {
public:
    SagaMap3DHandler* map = nullptr;
    SceneRenderer* scene = nullptr;
    void LateUpdate() override {
        if (!map || !scene || !map->IsMapActive()) return;
        Environment& env = scene->environment();
        env.fog.enabled = true;
        env.fog.color = Color::Hex(0x9FDCFF);
        env.fog.start = 45;
        env.fog.end = 120;
    }
};
}  // namespace

void WireSagaMap(GameBuild& b) {
    SagaMap3DHandler* map = BuildSagaMap(b.world, b.canvas, b.res.templates, b.res.withMeshes);
    const ABTestValues& s = ABTest::Current();
    map->remoteSectionData = s.saga_map_section_data;
    map->remoteDefaultSectionData = s.saga_map_default_section_data;
    map->remoteIslandColors = s.saga_map_island_colors;
    map->remoteWaterColors = s.saga_map_water_colors;
    map->multicoloredWater = s.saga_map_multicolored_water;
    map->territoryColorMode = s.saga_map_territory_color;
    map->occupiedColorMode = s.saga_map_occupied_color;
    map->levelMenu = b.levelMenu;
    if (b.levelMenu) b.levelMenu->sagaMap3DHandler = map;

    GameManager* gm = b.gm;
    Transform* canvas = b.canvas;
    GameObject* panel = map->_mapCanvas;
    map->setCanvasesForSagaMap = [gm, canvas, panel](bool active) {
        if (!gm) return;
        if (gm->_sagaMapCanvases.empty()) gm->_sagaMapCanvases = HomeScreenCanvases(canvas, panel);
        gm->SetCanvasesForSagaMap(active);
    };
    if (b.context.sceneRenderer) {
        auto* haze = b.world.Create("SagaMapHaze")->AddComponent<SagaMapHaze>();
        haze->map = map;
        haze->scene = b.context.sceneRenderer;
    }
    map->setCanStartGameplay = [gm](bool can) {
        if (gm) gm->canStartGameplay = can;
    };
    map->fetchBossTemplate = [](int level, std::optional<Color>& tint) -> GameObject* {
        return BossBattle::instance ? BossBattle::instance->FetchBossTemplate(level, tint) : nullptr;
    };
    map->fetchBossID = [](int level) { return BossBattle::instance ? BossBattle::instance->FetchBossID(level) : -1; };
    map->fetchBossSprite = [](int level) -> SpriteRef {
        return BossBattle::instance ? BossBattle::instance->FetchBossSprite(level) : nullptr;
    };

    map->onStarLanded.Subscribe([] {
        if (AudioManager::instance) AudioManager::instance->PlayAudio(AudioType::BonusItemCollect);
        Haptics::Play(HapticKind::LightImpact);
    });
    map->onLockOpened.Subscribe([] {
        if (AudioManager::instance) AudioManager::instance->PlayAudio(AudioType::Unlock);
        Haptics::Play(HapticKind::MediumImpact);
    });
    map->onNodeUnlocked.Subscribe([] {
        if (AudioManager::instance) AudioManager::instance->PlayAudio(AudioType::Success);
    });
    if (StarSystemHost* host = b.world.FindObjectOfType<StarSystemHost>())
        host->stars.onTableGrew.Subscribe([map] {
            if (SagaMap3DHandler::instance == map && ABTest::Current().saga_map) map->SetCheckLockFlag();
        });
    if (b.context.autoplay) b.world.Create("PlayFromSagaMapInAutoplay")->AddComponent<PlayFromSagaMapInAutoplay>();
}

}  // namespace sh::game
