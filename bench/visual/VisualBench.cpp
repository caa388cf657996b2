// Per-frame cost of the scene renderer's submission and of particle updates, with the heap
// allocations made per frame (the steady state should make none).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/World.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/NullRenderer.h"
#include "engine/visual/Animator.h"
#include "engine/visual/CameraComponent.h"
#include "engine/visual/LightComponent.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/SceneRenderer.h"

namespace {
// Atomic because operator new may be called from several threads at once. The count is shared by
// the whole process and is not reset, so the benchmarks take the difference between two readings.
std::atomic<long> g_allocations{0};
}  // namespace

// Counting every allocation of the process; GCC cannot see that these pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // Relaxed order is enough: only the total matters, and no other data is published through it.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be mistaken for running out of memory, so a request
    // for 0 bytes becomes 1.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may pick the sized or the unsized form, so both are replaced and both hand the
// malloc block back to free.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace sh;

namespace {
// Member order matters: scope refers to world and scene refers to renderer, so the objects
// referred to are built first and destroyed last.
struct Level {
    World world;
    WorldScope scope{world};
    NullRenderer renderer;
    SceneRenderer scene{renderer};

    Level() {
        GameObject* cam = world.Create("Camera");
        cam->transform()->SetPosition({0, 18, -14});
        cam->transform()->SetEulerAngles({55, 0, 0});
        cam->AddComponent<CameraComponent>();
        world.Create("Sun")->AddComponent<LightComponent>();
    }
    // The clock moves first and SyncFrameTime follows, so the updates see the new time; rendering
    // comes last and draws what they left.
    void Frame() {
        world.clock().Advance(1 / 60.0);
        world.SyncFrameTime();
        world.RunUpdate();
        world.RunLateUpdate();
        scene.Render(world, 540, 960);
    }
};

// 2,000 weapons of 13 kinds, each kind one mesh and one shared material, a few with their own
// tint, spread over a level and parented in small groups like placed props.
void BM_SceneRendererSubmit2000(benchmark::State& state) {
    Level level;
    std::vector<std::shared_ptr<const MeshData>> meshes;
    std::vector<std::shared_ptr<Material>> materials;
    for (int k = 0; k < 13; ++k) {
        // Even k gives a cylinder and odd k a box, so the 13 kinds are 7 cylinders and 6 boxes.
        meshes.push_back(std::make_shared<MeshData>(k % 2 ? mesh::Box({0.4f, 0.3f, 0.8f})
                                                          : mesh::Cylinder(0.2f, 0.6f, 12)));
        materials.push_back(std::make_shared<Material>());
    }
    for (int g = 0; g < 400; ++g) {
        GameObject* group = level.world.Create("Group");
        // The 400 groups form a 20 by 20 grid, 2 units apart: g = 45 lands at x = 10, z = 4.
        group->transform()->SetPosition({float(g % 20) * 2, 0, float(g / 20) * 2});
        for (int i = 0; i < 5; ++i) {
            const int n = g * 5 + i;
            GameObject* w = level.world.Create("Weapon", group->transform());
            w->transform()->SetLocalPosition({float(i) * 0.3f, 0, 0});
            w->transform()->SetLocalEulerAngles({0, float(n * 37 % 360), 0});
            auto* r = w->AddComponent<MeshRenderer>();
            // Mesh and material use the same index, so a kind is one fixed pair. The 2,000 weapons
            // give 153 or 154 of each kind.
            r->SetMesh(meshes[size_t(n % 13)]);
            r->SetSharedMaterial(materials[size_t(n % 13)]);
            // Picks 40 of the 2,000 weapons (n = 0, 50, ... 1950), so weapons sharing a mesh and
            // material can still differ in this flag.
            if (n % 50 == 0) r->castShadows = false;
        }
    }
    // One whole frame runs before measuring, which keeps first-use allocations out of the count.
    level.Frame();
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        // Only Render is repeated. The clock and the updates stand still, so the iterations submit
        // the same scene.
        level.scene.Render(level.world, 540, 960);
        allocations += g_allocations.load() - before;
        benchmark::DoNotOptimize(level.renderer.Frame().items.data());
    }
    state.counters["items"] = double(level.renderer.Frame().items.size());
    state.counters["groups"] = double(level.scene.Stats().groups);
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_SceneRendererSubmit2000)->Unit(benchmark::kMicrosecond);

