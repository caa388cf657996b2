// The game controller with its tuning tables, and the upgrade tables the timer, the hole's
// size and the weapons' power read until the start screen's buttons replace them.

#include "engine/core/World.h"
#include "game/config/ABTest.h"
#include "game/core/GameEconomyHost.h"
#include "game/core/GameManager.h"
#include "game/core/UpgradeTableSource.h"
#include "game/scenes/GameBuild.h"

namespace sh::game {

void WireEconomyHost(GameBuild& b) {
    b.world.Create("EconomyHost")->AddComponent<GameEconomyHostInstaller>();
}

// Sets b.gm, which WireUpgradeTables dereferences, so this has to run first.
void WireGameController(GameBuild& b) {
    auto* gm = b.world.Create("GameManager")->AddComponent<GameManager>();
    const GameTables& t = b.res.tables;
    gm->powerRequiredList = t.powerRequiredList;
    gm->bonusLevelHoleSizeLevels = t.bonusLevelHoleSizeLevels;
    // An empty table becomes the single entry 1, so the manager's list always starts with at least
    // one element.
    if (gm->bonusLevelHoleSizeLevels.empty()) gm->bonusLevelHoleSizeLevels = {1};
    gm->level0_reward = t.level0_reward;
    gm->level0_multiplier = t.level0_multiplier;
    gm->reviveTimer = t.reviveTimer;
    gm->time = t.time;
    gm->upgradeRequirement = t.upgradeRequirement;
    gm->playerHoleSizeUpThreshold = t.playerHoleSizeUpThreshold;
    b.gm = gm;
}

void WireUpgradeTables(GameBuild& b) {
    // Without an ABTest instance the tables are built with slide off.
    const bool slide = ABTest::instance && ABTest::instance->slideLevels;
    GameSceneResources& res = b.res;
    // The scene resources own the three tables and the manager gets only plain pointers, so the
    // resources must outlive its use of them. Assigning a new table here destroys the previous
    // one, which is why the manager's pointers are set again afterwards.
    res.timer = std::make_unique<UpgradeTableSource>(LoadUpgradeTable(UpgradeKind::Timer), 1, slide);
    res.size = std::make_unique<UpgradeTableSource>(LoadUpgradeTable(UpgradeKind::Size), 1, slide);
    res.power = std::make_unique<UpgradeTableSource>(LoadUpgradeTable(UpgradeKind::Power), 1, slide);
    b.gm->timerUpgrade = res.timer.get();
    b.gm->sizeUpgrade = res.size.get();
    b.gm->powerUpgrade = res.power.get();
}

}  // namespace sh::game
