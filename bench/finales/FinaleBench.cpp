// The finales' frame cost headless: a boss fight firing 2,000 swallowed weapons as fast as
// the rules allow (every kind's button held, then the automatic fire), and a runner on a
// track with 60 enemies. One iteration is one 60 fps frame of the whole game (logic, tweens,
// the World's physics with the ragdoll and the kill box).

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "game/boss/BossBattle.h"
#include "game/core/GameManager.h"
#include "game/finish/FinishSequence.h"
#include "game/hole/PlayerController.h"
#include "game/runner/EOLManager.h"
#include "tests/game/GameHarness.h"

namespace {

using sh::game::BossBattle;
using sh::game::EOLManager;
using sh::game::FinishSequence;
using sh::game::GameManager;
using sh::testing::GameHarness;
using sh::testing::HarnessOptions;
using sh::testing::LayoutJson;
using sh::testing::ScratchDir;

struct Finale {
    explicit Finale(bool boss, const char* track = nullptr) {
        dir.CopyContent({"weapons", "tables", "ui", "BossGiant", "runner"});
        if (track) dir.Write("runner/track.json", track);
        dir.Write("levelPatterns/Level_0.json", LayoutJson(10, 14, {{0, {0, 9}}}));
        for (int i = 1; i <= 3; ++i)
            dir.Write("levelPatterns/Level_" + std::to_string(i) + ".json",
                      LayoutJson(12, 20, {{0, {0, 0}}, {1, {0.2f, 0}}, {2, {-0.2f, 0}}}));
        HarnessOptions o;
        o.contentRoot = dir.Path();
        o.testLevel = 2;
        h = std::make_unique<GameHarness>(o);
        h->RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 5);
        // The level asks whether to fight its boss: a claim for the fight, a decline for the run.
        h->AnswerBossLevelClaim(boss);
        h->Tap(0.5f, 0.3f);
        h->RunUntil([] { return GameManager::gm->gameOver; }, 40);
    }
    ScratchDir dir;
    std::unique_ptr<GameHarness> h;
};

void BM_BossFight2000Weapons(benchmark::State& state) {
    sh::Log::SetStderrLevel(sh::LogLevel::Error);
    Finale f(true);
    GameManager* gm = GameManager::gm;
    // 2,000 weapons over the thirteen kinds, with their power.
    // (before the fight reads the tallies, a second after play ends)
    gm->weaponsCount.assign(13, 0);
    gm->weaponWiseDamage.assign(13, 0);
    for (int k = 0; k < 13; ++k) {
        gm->weaponsCount[k] = k < 3 ? 400 : 100;
        gm->weaponWiseDamage[k] = static_cast<float>(gm->weaponsCount[k]) * (k + 1);
    }
    f.h->RunUntil([] { return BossBattle::instance && BossBattle::instance->state != "idle"; }, 10);
    BossBattle* b = BossBattle::instance;
    f.h->RunUntil([b] { return b->_canInteract; }, 15);
    int frames = 0, kind = 0;
    for (auto _ : state) {
        // Hold each kind in turn until it runs dry, as a player mashing every button would.
        if (!b->_isFiring && kind < 13) b->FireWeapon(kind++);
        f.h->Frame();
        ++frames;
    }
    state.counters["projectiles"] = b->projectilesFired;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_BossFight2000Weapons)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_Runner60Enemies(benchmark::State& state) {
    sh::Log::SetStderrLevel(sh::LogLevel::Error);
    // Five gates of twelve enemies.
    const char* track = R"({"sectionLength": 40, "pathStart": 20, "defaultSections": 3,
        "gate": {"start": 1.1, "step": 0.1, "perSection": 1},
        "enemyGroups": [{"name": "Horde", "members": [[-4.5,-2],[-1.5,-2],[1.5,-2],[4.5,-2],[-4.5,0],[-1.5,0],
                                                     [1.5,0],[4.5,0],[-4.5,2],[-1.5,2],[1.5,2],[4.5,2]]}],
        "levelWiseEnemySets": [{"sets":[{"maxPercent":100,"enemySet":"Horde"}]},
                               {"sets":[{"maxPercent":100,"enemySet":"Horde"}]},
                               {"sets":[{"maxPercent":100,"enemySet":"Horde"}]}]})";
    Finale f(false, track);
    f.h->RunUntil([] { return EOLManager::instance && EOLManager::instance->state == "ready"; }, 20);
    EOLManager* eol = EOLManager::instance;
    eol->StartMovement();
    for (auto _ : state) f.h->Frame();
    state.counters["enemies"] = static_cast<double>(eol->enemies.size());
}
BENCHMARK(BM_Runner60Enemies)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
