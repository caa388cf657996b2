// Step cost with a level's worth of freed items: 1,000 bodies on the falling layer dropping around
// and through an opening with rim colliders, then settling on the ground or the pit floor.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/physics/PhysicsWorld.h"

namespace sh {
namespace {

constexpr int kItems = 1000;
constexpr int kFalling = 6;

BodyId Static(PhysicsWorld& world, Collider collider, Vec3 at, Quat rotation = {}) {
    BodyDesc d;
    d.type = BodyType::Static;
    d.collider = std::move(collider);
    d.position = at;
    d.rotation = rotation;
    return world.CreateBody(d);
}

std::unique_ptr<PhysicsWorld> BuildLevel(bool keepAwake) {
    auto world = std::make_unique<PhysicsWorld>();
    const BodyId ground = Static(*world, Collider::Box({30, 0.5f, 30}), {0, -0.5f, 0});
    Static(*world, Collider::Box({10, 0.5f, 10}), {0, -6, 0});  // pit floor under the opening
    // Eight rim boards around an opening of radius 2.
    for (int i = 0; i < 8; ++i) {
        const Quat turn = Quat::AngleAxis(45.0f * i, {0, 1, 0});
        Static(*world, Collider::Box({0.2f, 0.5f, 0.9f}), turn * Vec3{2.2f, -0.5f, 0}, turn);
    }
    HoleOpeningDesc hole;
    hole.ground = ground;
    hole.fallingLayer = kFalling;
    hole.radius = 2.0f;
    world->CreateHole(hole);

    for (int i = 0; i < kItems; ++i) {
        BodyDesc d;
        d.layer = kFalling;
        const int kind = i % 3;
        d.collider = kind == 0   ? Collider::Box({0.2f, 0.1f, 0.3f})
                     : kind == 1 ? Collider::Sphere(0.15f)
                                 : Collider::Cylinder(0.12f, 0.4f);
        // A 20 x 50 grid two layers deep, 8 m wide, centred on the opening.
        d.position = {-4.0f + 0.4f * (i % 20), 0.4f + 0.5f * (i / 500), -10.0f + 0.4f * ((i / 20) % 50)};
        const BodyId id = world->CreateBody(d);
        if (keepAwake) world->SetKeepAwake(id, true);
    }
    return world;
}

// Four seconds of play from the moment everything is freed, reported per step.
void BM_FreedItemsFallAndSettle(benchmark::State& state) {
    constexpr int kSteps = 200;
    std::int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = BuildLevel(false);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) world->Step();
        steps += kSteps;
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["step"] = benchmark::Counter(static_cast<double>(steps),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FreedItemsFallAndSettle)->Unit(benchmark::kMillisecond)->Iterations(5);

// Worst steady case: the same items resting but never allowed to sleep.
void BM_AwakeItemsResting(benchmark::State& state) {
    auto world = BuildLevel(true);
    for (int i = 0; i < 200; ++i) world->Step();
    for (auto _ : state) world->Step();
}
BENCHMARK(BM_AwakeItemsResting)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sh
