// Cost of a fixed step through the object model: 1,000 objects with a Rigidbody and a
// BoxCollider, their poses copied back into Transforms after every step. The same bodies made
// on a bare PhysicsWorld give the simulation's own share. Ragdolls: 30 seven-part figures
// toppling onto the ground, once as Ragdoll components (bodies, colliders and joints on the parts'
// objects) and once as the same bodies and joints on a bare world with each part's pose copied
// into its Transform after every step (what the ragdoll did before it was made of components).

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/visual/Ragdoll.h"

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

// ---- Ragdolls ------------------------------------------------------------------------------

constexpr int kFigures = 30;

struct FigurePart {
    const char* path;
    const char* parent;  // "" for the root
    Vec3 at;             // local position under the part before it in the list
    Collider collider;
    float mass;
};

// A stick figure's bones and shapes, parents before children.
std::vector<FigurePart> FigureParts() {
    return {
        {"Hips", "", {0, 0.9f, 0}, Collider::Sphere(0.16f), 2},
        {"Hips/Spine", "Hips", {0, 0.05f, 0}, Collider::Capsule(0.14f, 0.64f, {0, 0.37f, 0}), 3},
        {"Hips/Spine/Head", "Hips/Spine", {0, 0.85f, 0}, Collider::Sphere(0.27f, {0, 0.27f, 0}), 1},
        {"Hips/LegL", "Hips", {0.12f, 0, 0}, Collider::Capsule(0.11f, 0.45f, {0, -0.27f, 0}), 1},
        {"Hips/LegR", "Hips", {-0.12f, 0, 0}, Collider::Capsule(0.11f, 0.45f, {0, -0.27f, 0}), 1},
        {"Hips/Spine/ArmL", "Hips/Spine", {0.26f, 0.65f, 0}, Collider::Capsule(0.11f, 0.38f, {0, -0.19f, 0}), 0.7f},
        {"Hips/Spine/ArmR", "Hips/Spine", {-0.26f, 0.65f, 0}, Collider::Capsule(0.11f, 0.38f, {0, -0.19f, 0}), 0.7f},
    };
}

// Two metres apart, so each falls on the ground alone and both ways simulate the same thing.
Vec3 FigureAt(int i) {
    return {-5.0f + 2.0f * (i % 6), 0.2f, -4.0f + 2.0f * (i / 6)};
}

// The figures' objects: a root per figure with the bones below it.
std::vector<GameObject*> Figures(World& world) {
    std::vector<GameObject*> roots;
    for (int i = 0; i < kFigures; ++i) {
        GameObject* root = world.Create("Figure");
        root->transform()->SetPosition(FigureAt(i));
        root->transform()->SetEulerAngles({0, 0, 15.0f * (i % 5) - 30});
        for (const FigurePart& p : FigureParts()) {
            const std::string path = p.path;
            const size_t slash = path.rfind('/');
            Transform* parent = slash == std::string::npos ? root->transform() : root->transform()->Find(path.substr(0, slash));
            GameObject* bone = world.Create(path.substr(slash == std::string::npos ? 0 : slash + 1), parent);
            bone->transform()->SetLocalPosition(p.at);
        }
        roots.push_back(root);
    }
    return roots;
}

struct RagdollHeap {
    World world;
    WorldScope scope{world};
    PhysicsScene scene{world};
    RagdollHeap() {
        GameObject* ground = world.Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        for (GameObject* root : Figures(world)) {
            auto* rag = root->AddComponent<Ragdoll>();
            for (const FigurePart& p : FigureParts()) {
                if (*p.parent)
                    rag->AddPart(RagdollPart::Limb(p.path, p.collider, p.mass, p.parent, {}));
                else
                    rag->AddPart(RagdollPart::Root(p.path, p.collider, p.mass));
            }
            rag->SetRagdoll(true);
        }
        scene.Flush();  // bodies and joints made outside the timing
    }
};

struct RawRagdollHeap {
    World world;
    WorldScope scope{world};
    PhysicsWorld physics;
    std::vector<std::pair<BodyId, Transform*>> parts;
    RawRagdollHeap() {
        BodyDesc ground;
        ground.type = BodyType::Static;
        ground.collider = Collider::Box({20, 0.5f, 20});
        ground.position = {0, -0.5f, 0};
        physics.CreateBody(ground);
        for (GameObject* root : Figures(world)) {
            std::vector<std::pair<std::string, BodyId>> made;
            for (const FigurePart& p : FigureParts()) {
                Transform* t = root->transform()->Find(p.path);
                BodyDesc d;
                d.collider = p.collider;
                d.position = t->position();
                d.rotation = t->rotation();
                d.mass = p.mass;
                d.angularDamping = 0.2f;
                const BodyId body = physics.CreateBody(d);
                parts.emplace_back(body, t);
                for (auto& [path, parent] : made)
                    if (path == p.parent) {
                        JointDesc j;
                        j.type = JointDesc::Type::ConeTwist;
                        j.bodyA = body;
                        j.bodyB = parent;
                        j.swingSpan1 = j.swingSpan2 = 45;
                        j.twistSpan = 30;
                        physics.CreateJoint(j);
                    }
                made.emplace_back(p.path, body);
            }
        }
    }
    // Kept out of line so a profile can single it out.
    [[gnu::noinline]] void Step() {
        physics.Step();
        for (auto& [body, t] : parts) t->SetPositionAndRotation(physics.GetPosition(body), physics.GetRotation(body));
    }
};

template <typename Heap>
void RagdollsFall(benchmark::State& state) {
    std::int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto heap = std::make_unique<Heap>();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            if constexpr (std::is_same_v<Heap, RagdollHeap>)
                heap->scene.Step();
            else
                heap->Step();
        }
        steps += kSteps;
        state.PauseTiming();
        heap.reset();
        state.ResumeTiming();
    }
    ReportPerStep(state, steps);
}

void BM_RagdollsFall(benchmark::State& state) {
    RagdollsFall<RagdollHeap>(state);
}
BENCHMARK(BM_RagdollsFall)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RawRagdollsFall(benchmark::State& state) {
    RagdollsFall<RawRagdollHeap>(state);
}
BENCHMARK(BM_RawRagdollsFall)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace sh
