// Whole-game costs headless: one 60 fps frame of a running level (physics, the hole's scans,
// the controllers, tweens) with 300 and 2,000 items; a restart from a running level; the boot
// up to the first frame that takes the play touch.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/Joystick.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/SceneLoadingController.h"
#include "tests/game/GameHarness.h"

namespace {

using sh::game::GameManager;
using sh::testing::GameHarness;
using sh::testing::HarnessOptions;
using sh::testing::ScratchDir;

// A square field of `count` small weapons one metre apart around the hole's start.
std::string FieldLayout(int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const float size = static_cast<float>(side) + 4;
    std::ostringstream o;
    o << "{\"ground\":{\"shape\":\"rect\",\"size\":[" << size << "," << size
      << "]},\"holeStart\":[0,0],\"weapons\":[";
    for (int i = 0; i < count; ++i) {
        const float x = (i % side) - side * 0.5f + 0.5f, z = (i / side) - side * 0.5f + 0.5f;
        o << (i ? "," : "") << "{\"kind\":" << (i % 3) << ",\"at\":[" << x << "," << z << "]}";
    }
    o << "]}";
    return o.str();
}

struct BenchContent {
    explicit BenchContent(int items) {
        dir.CopyContent({"weapons", "tables", "ui", "audio", "lang"});
        dir.Write("levelPatterns/Level_0.json", FieldLayout(items));
        dir.Write("levelPatterns/Level_1.json", FieldLayout(items));
    }
    ScratchDir dir;
};

bool WaitForStart(GameHarness& h) {
    return h.RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 10);
}

// Past the start screen's offers (an ordinary level asks for the boss first) into play.
bool StartPlay(GameHarness& h) {
    if (!WaitForStart(h)) return false;
    h.AnswerBossLevelClaim(false);
    h.Tap(0.5f, 0.3f);
    return GameManager::gm && GameManager::gm->started;
}

void BM_LevelFrame(benchmark::State& state) {
    sh::Log::SetStderrLevel(sh::LogLevel::Error);
    BenchContent content(static_cast<int>(state.range(0)));
    HarnessOptions o;
    o.contentRoot = content.dir.Path();
    o.testLevel = 1;
    GameHarness h(o);
    if (!StartPlay(h)) {
        state.SkipWithError("the level did not start");
        return;
    }
    GameManager* gm = GameManager::gm;
    gm->time = 1e6f;  // the timer never ends the run
    float angle = 0;
    for (auto _ : state) {
        // The hole circles, so scans, drops and growth keep happening.
        angle += 0.02f;
        gm->joystick->SetScriptedAxes({std::cos(angle), std::sin(angle)});
        h.Frame();
    }
    state.counters["items_left"] = static_cast<double>(gm->levelManager->weapons.size());
}
// Ten seconds of play: the level stays full (most items are still lying there at the end).
BENCHMARK(BM_LevelFrame)->Arg(300)->Arg(2000)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_RestartFromRunningLevel(benchmark::State& state) {
    sh::Log::SetStderrLevel(sh::LogLevel::Error);
    BenchContent content(300);
    HarnessOptions o;
    o.contentRoot = content.dir.Path();
    o.testLevel = 1;
    GameHarness h(o);
    for (auto _ : state) {
        state.PauseTiming();
        if (!StartPlay(h)) {
            state.SkipWithError("the level did not start");
            return;
        }
        h.Frames(30);
        state.ResumeTiming();
        GameManager::gm->RestartGame();
        // Through the transit scene to the new level's first interactive frame.
        h.RunUntil(
            [] {
                return !sh::game::SceneLoadingController::IsLoading() && GameManager::gm &&
                       GameManager::gm->canStartGameplay;
            },
            10);
    }
}
BENCHMARK(BM_RestartFromRunningLevel)->Unit(benchmark::kMillisecond);

void BM_BootToFirstInteractiveFrame(benchmark::State& state) {
    sh::Log::SetStderrLevel(sh::LogLevel::Error);
    BenchContent content(300);
    for (auto _ : state) {
        HarnessOptions o;
        o.contentRoot = content.dir.Path();
        o.boot = true;
        auto h = std::make_unique<GameHarness>(o);
        if (!WaitForStart(*h)) state.SkipWithError("the game did not become interactive");
        // The harness's teardown is not part of the boot.
        state.PauseTiming();
        h.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BootToFirstInteractiveFrame)->Unit(benchmark::kMillisecond);

}  // namespace
