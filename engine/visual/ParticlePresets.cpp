/*
 * Builds settings for one-shot effects that emit by bursts alone, with rateOverTime at 0. They
 * simulate in world space, so particles already in flight do not follow a moving emitter. Confetti
 * and CoinBurst draw a mesh per particle, the others billboards. Each call makes its own materials
 * and meshes, so changing one result leaves other results as they were.
 */
#include "engine/visual/ParticlePresets.h"

#include "engine/render/MeshBuilder.h"

namespace sh::particles {

namespace {
std::shared_ptr<Material> EffectMaterial(const char* name, BlendMode blend, bool lit) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->blend = blend;
    m->lit = lit;
    // Spinning flat shapes turn their backs to the camera, so both sides are drawn.
    m->cull = CullMode::None;
    m->castShadows = false;
    m->receiveShadows = false;
    return m;
}

ColorGradient FadeOut(float holdUntil) {
    // White leaves the start colour unchanged. With holdUntil 0.8, a particle keeps its colour for
    // 80% of its life and is halfway to Clear at 0.9.
    return {{0, Color::White()}, {holdUntil, Color::White()}, {1, Color::Clear()}};
}
}  // namespace

ParticleSettings Confetti() {
    ParticleSettings s;
    s.duration = 3;
    s.looping = false;
    s.rateOverTime = 0;
    // The two bursts make 100 particles, so the cap of 200 has room for a second run while the
    // first still flies.
    s.bursts = {{0.0f, 60}, {0.15f, 40}};
    s.maxParticles = 200;
    s.startLifetime = {2.5f, 3.5f};
    s.startSpeed = {7, 12};
    s.startSize = {0.8f, 1.2f};
    s.startRotation = {0, 360};
    s.angularVelocity = {240, 720};
    s.startColor = ColorRange::Palette({Color::Hex(0xFF4F6D), Color::Hex(0xFFC93C), Color::Hex(0x3CC3FF),
                                        Color::Hex(0x7BE36B), Color::Hex(0xB77BFF), Color::Hex(0xFF8A3C)});
    s.gravityModifier = 0.6f;
    // Drag against 0.6 gravity holds the fall to about 4.9 units per second (0.6 * 9.81 / 1.2),
    // which gives the flutter.
    s.drag = 1.2f;
    s.shape.type = EmitterShape::Cone;
    s.shape.radius = 0.3f;
    s.shape.angle = 35;
    s.colorOverLifetime = FadeOut(0.8f);
    s.simulationSpace = SimulationSpace::World;
    s.renderMode = ParticleRenderMode::Mesh;
    auto rect = std::make_shared<MeshData>(mesh::Box({0.16f, 0.1f, 0.01f}));
    s.mesh = rect;
    s.material = EffectMaterial("Confetti", BlendMode::Transparent, false);
    return s;
}

ParticleSettings Puff(Color color) {
    ParticleSettings s;
    s.duration = 1;
    s.looping = false;
    s.rateOverTime = 0;
    s.bursts = {{0.0f, 14}};
    s.maxParticles = 40;
    s.startLifetime = {0.5f, 0.9f};
    s.startSpeed = {0.6f, 1.8f};
    s.startSize = {0.5f, 0.9f};
    s.startRotation = {0, 360};
    s.angularVelocity = {-60, 60};
    s.startColor = color;
    s.drag = 2.5f;
    s.shape.type = EmitterShape::Sphere;
    s.shape.radius = 0.3f;
    // Sizes of 0.5 to 0.9 swell to 1.1 to 1.98 by the end of life. No material is set, so the
    // system's default is used.
    s.sizeOverLifetime = Curve::Between(1.0f, 2.2f, true);
    s.colorOverLifetime = FadeOut(0.3f);
    s.simulationSpace = SimulationSpace::World;
    return s;
}

ParticleSettings Sparks(Color color) {
    ParticleSettings s;
    s.duration = 0.5f;
    s.looping = false;
    s.rateOverTime = 0;
    s.bursts = {{0.0f, 24}};
    s.maxParticles = 60;
    s.startLifetime = {0.25f, 0.5f};
    s.startSpeed = {4, 9};
    s.startSize = {0.1f, 0.22f};
    // Each spark picks a colour between the given one and a pale yellow.
    s.startColor = {color, Color(1, 1, 0.8f)};
    s.gravityModifier = 1;
    s.drag = 1;
    s.shape.type = EmitterShape::Point;
    // Sparks go out by shrinking to nothing, so they need no colour fade.
    s.sizeOverLifetime = Curve::Between(1, 0);
    s.simulationSpace = SimulationSpace::World;
    s.material = EffectMaterial("Sparks", BlendMode::Additive, false);
    return s;
}

ParticleSettings Splash(Color color) {
    ParticleSettings s;
    s.duration = 0.6f;
    s.looping = false;
    s.rateOverTime = 0;
    s.bursts = {{0.0f, 20}};
    s.maxParticles = 60;
    s.startLifetime = {0.5f, 0.8f};
    s.startSpeed = {3, 5.5f};
    s.startSize = {0.15f, 0.3f};
    s.startColor = color;
    s.gravityModifier = 1.5f;
    s.shape.type = EmitterShape::Cone;
    s.shape.radius = 0.4f;
    s.shape.angle = 30;
    // Starting on the rim also gives each droplet the full 30 degree tilt, which makes a hollow
    // crown instead of a filled spray.
    s.shape.fromSurface = true;
    s.colorOverLifetime = FadeOut(0.6f);
    s.simulationSpace = SimulationSpace::World;
    return s;
}

ParticleSettings CoinBurst(int count) {
    ParticleSettings s;
    s.duration = 1;
    s.looping = false;
    s.rateOverTime = 0;
    s.bursts = {{0.0f, count}};
    // Twice the count lets a second burst overlap the first, 30 for the default 15; the max keeps
    // the cap positive for a count of 0 or less.
    s.maxParticles = std::max(count, 1) * 2;
    s.startLifetime = {1.2f, 1.6f};
    s.startSpeed = {4, 7};
    s.startSize = {0.9f, 1.1f};
    s.startRotation = {0, 360};
    s.angularVelocity = {180, 480};
    s.startColor = Color::Hex(0xFFD23F);
    s.gravityModifier = 1.2f;
    s.shape.type = EmitterShape::Cone;
    s.shape.radius = 0.1f;
    s.shape.angle = 30;
    s.simulationSpace = SimulationSpace::World;
    s.renderMode = ParticleRenderMode::Mesh;
    auto coin = std::make_shared<MeshData>(mesh::Cylinder(0.18f, 0.05f, 14));
    // Turned in the mesh data itself, so each particle's own rotation is applied on top.
    coin->Transform(Mat4::Rotation(Quat::AngleAxis(90, {1, 0, 0})));
    s.mesh = coin;
    // Opaque, so the coins have no fade and simply disappear when their lifetime ends.
    auto m = EffectMaterial("Coin", BlendMode::Opaque, true);
    m->emissive = Color(0.15f, 0.1f, 0.0f);
    s.material = m;
    return s;
}

}  // namespace sh::particles
