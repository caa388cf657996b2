#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/tween/TweenManager.h"

// Counts heap allocations, to show that advancing tweens allocates nothing per frame. GCC cannot
// see that the replaced new and delete pair up, hence the pragma.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
int64_t g_allocations = 0;
}
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace sh {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// 2,000 live tweens of mixed kinds, advanced one frame per iteration.
void BM_Advance2000Tweens(benchmark::State& state) {
    TweenManager tweens;
    std::vector<float> f(1000);
    std::vector<Vec3> v(1000);
    for (int i = 0; i < 1000; ++i) {
        tweens.To([&f, i] { return f[i]; }, [&f, i](float x) { f[i] = x; }, 1, 1.0f + (i % 7) * 0.1f)
            .SetEase(static_cast<Ease>(i % 16))
            .SetLoops(-1, LoopType::Yoyo);
        tweens
            .To([&v, i] { return v[i]; }, [&v, i](Vec3 x) { v[i] = x; }, Vec3{1, 2, 3}, 0.5f + (i % 5) * 0.1f)
            .SetEase(Ease::OutBack)
            .SetLoops(-1, LoopType::Restart);
    }
    tweens.Update(kFrame, kFrame);  // start them all
    const int64_t before = g_allocations;
    for (auto _ : state) tweens.Update(kFrame, kFrame);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(g_allocations - before) /
                                                        static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_Advance2000Tweens);

// 50 sequences of 8 tweens each, looping.
void BM_Advance50Sequences(benchmark::State& state) {
    TweenManager tweens;
    std::vector<float> f(400);
    for (int s = 0; s < 50; ++s) {
        Sequence seq = tweens.NewSequence();
        for (int i = 0; i < 8; ++i) {
            const int k = s * 8 + i;
            Tween t = tweens.To([&f, k] { return f[k]; }, [&f, k](float x) { f[k] = x; }, 1, 0.2f);
            if (i % 2)
                seq.Join(t);
            else
                seq.Append(t);
        }
        seq.AppendCallback([] {}).SetLoops(-1, LoopType::Yoyo);
    }
    tweens.Update(kFrame, kFrame);
    const int64_t before = g_allocations;
    for (auto _ : state) tweens.Update(kFrame, kFrame);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(g_allocations - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Advance50Sequences);

// Creating, running to the end and retiring short tweens (a UI burst).
void BM_CreateAndFinish200Tweens(benchmark::State& state) {
    TweenManager tweens;
    std::vector<float> f(200);
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i)
            tweens.To([&f, i] { return f[i]; }, [&f, i](float x) { f[i] = x; }, 1, 0.05f);
        for (int k = 0; k < 4; ++k) tweens.Update(kFrame, kFrame);
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_CreateAndFinish200Tweens);

}  // namespace
}  // namespace sh
