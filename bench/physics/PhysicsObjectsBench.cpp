// Cost of a fixed step through the object model: 1,000 objects with a Rigidbody and a
// BoxCollider, their poses copied back into Transforms after every step. The same bodies made
// on a bare PhysicsWorld give the simulation's own share.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"

namespace sh {
namespace {

constexpr int kItems = 1000;
constexpr int kSteps = 100;  // two seconds: dropping and landing, every body awake

Vec3 Slot(int i) {
    // A 20 x 25 grid two deep, 0.6 apart, starting half a metre up.
    return {-6.0f + 0.6f * (i % 20), 0.5f + 0.6f * (i / 500), -7.5f + 0.6f * ((i / 20) % 25)};
}

struct ObjectLevel {
    World world;
    WorldScope scope{world};
    PhysicsScene scene{world};
    ObjectLevel() {
        GameObject* ground = world.Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        for (int i = 0; i < kItems; ++i) {
            GameObject* go = world.Create("Item");
            go->transform()->SetPosition(Slot(i));
            go->transform()->SetEulerAngles({0, 11.0f * i, 0});
            go->AddComponent<Rigidbody>();
            go->AddComponent<BoxCollider>()->SetSize({0.4f, 0.2f, 0.5f});
        }
    }
};

std::unique_ptr<PhysicsWorld> RawLevel() {
    auto world = std::make_unique<PhysicsWorld>();
    BodyDesc ground;
    ground.type = BodyType::Static;
    ground.collider = Collider::Box({20, 0.5f, 20});
    ground.position = {0, -0.5f, 0};
    world->CreateBody(ground);
    for (int i = 0; i < kItems; ++i) {
        BodyDesc d;
        d.collider = Collider::Box({0.2f, 0.1f, 0.25f});
        d.position = Slot(i);
        d.rotation = Quat::Euler(0, 11.0f * i, 0);
        world->CreateBody(d);
    }
    return world;
}

void ReportPerStep(benchmark::State& state, std::int64_t steps) {
    state.counters["step"] = benchmark::Counter(static_cast<double>(steps),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ObjectsFallWithTransformSync(benchmark::State& state) {
    std::int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<ObjectLevel>();
        level->scene.Flush();  // bodies built outside the timing, as at scene load
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) level->scene.Step();
        steps += kSteps;
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    ReportPerStep(state, steps);
}
BENCHMARK(BM_ObjectsFallWithTransformSync)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RawWorldFall(benchmark::State& state) {
    std::int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = RawLevel();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) world->Step();
        steps += kSteps;
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    ReportPerStep(state, steps);
}
BENCHMARK(BM_RawWorldFall)->Unit(benchmark::kMillisecond)->Iterations(5);

// Everything asleep: what remains is the per-object synchronisation.
void BM_ObjectsAtRest(benchmark::State& state) {
    ObjectLevel level;
    for (int i = 0; i < 400; ++i) level.scene.Step();
    for (auto _ : state) level.scene.Step();
}
BENCHMARK(BM_ObjectsAtRest)->Unit(benchmark::kMicrosecond);

void BM_RawWorldAtRest(benchmark::State& state) {
    auto world = RawLevel();
    for (int i = 0; i < 400; ++i) world->Step();
    for (auto _ : state) world->Step();
}
BENCHMARK(BM_RawWorldAtRest)->Unit(benchmark::kMicrosecond);

// Building the bodies of a freshly loaded level.
void BM_BuildBodies(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<ObjectLevel>();
        state.ResumeTiming();
        level->scene.Flush();
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildBodies)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace sh
