// Object-model costs: a scene reload with 2,000 objects, and the per-frame passes.

#include <benchmark/benchmark.h>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

using namespace sh;

namespace {
// The Update does almost nothing, so the timings show the cost of the pass rather than of the
// behaviour.
struct Spinner : Behaviour {
    float angle = 0;
    void Update() override { angle += time().deltaTime; }
};

// Lays the items out 50 to a row, 40 rows deep: item 1234 lands at x 34, z 24.
void BuildLevel(World& w) {
    GameObject* root = w.Create("Level");
    for (int i = 0; i < 2000; ++i) {
        GameObject* item = w.Create("Item", root->transform());
        item->transform()->SetLocalPosition({float(i % 50), 0, float(i / 50)});
        item->AddComponent<Spinner>();
    }
}
}  // namespace

static void BM_SceneReload2000Objects(benchmark::State& state) {
    SceneManager::Reset();
    SceneManager::Register("Level", BuildLevel);
    World world;
    WorldScope scope(world);
    // The first load is done before timing, so every measured iteration replaces a level that is
    // already full.
    SceneManager::LoadScene("Level");
    SceneManager::ProcessPending(world);
    for (auto _ : state) {
        SceneManager::LoadScene("Level");
        SceneManager::ProcessPending(world);
        benchmark::DoNotOptimize(world.ObjectCount());
    }
    SceneManager::Reset();
}
BENCHMARK(BM_SceneReload2000Objects)->Unit(benchmark::kMillisecond);

static void BM_UpdatePass2000Behaviours(benchmark::State& state) {
    World world;
    WorldScope scope(world);
    BuildLevel(world);
    // One untimed update keeps any first-update work of the new behaviours out of the figure.
    world.RunUpdate();
    for (auto _ : state) {
        world.RunUpdate();
        world.RunLateUpdate();
        world.FlushDestroyed();
    }
}
BENCHMARK(BM_UpdatePass2000Behaviours)->Unit(benchmark::kMicrosecond);

static void BM_InstantiateTree(benchmark::State& state) {
    World world;
    WorldScope scope(world);
    GameObject* holder = world.Create("Templates");
    // Switched off before the template is built under it, so the template's own parts sit in an
    // inactive hierarchy.
    holder->SetActive(false);
    GameObject* tmpl = world.Create("Tank", holder->transform());
    for (int i = 0; i < 8; ++i) world.Create("Part", tmpl->transform())->AddComponent<Spinner>();
    for (auto _ : state) {
        GameObject* copy = world.Instantiate(*tmpl);
        // Each copy, nine objects in all, is destroyed inside the loop so copies don't pile up;
        // the figure therefore includes the teardown.
        world.Destroy(copy);
        world.FlushDestroyed();
    }
}
BENCHMARK(BM_InstantiateTree)->Unit(benchmark::kMicrosecond);
