// The flat saga map: its panel over the start screen, the boss icons of its nodes, and the
// level menu's reference to it. The level menu opens only the island map, so the flat map is
// reached through its own operations; with --flat-saga-map (QA) the start screen gets its MAP
// button, and the star reward of the last play, which the level menu would fly into its button,
// flies into the map's lock instead once the start screen is up. The autoplay bot then goes on
// through the map's play button.

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/boss/BossBattle.h"
#include "game/bossclaim/BossLevelClaim.h"
#include "game/config/GameLayers.h"
#include "game/core/AutoplayBot.h"
#include "game/core/GameManager.h"
#include "game/flatsaga/FlatSagaBuilder.h"
#include "game/flatsaga/SagaMapHandler.h"
#include "game/levelmenu/LevelMenuManager.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/GameContext.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/services/SaveManager.h"
#include "game/stars/StarRules.h"
#include "game/stars/StarSystemHost.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {

// The last play's star reward, taken from the level menu's saved hand-over when the scene was
// built, run on the map once the start screen is interactive and its offers are answered.
class FlatSagaStarReward : public Behaviour {
public:
    SagaMapHandler* map = nullptr;
    int clearedLevel = -1;
    int previouslyEarned = 0;
    bool started = false;

    void Update() override {
        if (started || !map || SagaMapHandler::instance != map) return;
        GameManager* gm = GameManager::gm;
        if (!gm || !gm->canStartGameplay) return;
        if (BossLevelClaim::instance && BossLevelClaim::instance->IsOpen()) return;
        started = true;
        int now = 0;
        if (StarSystemHost::instance) {
            StarSystemHost::instance->EnsureInit();
            now = StarSystemHost::instance->stars.GetCollectedStarsInLevel(clearedLevel);
        }
        const int newly = now - previouslyEarned;
        if (newly <= 0) return;
        map->StartCoroutine(map->GrantStars(newly, clearedLevel, previouslyEarned, newly));
    }
};

// Joins the bot's list in its first frame: the map's play button goes on to the next level.
class PlayOnFromTheMap : public Behaviour {
public:
    void Update() override {
        if (added_) return;
        added_ = true;
        if (AutoplayBot* bot = world().FindObjectOfType<AutoplayBot>())
            bot->popupsToClose.push_back({"Canvas/FlatSagaMap", "Canvas/FlatSagaMap/PlayButton"});
    }

private:
    bool added_ = false;
};

void WireQaEntry(GameBuild& b, SagaMapHandler* map) {
    ButtonParts open = UiButton(b.world, b.startPanel, "FlatSagaMapButton", ButtonSkin::Blue, {0, -580}, {260, 112},
                                {0.5f, 1});
    UiIcon(b.world, open.root->transform(), "Icon", "saga_node", {-78, 4}, 70);
    Text* label = UiFittedLabel(b.world, open.root->transform(), "Label", "MAP", 50, {34, 6}, {150, 70});
    label->gameObject()->AddComponent<LocalizedText_TMP>("Map");
    open.animator->_onClickEvents.AddListener(std::function<void()>([map] {
        if (SagaMapHandler::instance == map && !map->GrantingStars()) map->OpenMap(true);
    }));
    const int layer = Layers::NameToLayer(layers::kUpgradeButtonName);
    if (layer >= 0) SetLayerInTree(open.root, layer);

    // The level menu's hand-over of the last play (its keys are cleared, so its own list
    // reward and its opening by itself stand aside). A first start of the program shows none.
    LevelMenuManager* menu = b.levelMenu;
    const bool firstLaunch = !menu || menu->isFirstLaunch();
    int cleared = SaveManager::LoadInt(LevelMenuManager::KEY_CLEARED_PREVIOUS_LEVEL, -1);
    if (cleared == -1) cleared = SaveManager::LoadInt(LevelMenuManager::KEY_CLEARED_CUSTOM_LEVEL, -1);
    const int previous = std::clamp(SaveManager::LoadInt(LevelMenuManager::KEY_PREVIOUSLY_EARNED_STARS, 0), 0,
                                    stars::kMaxStars);
    SaveManager::SaveInt(LevelMenuManager::KEY_CLEARED_PREVIOUS_LEVEL, -1);
    SaveManager::SaveInt(LevelMenuManager::KEY_CLEARED_CUSTOM_LEVEL, -1);
    SaveManager::SaveBool(LevelMenuManager::KEY_SHOULD_SHOW_MENU, false);
    if (!firstLaunch && cleared >= 0) {
        auto* reward = b.world.Create("FlatSagaStarReward")->AddComponent<FlatSagaStarReward>();
        reward->map = map;
        reward->clearedLevel = cleared;
        reward->previouslyEarned = previous;
    }
    if (b.context.autoplay) b.world.Create("PlayOnFromTheMap")->AddComponent<PlayOnFromTheMap>();
}

}  // namespace

void WireFlatSaga(GameBuild& b) {
    SagaMapHandler* map = BuildFlatSagaMap(b.world, b.canvas);
    map->fetchBossSprite = [](int levelIndex) {
        return BossBattle::instance ? BossBattle::instance->FetchBossSprite(levelIndex) : SpriteRef{};
    };
    const bool firstHomeScreen = !b.levelMenu || b.levelMenu->isFirstLaunch();
    map->isFirstHomeScreen = [firstHomeScreen] { return firstHomeScreen; };
    if (b.levelMenu) b.levelMenu->sagaMapHandler = map;
    if (b.context.flatSagaMap) WireQaEntry(b, map);
}

}  // namespace sh::game
