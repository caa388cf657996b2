/*
 * Advances a set of particles by a time step and adds new ones at their birth moments inside it.
 * Simulate first ages, moves and compacts the live particles, then walks the rest of the step
 * through the start delay and one or more loop passes. Each pass goes to EmitSpan, which calls
 * Spawn with the age the particle has already reached. Random values come from one rng_, so adding
 * or reordering a draw changes what a given seed produces.
 */
#include "engine/visual/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace sh {

namespace {
constexpr Vec3 kGravity{0, -9.81f, 0};

Vec3 RandomUnit(Rng& rng) {
    // Uniform on the sphere.
    const float z = rng.Range(-1.0f, 1.0f), a = rng.Range(0.0f, 2 * kPi);
    // The max keeps rounding from giving sqrt a negative value.
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

bool Finite(float v) {
    return std::isfinite(v);
}
}  // namespace

ParticleEmitter::ParticleEmitter(ParticleSettings s) : settings(std::move(s)) {
    SetSeed(settings.seed ? settings.seed : 1);
}

void ParticleEmitter::SetSeed(uint32_t seed) {
    // Kept so that Restart can replay the same sequence.
    seed_ = seed;
    rng_.Seed(seed);
}

void ParticleEmitter::ResetCycle() {
    burstCycles_.assign(settings.bursts.size(), 0);
}

void ParticleEmitter::Restart() {
    particles_.clear();
    rng_.Seed(seed_);
    // Cleared first, or Play would take its resume or already-emitting exit and leave the clock
    // where it was.
    playing_ = false;
    paused_ = false;
    Play();
}

void ParticleEmitter::Play() {
    // Resuming leaves the clock, delay and burst counters as they were.
    if (playing_ && paused_) {
        paused_ = false;
        return;
    }
    paused_ = false;
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    delayLeft_ = std::max(0.0f, settings.startDelay);
    // Negative makes EmitSpan schedule the first birth one full interval in, not at time 0.
    toNextEmit_ = -1;
    ResetCycle();
}

void ParticleEmitter::Stop(bool clear) {
    // Simulate moves live particles without looking at these flags, so they finish their lives
    // after a stop.
    emitting_ = false;
    playing_ = false;
    paused_ = false;
    if (clear) particles_.clear();
}

Vec3 ParticleEmitter::GravityIn(const Mat4& toWorld) const {
    if (settings.gravityModifier == 0.0f) return {};
    const Vec3 g = kGravity * settings.gravityModifier;
    if (settings.simulationSpace == SimulationSpace::World) return g;
    // Brings world-down into the system's own axes, so local particles still fall downwards when
    // the system is tilted.
    return toWorld.Inverse().TransformVector(g);
}

void ParticleEmitter::Integrate(Particle& p, float dt, const Vec3& gravity) const {
    p.velocity += gravity * dt;
    // The floor stops a long step from reversing the motion: drag 2.5 over 0.1 s keeps 0.75 of the
    // velocity, over 0.5 s it keeps none.
    if (settings.drag > 0) p.velocity *= std::max(0.0f, 1.0f - settings.drag * dt);
    p.position += p.velocity * dt;
    if (p.angularSpeed != 0) {
        p.angle += p.angularSpeed * dt;
        if (settings.renderMode == ParticleRenderMode::Mesh)
            p.rotation = (Quat::AngleAxis(p.angularSpeed * dt, p.spinAxis) * p.rotation).Normalized();
    }
}

void ParticleEmitter::ApplyOverLifetime(Particle& p) const {
    const float t = Clamp01(p.NormalizedAge());
    // Worked out from the start values each time, so nothing accumulates between steps.
    p.size = p.startSize * settings.sizeOverLifetime.Evaluate(t, 1.0f);
    p.color = settings.colorOverLifetime.Empty() ? p.startColor
                                                 : p.startColor * settings.colorOverLifetime.Evaluate(t);
}

void ParticleEmitter::Spawn(float age, const Mat4& toWorld, const Vec3& gravity) {
    const ParticleSettings& s = settings;
    // Every draw happens even for particles that are already dead, so the sequence does not
    // depend on step length.
    Particle p;
    p.lifetime = std::max(0.0f, s.startLifetime.Pick(rng_));
    const float speed = s.startSpeed.Pick(rng_);
    p.startSize = std::max(0.0f, s.startSize.Pick(rng_));
    p.angle = s.startRotation.Pick(rng_);
    p.angularSpeed = s.angularVelocity.Pick(rng_);
    p.startColor = s.startColor.Pick(rng_);

    Vec3 pos, dir{0, 1, 0};
    const ShapeSettings& sh = s.shape;
    switch (sh.type) {
        case EmitterShape::Point:
            dir = RandomUnit(rng_);
            break;
        case EmitterShape::Sphere: {
            dir = RandomUnit(rng_);
            // The cube root spreads particles evenly through the volume: a draw of 0.125 lands at
            // half the radius, which encloses an eighth of it.
            const float r = sh.fromSurface ? sh.radius : sh.radius * std::cbrt(rng_.Value());
            pos = dir * r;
            break;
        }
        case EmitterShape::Cone: {
            const float a = rng_.Range(0.0f, 2 * kPi);
            // The square root does the same for the disc's area: a draw of 0.25 gives half the
            // radius.
            const float u = sh.fromSurface ? 1.0f : std::sqrt(rng_.Value());
            const Vec3 radial{std::cos(a), 0, std::sin(a)};
            pos = radial * (sh.radius * u);
            // Directions spread with the distance from the axis, as from a cone's apex.
            const float tilt = Clamp(sh.angle, 0.0f, 90.0f) * kDeg2Rad * u;
            dir = Vec3{0, std::cos(tilt), 0} + radial * std::sin(tilt);
            break;
        }
        case EmitterShape::Box:
            pos = {rng_.Range(-0.5f, 0.5f) * sh.boxSize.x, rng_.Range(-0.5f, 0.5f) * sh.boxSize.y,
                   rng_.Range(-0.5f, 0.5f) * sh.boxSize.z};
            break;
    }
    const Vec3 axis = RandomUnit(rng_);
    if (s.renderMode == ParticleRenderMode::Mesh) {
        p.spinAxis = axis;
        p.rotation = Quat::AngleAxis(p.angle, RandomUnit(rng_));
    }
    if (sh.rotation != Vec3{}) {
        const Quat q = Quat::Euler(sh.rotation);
        pos = q * pos;
        dir = q * dir;
    }
    pos += sh.position;
    if (s.simulationSpace == SimulationSpace::World) {
        pos = toWorld.TransformPoint(pos);
        // Normalizing removes the system's scale, so startSpeed stays in world units per second.
        dir = toWorld.TransformVector(dir).Normalized();
    }
    p.position = pos;
    p.velocity = dir * speed;
    if (age >= p.lifetime || int(particles_.size()) >= s.maxParticles) return;
    p.age = age;
    // One catch-up move covers the time since birth, so particles of one step are spread along
    // their paths.
    if (age > 0) Integrate(p, age, gravity);
    ApplyOverLifetime(p);
    particles_.push_back(p);
}

void ParticleEmitter::Emit(int count, const Mat4& toWorld) {
    const Vec3 gravity = GravityIn(toWorld);
    // The playing state and emissionEnabled are not consulted, but Spawn still applies
    // maxParticles.
    for (int i = 0; i < count; ++i) Spawn(0, toWorld, gravity);
}

// Emission between `from` and `to` seconds of the loop; `stepEnd` is the loop time at the
// end of the whole step (may lie past `to` when the loop wrapped).
void ParticleEmitter::EmitSpan(float from, float to, float stepEnd, const Mat4& toWorld,
                               const Vec3& gravity) {
    const ParticleSettings& s = settings;
    if (!s.emissionEnabled) return;
    if (s.rateOverTime > 0 && Finite(s.rateOverTime)) {
        const float interval = 1.0f / s.rateOverTime;
        // The second test pulls in a wait left from a slower rate, so raising the rate takes
        // effect at once.
        if (toNextEmit_ < 0 || toNextEmit_ > interval) toNextEmit_ = interval;
        float t = from + toNextEmit_;
        // The tolerance keeps rounding from pushing a birth due at the span's end into the next.
        const float slack = 1e-5f * std::max(1.0f, to);
        // At rate 10, a first step of 0.25 s spawns at 0.1 and 0.2 with ages 0.15 and 0.05, and
        // leaves 0.05 to wait.
        while (t <= to + slack) {
            Spawn(std::max(0.0f, stepEnd - t), toWorld, gravity);
            t += interval;
        }
        toNextEmit_ = std::max(0.0f, t - to);
    } else {
        toNextEmit_ = -1;
    }
    // The burst list is public and can change size mid-run; added bursts start with no cycles
    // fired.
    if (burstCycles_.size() != s.bursts.size()) burstCycles_.resize(s.bursts.size(), 0);
    const bool closesRun = !s.looping && to >= s.duration;
    for (size_t i = 0; i < s.bursts.size(); ++i) {
        const Burst& b = s.bursts[i];
        while (burstCycles_[i] < b.cycles) {
            const float bt = b.time + float(burstCycles_[i]) * std::max(b.interval, 0.0f);
            // A burst due exactly at the span's end waits for the next span. The last span of a
            // one-shot run has no next one, so it includes its end.
            if (!(bt < to || (closesRun && bt <= to))) break;
            // Counted before the probability roll, so a failed roll uses up the cycle instead of
            // being tried again.
            ++burstCycles_[i];
            if (b.probability < 1.0f && rng_.Value() > b.probability) continue;
            for (int k = 0; k < b.count; ++k) Spawn(std::max(0.0f, stepEnd - bt), toWorld, gravity);
        }
    }
}

void ParticleEmitter::Simulate(float dt, const Mat4& toWorld) {
    // Written as !(dt > 0) so that NaN is turned away too.
    if (paused_ || !(dt > 0) || !Finite(dt)) return;
    const Vec3 gravity = GravityIn(toWorld);

    // Existing particles first; those born during the step are aged from their birth.
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (!(p.age < p.lifetime)) continue;
        Integrate(p, dt, gravity);
        ApplyOverLifetime(p);
        // Survivors slide down over the dead in place, keeping their order without allocating.
        if (kept != i) particles_[kept] = p;
        ++kept;
    }
    particles_.resize(kept);

