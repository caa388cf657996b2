/*
 * Checks particle emission first on a bare emitter and then as a component in a running world. The
 * emitter tests hand settings to a ParticleEmitter, start it with Play or Emit, pass time with
 * Simulate and read back counts and particle fields. The component tests go through a fixture
 * whose Frame advances the clock, runs the updates and renders to a NullRenderer, so draw items
 * and meshes can be counted without a GPU. Expected counts follow from rate, lifetime and burst
 * times, and most sample times are chosen away from the moment a count changes.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/NullRenderer.h"
#include "engine/visual/ParticleEmitter.h"
#include "engine/visual/ParticlePresets.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/SceneRenderer.h"

using namespace sh;

namespace {
// The duration of 100 seconds is longer than any run in these tests, so the end of a loop never
// disturbs a count. The lifetime decides what is measured: a long one counts births, a short one
// the balance of births and deaths.
ParticleSettings Steady(float rate, float lifetime) {
    ParticleSettings s;
    s.rateOverTime = rate;
    s.startLifetime = lifetime;
    s.duration = 100;
    s.seed = 7;
    return s;
}

// Splits the same total time into equal steps, so callers can vary the step length without
// changing how much time passes.
void Step(ParticleEmitter& e, float seconds, int steps) {
    for (int i = 0; i < steps; ++i) e.Simulate(seconds / float(steps));
}
}  // namespace

TEST(ParticleEmitter, RateCountDoesNotDependOnStepLength) {
    for (int steps : {1, 7, 60, 240}) {
        ParticleEmitter e(Steady(10, 100));
        e.Play();
        Step(e, 1.0f, steps);
        EXPECT_EQ(e.particleCount(), 10) << steps << " steps";
        // After 1.55 seconds at 10 a second, 15.5 particles are due and 15 exist. The spare half
        // keeps rounding in 240 small steps from tipping the count.
        Step(e, 0.55f, steps);
        EXPECT_EQ(e.particleCount(), 15) << steps << " steps";
    }
}

TEST(ParticleEmitter, LifetimeLimitsLiveParticles) {
    ParticleEmitter e(Steady(20, 0.5f));
    e.Play();
    Step(e, 3.0f, 180);
    // 20 a second living 0.5 seconds gives 10 alive at a time. The tolerance of 1 covers a birth
    // and a death that meet at the edge of a step.
    EXPECT_NEAR(e.particleCount(), 10, 1);
    for (const Particle& p : e.particles()) EXPECT_LT(p.age, 0.5f);
    // A single long step gives the same survivors.
    ParticleEmitter once(Steady(20, 0.5f));
    once.Play();
    // About 60 particles are due within this one step, and those born more than 0.5 seconds before
    // its end must already be gone when it returns.
    once.Simulate(3.0f);
    EXPECT_NEAR(once.particleCount(), 10, 1);
}

TEST(ParticleEmitter, BurstsFireOncePerLoopAndOneShotRunsEnd) {
    ParticleSettings s;
    s.rateOverTime = 0;
    s.startLifetime = 10;
    s.duration = 1;
    s.looping = false;
    // The second entry fires 3 particles twice, 0.1 seconds apart. The running total is 5 at time
    // 0, 8 at 0.5 and 11 at 0.6, and the steps below stop between those times.
    s.bursts = {{0.0f, 5}, {0.5f, 3, 2, 0.1f}};
    ParticleEmitter e(s);
    e.Play();
    e.Simulate(1 / 60.0f);
    EXPECT_EQ(e.particleCount(), 5);
    Step(e, 0.5f, 30);
    EXPECT_EQ(e.particleCount(), 8);
    Step(e, 0.2f, 12);
    EXPECT_EQ(e.particleCount(), 11);
    Step(e, 0.5f, 30);
    EXPECT_FALSE(e.isEmitting()) << "a one-shot run stops emitting at its duration";
    EXPECT_TRUE(e.IsAlive()) << "its particles live on";
    EXPECT_EQ(e.particleCount(), 11);
    // The last particles are born at 0.6 and live 10 seconds. At about 11.2 seconds all are gone,
    // and the emitter stops playing without a call to Stop.
    Step(e, 10.0f, 60);
    EXPECT_FALSE(e.IsAlive());
    EXPECT_FALSE(e.isPlaying());

    ParticleSettings loop = s;
    loop.looping = true;
    ParticleEmitter l(loop);
    l.Play();
    Step(l, 3.05f, 183);
    // A loop emits 5 + 3 + 3 = 11, and the burst at time 0 of the fourth loop adds 5, giving 38.
    // The lifetime of 10 seconds means none has died yet.
    EXPECT_EQ(l.particleCount(), 11 * 3 + 5) << "three whole loops and the start of a fourth";
}

TEST(ParticleEmitter, StopClearPauseAndPlay) {
    ParticleEmitter e(Steady(10, 100));
    e.Play();
    Step(e, 1.0f, 60);
    e.Pause();
    Step(e, 1.0f, 60);
    EXPECT_EQ(e.particleCount(), 10) << "paused: nothing moves or emits";
    // Play resumes from where Pause left off. The paused second is not made up, so the next count
    // is 20 and not 30.
    e.Play();
    Step(e, 1.0f, 60);
    EXPECT_EQ(e.particleCount(), 20);
    // Stop ends emission but leaves the living particles alone, and it takes Clear, or Stop(true)
    // below, to remove them.
    e.Stop();
    Step(e, 1.0f, 60);
    EXPECT_EQ(e.particleCount(), 20);
    EXPECT_FALSE(e.isEmitting());
    EXPECT_TRUE(e.IsAlive());
    e.Clear();
    EXPECT_FALSE(e.IsAlive());
    e.Play();
    Step(e, 0.5f, 30);
    EXPECT_EQ(e.particleCount(), 5);
    e.Stop(true);
    EXPECT_EQ(e.particleCount(), 0);
    e.Emit(3);
    EXPECT_EQ(e.particleCount(), 3) << "emitting by hand works while stopped";
}

TEST(ParticleEmitter, SameSeedSameParticlesOtherSeedOthers) {
    ParticleSettings s = Steady(30, 2);
    s.startSpeed = {1, 5};
    s.shape.type = EmitterShape::Sphere;
    s.gravityModifier = 0.5f;
    // These two get seed 7 from Steady, and c gets the same settings with seed 8, so a difference
    // in c can come from the seed alone.
    ParticleEmitter a(s), b(s);
    s.seed = 8;
    ParticleEmitter c(s);
    for (ParticleEmitter* e : {&a, &b, &c}) {
        e->Play();
        Step(*e, 1.0f, 60);
    }
    // The loop indexes all three lists by a's count. For c this holds because rate and lifetime
    // are the same, and the lifetime of 2 outlasts the one second simulated.
    ASSERT_EQ(a.particleCount(), b.particleCount());
    bool differs = false;
    for (int i = 0; i < a.particleCount(); ++i) {
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
        differs |= !(a.particles()[i].position == c.particles()[i].position);
    }
    EXPECT_TRUE(differs);
}

TEST(ParticleEmitter, ShapesPlaceAndAimParticles) {
    struct Case {
        EmitterShape type;
        bool surface;
    };
    for (Case c : {Case{EmitterShape::Point, false}, Case{EmitterShape::Sphere, false},
                   Case{EmitterShape::Sphere, true}, Case{EmitterShape::Cone, false},
                   Case{EmitterShape::Box, false}}) {
        ParticleSettings s;
        s.rateOverTime = 0;
        // With a speed of 1 the velocity is also the direction, so v.y below is the cosine of the
        // angle to the y axis.
        s.startSpeed = 1;
        s.shape.type = c.type;
        s.shape.fromSurface = c.surface;
        s.shape.radius = 2;
        s.shape.angle = 30;
        s.shape.boxSize = {2, 4, 6};
        ParticleEmitter e(s);
        // Emit works without Play, and no time is simulated, so the particles are checked exactly
        // as they were born.
        e.Emit(200);
        for (const Particle& p : e.particles()) {
            const Vec3 x = p.position, v = p.velocity;
            EXPECT_NEAR(v.Length(), 1.0f, 1e-4f);
            switch (c.type) {
                case EmitterShape::Point:
                    EXPECT_EQ(x, Vec3{});
                    break;
                case EmitterShape::Sphere:
                    if (c.surface)
                        EXPECT_NEAR(x.Length(), 2.0f, 1e-4f);
                    else
                        EXPECT_LE(x.Length(), 2.0001f);
                    // A positive dot product means the velocity points away from the centre. The
                    // small allowance covers particles born almost at the centre.
                    EXPECT_GT(Dot(x, v), -1e-4f) << "outward";
                    break;
                case EmitterShape::Cone:
                    // Cone particles start on a flat disc of radius 2 at y = 0, and the angle
                    // affects their direction only.
                    EXPECT_NEAR(x.y, 0.0f, 1e-5f);
                    EXPECT_LE(std::hypot(x.x, x.z), 2.0001f);
                    EXPECT_GE(v.y, std::cos(30 * kDeg2Rad) - 1e-4f) << "within the cone's angle";
                    break;
                case EmitterShape::Box:
                    // boxSize holds full extents, so {2, 4, 6} reaches 1, 2 and 3 to each side of
                    // the centre.
                    EXPECT_LE(std::fabs(x.x), 1.0f);
                    EXPECT_LE(std::fabs(x.y), 2.0f);
                    EXPECT_LE(std::fabs(x.z), 3.0f);
                    EXPECT_EQ(v, Vec3(0, 1, 0));
                    break;
            }
        }
    }
}

TEST(ParticleEmitter, ForcesAndOverLifetimeCurves) {
    ParticleSettings s;
    s.rateOverTime = 0;
    s.startSpeed = 0;
    s.startLifetime = 2;
    s.startSize = 2;
    s.startColor = Color(1, 0, 0, 1);
    s.gravityModifier = 1;
    s.sizeOverLifetime = Curve::Between(1, 0);
    s.colorOverLifetime = ColorGradient::Between(Color::White(), Color::Clear());
    ParticleEmitter e(s);
    // With a rate of 0, this is the one particle, so index 0 below is certain to be it.
    e.Emit(1);
    Step(e, 1.0f, 100);
    const Particle& p = e.particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    // The exact fall is 4.905. Adding up 100 steps of 0.01 seconds lands about 0.049 away from it,
    // which the tolerance of 0.06 allows for.
    EXPECT_NEAR(p.position.y, -9.81f * 0.5f, 0.06f);
    // The curves scale the start values: at age 1 of 2 the size is 2 * 0.5 = 1, and red and alpha
    // both fade from 1 to 0.5.
    EXPECT_NEAR(p.size, 1.0f, 1e-3f) << "half way through life, half the size";
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);

    s.gravityModifier = 0;
    s.startSpeed = 10;
    s.drag = 0.5f;
    ParticleEmitter d(s);
    d.Emit(1);
    Step(d, 1.0f, 100);
    // Each step of 0.01 seconds multiplies the velocity by 1 - 0.5 * 0.01 = 0.995, leaving about
    // 6.058 after 100 steps. A true exponential would give 6.065, outside the tolerance, so this
    // expectation is tied to the step length.
    EXPECT_NEAR(d.particles()[0].velocity.Length(), 10.0f * std::pow(1 - 0.005f, 100.0f), 1e-3f);
}

namespace {
// The member order matters: scope and scene are built from the world and renderer declared before
// them, and are destroyed first.
class ParticleSystemTest : public ::testing::Test {
protected:
    World world;
    WorldScope scope{world};
    NullRenderer renderer;
    SceneRenderer scene{renderer};

    void Frame() {
        world.clock().Advance(1 / 60.0);
        world.SyncFrameTime();
        world.RunUpdate();
        world.RunLateUpdate();
        scene.Render(world, 320, 240);
        // Destroyed objects are flushed after rendering, so the following Frame is the first to
        // render without them.
        world.FlushDestroyed();
    }
};
}  // namespace

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayLocalOnesFollow) {
    ParticleSettings s;
    s.rateOverTime = 0;
    s.startSpeed = 0;
    s.startLifetime = 10;
    s.playOnAwake = false;
    s.shape.type = EmitterShape::Point;
    GameObject* a = world.Create("World");
    s.simulationSpace = SimulationSpace::World;
    auto* worldFx = a->AddComponent<ParticleSystem>(s);
    GameObject* b = world.Create("Local");
    s.simulationSpace = SimulationSpace::Local;
    auto* localFx = b->AddComponent<ParticleSystem>(s);
    // Both particles are born at the origin before the objects move. The world-space one keeps
    // that place, while the local one is carried along to x = 5.
    worldFx->Emit(1);
    localFx->Emit(1);
    a->transform()->SetPosition({5, 0, 0});
    b->transform()->SetPosition({5, 0, 0});
    Frame();
    EXPECT_EQ(worldFx->WorldPosition(worldFx->particles()[0]), Vec3{});
    EXPECT_EQ(localFx->WorldPosition(localFx->particles()[0]), Vec3(5, 0, 0));
}

TEST_F(ParticleSystemTest, PlaysOnAwakeOnGameTimeAndDrawsBillboardsOrMeshes) {
    ParticleSettings s = Steady(60, 100);
    auto* quads = world.Create("Quads")->AddComponent<ParticleSystem>(s);
    ParticleSettings c = particles::Confetti();
    c.seed = 3;
    auto* confetti = world.Create("Confetti")->AddComponent<ParticleSystem>(c);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(quads->particleCount(), 30) << "half a second at 60 a second";
    EXPECT_EQ(confetti->particleCount(), 100);

    const FrameData& f = renderer.Frame();
    // Billboards of one system are merged into a single mesh and so make one item, while mesh
    // particles make one item each.
    ASSERT_EQ(f.items.size(), 1u + 100u) << "one dynamic mesh of quads, one instance per confetti piece";
    const MeshInfo* quadMesh = nullptr;
    for (const DrawItem& item : f.items)
        if (const MeshInfo* m = renderer.FindMesh(item.mesh); m && m->usage == MeshUsage::Dynamic)
            quadMesh = m;
    ASSERT_NE(quadMesh, nullptr);
    // A quad is two triangles, so it needs 6 indices, 180 for the 30 particles.
    EXPECT_EQ(quadMesh->indexCount, 30u * 6u);
    EXPECT_EQ(scene.resources().DynamicMeshCount(), 1u);

    // Switched off and on, a system starts over.
    quads->gameObject()->SetActive(false);
    // The count is read without a Frame in between, so switching off has to clear the particles at
    // once.
    EXPECT_EQ(quads->particleCount(), 0);
    quads->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(quads->particleCount(), 1);

    world.Destroy(quads->gameObject());
    // The first Frame flushes the object at its end, and the second renders without it, after
    // which the mesh must be gone.
    Frame();
    Frame();
    EXPECT_EQ(scene.resources().DynamicMeshCount(), 0u) << "a destroyed system's mesh is released";
}

TEST_F(ParticleSystemTest, PresetsEmitAndDieOut) {
    struct Preset {
        const char* name;
        ParticleSettings settings;
    };
    Preset presets[] = {{"confetti", particles::Confetti()},
                        {"puff", particles::Puff()},
                        {"sparks", particles::Sparks()},
                        {"splash", particles::Splash()},
                        {"coins", particles::CoinBurst(12)}};
    for (Preset& p : presets) {
        auto* fx = world.Create(p.name)->AddComponent<ParticleSystem>(p.settings);
        Frame();
        EXPECT_GT(fx->particleCount(), 0) << p.name;
        // Six seconds must be enough for each preset to finish, which also means that none of them
        // may loop.
        for (int i = 0; i < 60 * 6; ++i) Frame();
        EXPECT_FALSE(fx->IsAlive()) << p.name;
    }
}
