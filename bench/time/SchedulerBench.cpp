#include <benchmark/benchmark.h>

#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"

namespace sh {
namespace {

// 10,000 repeating calls on 10,000 owners with periods spread over a second: the per-frame cost
// of a busy scene's timers.
void BM_Scheduler10kRepeatingPerFrame(benchmark::State& state) {
    Clock clock;
    Scheduler scheduler(clock);
    int64_t runs = 0;
    for (int i = 0; i < 10000; ++i)
        scheduler.InvokeRepeating(static_cast<OwnerId>(i + 1), "Tick", (i % 60) / 60.0,
                                  0.05 + (i % 20) * 0.05, [&runs] { ++runs; });
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        scheduler.Update();
    }
    state.counters["calls/frame"] = benchmark::Counter(static_cast<double>(runs) / state.iterations());
}
BENCHMARK(BM_Scheduler10kRepeatingPerFrame);

// Scheduling, running and retiring 10,000 one-shot calls.
void BM_Scheduler10kOneShots(benchmark::State& state) {
    Clock clock;
    Scheduler scheduler(clock);
    int64_t runs = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            scheduler.Invoke(static_cast<OwnerId>(i % 500 + 1), "Hide", (i % 30) / 60.0, [&runs] { ++runs; });
        for (int f = 0; f < 31; ++f) {
            clock.Advance(1.0 / 60.0);
            scheduler.Update();
        }
    }
    benchmark::DoNotOptimize(runs);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Scheduler10kOneShots);

// Cancelling every call of 500 owners that hold 20 calls each (objects being destroyed).
void BM_SchedulerCancelByOwner(benchmark::State& state) {
    Clock clock;
    Scheduler scheduler(clock);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 10000; ++i)
            scheduler.Invoke(static_cast<OwnerId>(i % 500 + 1), "Hide", 1.0, [] {});
        state.ResumeTiming();
        for (OwnerId o = 1; o <= 500; ++o) scheduler.CancelInvoke(o);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SchedulerCancelByOwner);

}  // namespace
}  // namespace sh