    if (playing_ && emitting_) {
        float left = dt;
        // Only what the delay leaves is emitted over: 0.1 s of delay in a 0.25 s step leaves 0.15
        // s.
        if (delayLeft_ > 0) {
            const float d = std::min(delayLeft_, left);
            delayLeft_ -= d;
            left -= d;
        }
        const float duration = std::max(settings.duration, 0.001f);
        // Each pass covers up to the end of the loop; wraps start the bursts again. The span is
        // taken off `left` exactly, so rounding cannot leave a sliver that never shrinks.
        int guard = 0;
        while (left > 0 && emitting_ && guard++ < 10000) {
            const float remaining = duration - time_;
            // With duration 3, time_ 2.9 and a 0.25 s step, the first pass covers 2.9 to 3 with
            // stepEnd 3.15, so a birth at 2.95 gets age 0.2. The second covers 0 to 0.15 of the
            // new loop.
            const bool wraps = left >= remaining;
            const float span = wraps ? std::max(remaining, 0.0f) : left;
            const float from = time_, to = wraps ? duration : time_ + span;
            left -= span;
            EmitSpan(from, to, to + left, toWorld, gravity);
            time_ = to;
            if (wraps) {
                if (settings.looping) {
                    time_ = 0;
                    // toNextEmit_ is left alone, so the rate's spacing runs on across the wrap.
                    ResetCycle();
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    // A one-shot run counts as playing until its last particle dies.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace sh
