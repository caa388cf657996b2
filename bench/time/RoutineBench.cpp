/*
 * Measures what coroutine routines cost per frame in three situations: resumed at each frame,
 * parked on timers, and started and finished in bulk. The benchmarks drive the clock and the
 * runner by hand: Clock::Advance moves time by 1/60 s, and RoutineRunner::Tick then acts on the
 * new time.
 */
#include <benchmark/benchmark.h>

#include "engine/time/Clock.h"
#include "engine/time/RoutineRunner.h"

namespace sh {
namespace {

Routine EveryFrame(int64_t* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame();
    }
}

// 1,000 routines that all resume every frame.
void BM_Resume1000RoutinesPerFrame(benchmark::State& state) {
    Clock clock;
    RoutineRunner runner(clock);
    int64_t resumes = 0;
    // The routines keep a pointer to resumes, so it has to stay alive for as long as the runner
    // ticks them.
    for (int i = 0; i < 1000; ++i) runner.Start(static_cast<OwnerId>(i + 1), EveryFrame(&resumes));
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        runner.Tick();
        runner.EndOfFrame();
    }
    state.SetItemsProcessed(resumes);
}
BENCHMARK(BM_Resume1000RoutinesPerFrame);

Routine Waiting(double seconds) {
    for (;;) co_await WaitForSeconds(seconds);
}

// 1,000 routines mostly waiting on timers: the cost of checking waits that are not over.
void BM_Check1000WaitingRoutinesPerFrame(benchmark::State& state) {
    Clock clock;
    RoutineRunner runner(clock);
    // Waits run from 0.5 s to 1.4 s, about 30 to 84 frames, so expiries are spread out.
    for (int i = 0; i < 1000; ++i) runner.Start(static_cast<OwnerId>(i + 1), Waiting(0.5 + (i % 10) * 0.1));
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        runner.Tick();
        runner.EndOfFrame();
    }
}
BENCHMARK(BM_Check1000WaitingRoutinesPerFrame);

Routine Short() {
    co_await NextFrame();
}

// Starting and finishing routines (a frame allocation each).
void BM_StartAndFinish1000Routines(benchmark::State& state) {
    Clock clock;
    RoutineRunner runner(clock);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) runner.Start(1, Short());
        clock.Advance(1.0 / 60.0);
        runner.Tick();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StartAndFinish1000Routines);

}  // namespace
}  // namespace sh
