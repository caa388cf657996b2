// The level menu: its button on the start screen, the list of levels, and what the finish and
// the restart tell it about each play. The autoplay bot answers a menu that opened by itself
// by choosing the frontier's level, as a player going on would.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/AutoplayBot.h"
#include "game/core/GameManager.h"
#include "game/finish/FinishSequence.h"
#include "game/levelmenu/LevelMenuBuilder.h"
#include "game/levelmenu/LevelMenuManager.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/GameContext.h"

namespace sh::game {

namespace {
// Joins the bot's list in its first frame, once every area has set its own entries.
class ChooseFrontierInAutoplay : public Behaviour {
public:
    LevelMenuManager* menu = nullptr;
    void Update() override {
        if (added_) return;
        added_ = true;
        AutoplayBot* bot = world().FindObjectOfType<AutoplayBot>();
        if (!bot || !menu) return;
        const std::string level = "Level_" + std::to_string(menu->Frontier() + 1);
        bot->popupsToClose.push_back(
            {"Canvas/LevelMenuPanel", "Canvas/LevelMenuPanel/Popup/Scroll/Content/" + level});
    }

private:
    bool added_ = false;
};
}  // namespace

void WireLevelMenu(GameBuild& b) {
    LevelMenuManager* menu = BuildLevelMenu(b.world, b.canvas, b.startPanel);
    b.levelMenu = menu;
    if (b.finish) {
        b.finish->onLevelCompleted.Subscribe([menu] {
            if (LevelMenuManager::instance == menu) menu->OnLevelCompleted();
        });
        b.finish->onLevelFailed.Subscribe([menu] {
            if (LevelMenuManager::instance == menu) menu->OnLevelFailed();
        });
    }
    b.gm->onRestart.Subscribe([menu](bool won) {
        if (LevelMenuManager::instance == menu) menu->OnRestart(won);
    });
    if (b.context.autoplay)
        b.world.Create("ChooseFrontierInAutoplay")->AddComponent<ChooseFrontierInAutoplay>()->menu = menu;
}

}  // namespace sh::game
