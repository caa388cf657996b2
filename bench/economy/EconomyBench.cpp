// The wallet's and start screen's per-frame costs: number texts, a 20-coin flight landing on
// the counter (each landing redraws the three upgrade buttons) and a full redraw.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/platform/App.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CurrencyFormat.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/UpgradePanel.h"
#include "game/services/SaveManager.h"
#include "game/scenes/MetaBuilders.h"
#include "game/ui/UiArt.h"

using namespace sh;
using namespace sh::game;

namespace {

void BM_FormatNumber(benchmark::State& state) {
    double v = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CurrencyFormat::FormatNumber(v));
        // Grows the value by over a third each time (1, 12.37, 27.95...) so that many magnitudes
        // are formatted, then starts again past 1e20.
        v = v * 1.37 + 11;
        if (v > 1e20) v = 1;
    }
}
BENCHMARK(BM_FormatNumber);

// A start screen in its own world, saving into a scratch directory.
struct StartScreen {
    // The process id keeps two benchmark processes running at once out of each other's saves.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sinkhole_meta_bench_" + std::to_string(::getpid()));
    // The scope and the app both refer to the world, so it must be declared first: members are
    // built in this order and destroyed in reverse.
    World world;
    WorldScope scope{world};
    App app{world};
    CurrencyCounters money;
    UpgradePanelParts upgrades;

    StartScreen() {
        Log::SetStderrLevel(LogLevel::Error);
        SaveManager::Open(dir.string());
        Resources::SetRoot(std::string(SINKHOLE_SOURCE_DIR) + "/content");
        UiArt::Load(nullptr);
        Tweens::ResetMain();
        // Tweens advance only through this hook, once per app frame. It captures this, so a
        // StartScreen must stay where it was built.
        app.AddHook(App::Phase::AfterRoutines, [this] {
            Tweens::Main().Update(world.frameTime().deltaTime, world.frameTime().unscaledDeltaTime);
        });
        motion::InstallTweenCleanup(world);
        GameObject* canvas = world.Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        money = BuildCurrencyCounters(world, canvas->transform());
        // The panel is handed the coin counter, so the counters have to be built before it.
        upgrades = BuildUpgradePanel(world, canvas->transform(), money.coins);
        BuildLevelTimeline(world, canvas->transform());
        // Runs one frame up front so that first-frame work stays out of the timings.
        app.Frame(1.0 / 60);
    }
    // This body runs before the members are destroyed, so the tweens are reset while the world
    // still exists. The store is closed before its directory is removed, and the error code keeps
    // a failed removal from throwing out of the destructor.
    ~StartScreen() {
        Tweens::ResetMain();
        SaveManager::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// One flight of 250 coins from spawn to the last landing (about 40-70 frames).
void BM_CoinFlightToCounter(benchmark::State& state) {
    StartScreen s;
    for (auto _ : state) {
        s.money.coins->SpawnCoins2D({0, 0, 0}, 250);
        int frames = 0;
        // The cap of 200 frames, about 3.3 seconds of game time, ends the loop even if a coin
        // never lands.
        while (s.money.coins->InFlight() > 0 && frames < 200) {
            s.app.Frame(1.0 / 60);
            ++frames;
        }
        // Overwritten on each iteration, so the report shows the last flight's length.
        state.counters["frames"] = frames;
    }
}
BENCHMARK(BM_CoinFlightToCounter)->Unit(benchmark::kMillisecond);

void BM_UpgradePanelRedraw(benchmark::State& state) {
    StartScreen s;
    // No frame is run here, so only the UpdateVisuals call itself is timed.
    for (auto _ : state) s.upgrades.panel->UpdateVisuals();
}
BENCHMARK(BM_UpgradePanelRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
