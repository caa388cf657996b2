#pragma once
// The particle simulation, without a GameObject: emission by rate and bursts over a looping
// or one-shot duration, shapes, forces, and colour and size over life. The same settings,
// seed and steps give the same particles. Emission times are exact within a step, so
// counts do not depend on the step length.

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/visual/ParticleSettings.h"

namespace sh {

class ParticleEmitter {
public:
    explicit ParticleEmitter(ParticleSettings settings = {});

    ParticleSettings settings;

    // Starts (or restarts after Stop / the end of a one-shot run); resumes when paused.
    void Play();
    // Emission stops; live particles fly on unless `clear`.
    void Stop(bool clear = false);
    void Pause() { paused_ = true; }
    void Clear() { particles_.clear(); }
    // Back to the start of the duration with the seed's sequence, particles cleared.
    void Restart();

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && !paused_ && emitting_; }
    // Emitting or with live particles.
    bool IsAlive() const { return isEmitting() || !particles_.empty(); }

    // Advances by `dt` seconds; `toWorld` places the system (emission in world space and
    // gravity in local space use it).
    void Simulate(float dt, const Mat4& toWorld = Mat4::Identity());
    // Emits `count` particles now, whatever the emission settings.
    void Emit(int count, const Mat4& toWorld = Mat4::Identity());

    // Seconds into the current loop.
    float time() const { return time_; }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // For effects that steer their own particles (homing); an age past the lifetime kills.
    std::vector<Particle>& mutableParticles() { return particles_; }

    void SetSeed(uint32_t seed);

private:
    void EmitSpan(float from, float to, float stepEnd, const Mat4& toWorld, const Vec3& gravity);
    void Spawn(float age, const Mat4& toWorld, const Vec3& gravity);
    void Integrate(Particle& p, float dt, const Vec3& gravity) const;
    void ApplyOverLifetime(Particle& p) const;
    Vec3 GravityIn(const Mat4& toWorld) const;
    void ResetCycle();

    std::vector<Particle> particles_;
    std::vector<int> burstCycles_;  // cycles fired this loop, per burst
    Rng rng_;
    uint32_t seed_ = 1;
    float time_ = 0;
    float delayLeft_ = 0;
    float toNextEmit_ = -1;  // < 0: not scheduled
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
};

}  // namespace sh
