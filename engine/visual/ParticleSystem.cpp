/*
 * Ties a ParticleEmitter to a game object: Update steps it with the object's matrix, and Draw
 * turns its particles into one submission, either a rebuilt quad mesh or instances of a shared
 * mesh. Locally simulated particles are taken to world space only when drawn. The vertex, model
 * and tint buffers are members, resized to the particle count on each draw.
 */
#include "engine/visual/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/visual/RenderResources.h"

namespace sh {

ParticleSystem::ParticleSystem(ParticleSettings settings) : emitter_(std::move(settings)) {}

// Only the settings are copied; the new emitter starts stopped, with no particles.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Drawable(other), emitter_(other.emitter_.settings) {}

void ParticleSystem::Awake() {
    // A seed given in the settings wins, as the emitter's constructor has already applied it. The
    // multiplier spreads neighbouring ids apart, and `| 1u` keeps the result from being 0.
    if (!seeded_ && emitter_.settings.seed == 0) {
        // Stable across runs of the same scene, different between systems.
        emitter_.SetSeed(uint32_t(ownerId() * 2654435761u) | 1u);
    }
    seeded_ = true;
}

void ParticleSystem::OnEnable() {
    Drawable::OnEnable();
    if (emitter_.settings.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Drawable::OnDisable();
    // Particles are cleared as well, so enabling again does not show old ones hanging where they
    // were.
    emitter_.Stop(true);
}

void ParticleSystem::Play() {
    emitter_.Play();
}

void ParticleSystem::Emit(int count) {
    emitter_.Emit(count, gameObject() ? transform()->localToWorldMatrix() : Mat4::Identity());
}

void ParticleSystem::Simulate(float dt) {
    emitter_.Simulate(dt, gameObject() ? transform()->localToWorldMatrix() : Mat4::Identity());
}

void ParticleSystem::Update() {
    Simulate(time().deltaTime);
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (emitter_.settings.simulationSpace == SimulationSpace::World || !gameObject()) return p.position;
    return transform()->TransformPoint(p.position);
}

void ParticleSystem::Draw(DrawContext& ctx) {
    if (emitter_.particles().empty()) return;
    ParticleSettings& s = emitter_.settings;
    // The maker waits for the first draw with live particles and is then dropped, so it runs once
    // even if it returns null. Without a mesh, the particles are drawn as billboards.
    if (s.renderMode == ParticleRenderMode::Mesh && !s.mesh && s.meshMaker) {
        s.mesh = s.meshMaker();
        s.meshMaker = nullptr;
    }
    const Mat4 toWorld = emitter_.settings.simulationSpace == SimulationSpace::Local
                             ? transform()->localToWorldMatrix()
                             : Mat4::Identity();
    if (emitter_.settings.renderMode == ParticleRenderMode::Mesh && emitter_.settings.mesh)
        DrawMeshes(ctx, toWorld);
    else
        DrawBillboards(ctx, toWorld);
}

void ParticleSystem::DrawBillboards(DrawContext& ctx, const Mat4& toWorld) {
    const auto& ps = emitter_.particles();
    const bool local = emitter_.settings.simulationSpace == SimulationSpace::Local;
    const Vec3 s = local ? transform()->lossyScale() : Vec3::One();
    // A quad has one size, so the largest axis scale is used: (1, 2, -3) gives 3. The absolute
    // values keep mirrored systems from getting a negative size.
    const float scale = local ? std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) : 1.0f;
    Vec3 right, up;
    BillboardAxes(ctx.view, right, up);
    const Vec3 normal = -ctx.view.Forward();
    quads_.vertices.resize(ps.size() * 4);
    quads_.indices.resize(ps.size() * 6);
    for (size_t i = 0; i < ps.size(); ++i) {
        const Particle& p = ps[i];
        // Corners are built in world space, which is why the mesh is submitted with an identity
        // matrix.
        const Vec3 c = local ? toWorld.TransformPoint(p.position) : p.position;
        const float h = 0.5f * p.size * scale;
        const float a = p.angle * kDeg2Rad, ca = std::cos(a), sa = std::sin(a);
        // Turns the camera's axes by the particle's angle, with h as half the quad's side. At 90
        // degrees r becomes up * h and u becomes -right * h.
        const Vec3 r = (right * ca + up * sa) * h, u = (up * ca - right * sa) * h;
        const uint32_t col = PackColor(p.color);
        Vertex* v = &quads_.vertices[i * 4];
        v[0] = {c - r + u, normal, {0, 0}, col};
        v[1] = {c + r + u, normal, {1, 0}, col};
        v[2] = {c + r - u, normal, {1, 1}, col};
        v[3] = {c - r - u, normal, {0, 1}, col};
        const uint32_t b = uint32_t(i * 4);
        uint32_t* idx = &quads_.indices[i * 6];
        // Two triangles, 0-2-1 and 0-3-2, share the diagonal and wind the same way.
        idx[0] = b;
        idx[1] = b + 2;
        idx[2] = b + 1;
        idx[3] = b;
        idx[4] = b + 3;
        idx[5] = b + 2;
    }
    // The key comes from the owner's id, and the quads are passed anew on each draw because the
    // particles have moved.
    const MeshHandle mesh = ctx.resources.DynamicMesh(RenderResources::SlotKey(ownerId(), 0), quads_);
    if (!mesh.Valid()) return;
    const Material& material =
        emitter_.settings.material
            ? *emitter_.settings.material
            : ctx.resources.SpriteMaterial(ctx.resources.SoftDot(), BlendMode::Transparent);
    // The tint is white because each vertex already carries its particle's colour.
    ctx.renderer.Submit(mesh, material, Mat4::Identity(), Color::White(), uint32_t(gameObject()->layer()));
}

void ParticleSystem::DrawMeshes(DrawContext& ctx, const Mat4& toWorld) {
    const MeshHandle mesh = ctx.resources.StaticMesh(emitter_.settings.mesh);
    if (!mesh.Valid()) return;
    const bool local = emitter_.settings.simulationSpace == SimulationSpace::Local;
    const auto& ps = emitter_.particles();
    models_.resize(ps.size());
    tints_.resize(ps.size());
    for (size_t i = 0; i < ps.size(); ++i) {
        const Particle& p = ps[i];
        const Mat4 m = Mat4::TRS(p.position, p.rotation, Vec3::One() * p.size);
        // The full matrix applies here, so unlike billboards, mesh particles stretch with a
        // non-uniform scale.
        models_[i] = local ? toWorld * m : m;
        tints_[i] = p.color;
    }
    const Material& material = emitter_.settings.material
                                   ? *emitter_.settings.material
                                   : ctx.resources.SpriteMaterial({}, BlendMode::Transparent);
    // models_ and tints_ are parallel: entry i of both belongs to particle i, so they must stay
    // the same length.
    ctx.renderer.SubmitInstanced(mesh, material, models_, tints_, uint32_t(gameObject()->layer()));
}

}  // namespace sh
