// The boss-level claim: the game controller's start-up asks it when a boss level waits for a
// rewarded video; it opens over the start screen.

#include "engine/core/World.h"
#include "game/boss/BossBattle.h"
#include "game/bossclaim/BossLevelClaim.h"
#include "game/config/ABTest.h"
#include "game/bossclaim/BossLevelClaimPanel.h"
#include "game/core/GameManager.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/GameContext.h"

namespace sh::game {

void WireBossLevelClaim(GameBuild& b) {
    // Whether boss levels wait for a claim is the scene's value; unclaimed ones run instead.
    b.gm->bossBattleNeedsRv = b.res.tables.bossBattleNeedsRv;
    if (ABTest::instance) ABTest::instance->boss_battle_needs_rv = b.res.tables.bossBattleNeedsRv;
    BossLevelClaim* claim = BuildBossLevelClaimPanel(b.world, b.canvas);
    claim->fetchPortrait = [](int level) {
        return BossBattle::instance ? BossBattle::instance->FetchBossSprite(level) : SpriteRef{};
    };
    b.gm->onBossLevelClaimOffered.Subscribe([h = claim->handle<BossLevelClaim>()] {
        if (BossLevelClaim* c = h.Get()) c->ShowBossLevelClaimPanel();
    });
}

}  // namespace sh::game
