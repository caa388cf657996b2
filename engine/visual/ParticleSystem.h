#pragma once
// A particle effect on a GameObject: simulates on game time in Update and draws as
// camera-facing quads (one dynamic mesh) or as instanced small meshes.
//
//   auto* fx = go->AddComponent<sh::ParticleSystem>(sh::presets::Confetti());
//   fx->settings().gravityModifier = 0.025f;
//   fx->Play();

#include <vector>

#include "engine/render/MeshData.h"
#include "engine/visual/Drawable.h"
#include "engine/visual/ParticleEmitter.h"

namespace sh {

class ParticleSystem : public Drawable {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings settings);
    // A copy takes the settings and starts without particles.
    ParticleSystem(const ParticleSystem& other);

    ParticleSettings& settings() { return emitter_.settings; }
    const ParticleSettings& settings() const { return emitter_.settings; }

    void Play();
    void Stop(bool clear = false) { emitter_.Stop(clear); }
    void Pause() { emitter_.Pause(); }
    void Clear() { emitter_.Clear(); }
    void Restart() { emitter_.Restart(); }
    void Emit(int count);
    // Advances by `dt` now (Update does this with the frame's game time).
    void Simulate(float dt);

    bool isPlaying() const { return emitter_.isPlaying(); }
    bool isEmitting() const { return emitter_.isEmitting(); }
    bool IsAlive() const { return emitter_.IsAlive(); }
    int particleCount() const { return emitter_.particleCount(); }
    const std::vector<Particle>& particles() const { return emitter_.particles(); }
    std::vector<Particle>& mutableParticles() { return emitter_.mutableParticles(); }
    // A particle's position in world space.
    Vec3 WorldPosition(const Particle& p) const;
    ParticleEmitter& emitter() { return emitter_; }

    void Awake() override;
    void OnEnable() override;
    // Switched off, a system stops and loses its particles; switched on it plays again from
    // the start when it plays on awake.
    void OnDisable() override;
    void Update() override;
    void Draw(DrawContext& ctx) override;

private:
    void DrawBillboards(DrawContext& ctx, const Mat4& toWorld);
    void DrawMeshes(DrawContext& ctx, const Mat4& toWorld);

    ParticleEmitter emitter_;
    bool seeded_ = false;
    MeshData quads_;
    std::vector<Mat4> models_;
    std::vector<Color> tints_;
};

}  // namespace sh