// Five looping systems of about 200 live particles each (100 a second, 2 s lives), stepped
// at 60 frames a second; with `draw` also built into quads and submitted.
void ParticleFrames(benchmark::State& state, bool draw, ParticleRenderMode mode) {
    // Shared body of the three particle benchmarks: draw chooses whether rendering is timed along
    // with the simulation, and mode chooses how the particles are drawn.
    Level level;
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 5; ++i) {
        ParticleSettings s;
        s.rateOverTime = 100;
        s.startLifetime = 2;
        s.startSpeed = {1, 3};
        s.gravityModifier = 0.3f;
        s.drag = 0.2f;
        s.shape.type = EmitterShape::Sphere;
        s.sizeOverLifetime = Curve::Between(1, 0);
        s.colorOverLifetime = ColorGradient::Between(Color::White(), Color::Clear());
        s.angularVelocity = {-90, 90};
        s.renderMode = mode;
        if (mode == ParticleRenderMode::Mesh)
            s.mesh = std::make_shared<MeshData>(mesh::Box({0.16f, 0.1f, 0.01f}));
        GameObject* go = level.world.Create("Fx");
        go->transform()->SetPosition({float(i) * 3, 1, 0});
        systems.push_back(go->AddComponent<ParticleSystem>(s));
    }
    // 180 frames are 3 s, longer than the 2 s lifetime, so measuring starts once births and deaths
    // balance at about 100 * 2 = 200 particles per system. These frames also render, even when
    // draw is false.
    for (int f = 0; f < 180; ++f) level.Frame();
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        // The systems are stepped directly instead of through Level::Frame, which keeps the rest
        // of the world's update out of the timing.
        for (ParticleSystem* p : systems) p->Simulate(1 / 60.0f);
        if (draw) level.scene.Render(level.world, 540, 960);
        allocations += g_allocations.load() - before;
    }
    // Summed over the five systems, so a figure near 1,000 shows that the intended load was
    // reached.
    int live = 0;
    for (ParticleSystem* p : systems) live += p->particleCount();
    state.counters["particles"] = live;
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
}
void BM_Particles5x200Update(benchmark::State& s) {
    ParticleFrames(s, false, ParticleRenderMode::Billboard);
}
void BM_Particles5x200UpdateAndDrawQuads(benchmark::State& s) {
    ParticleFrames(s, true, ParticleRenderMode::Billboard);
}
void BM_Particles5x200UpdateAndDrawMeshes(benchmark::State& s) {
    ParticleFrames(s, true, ParticleRenderMode::Mesh);
}
BENCHMARK(BM_Particles5x200Update)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Particles5x200UpdateAndDrawQuads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Particles5x200UpdateAndDrawMeshes)->Unit(benchmark::kMicrosecond);

// Thirty stickmen with a walk/idle controller and four animated parts each.
void BM_Animators30(benchmark::State& state) {
    World world;
    WorldScope scope{world};
    // The keys at 0 and 0.8 s are equal, so the swing has no jump where the clip loops.
    auto walk = ClipBuilder("Walk", 0.8f).Loop();
    for (const char* part : {"Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"})
        walk.Rotation(part, 0, Vec3{30, 0, 0})
            .Rotation(part, 0.4f, Vec3{-30, 0, 0})
            .Rotation(part, 0.8f, Vec3{30, 0, 0});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger("Idle");
    controller->AddState("Walk", walk.Event(0.4f, "Step").Build());
    controller->AddState("Idle", ClipBuilder("Idle", 1).Loop().Position("Body", 0, {}).Build());
    // The timed code does not set the Idle trigger, so no blend between the two states is
    // requested while measuring.
    controller->AddTransition("Walk", "Idle", 0.2f).When("Idle");
    std::vector<Animator*> animators;
    for (int i = 0; i < 30; ++i) {
        GameObject* root = world.Create("Stickman");
        GameObject* body = world.Create("Body", root->transform());
        // The names and nesting have to match the clip's paths: "Body/ArmL" is looked for from the
        // object that carries the Animator.
        for (const char* part : {"ArmL", "ArmR", "LegL", "LegR"}) world.Create(part, body->transform());
        animators.push_back(root->AddComponent<Animator>(controller));
    }
    // A first step outside the timed loop keeps start-up work out of the figures.
    for (Animator* a : animators) a->Advance(0.1f);
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        // At 1/60 s a step the 0.8 s walk takes 48 steps, so a long run also covers loop wraps and
        // the Step event at 0.4 s.
        for (Animator* a : animators) a->Advance(1 / 60.0f);
        allocations += g_allocations.load() - before;
    }
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_Animators30)->Unit(benchmark::kMicrosecond);
}  // namespace
