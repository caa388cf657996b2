/*
 * Steers particles onto a target and counts their hits. HomingParticle::Fire picks a spawner,
 * which aims its particle systems and emits from the one matching the current weapon look. From
 * then on HomingParticleCollision bends the live particles towards the target in each LateUpdate
 * and ends those that come within hitRadius. InitFiringSystem has to run before the first shot,
 * since it hands the spawners their origin and target; Aim passes the target on to the collision
 * component.
 */
#include "game/boss/HomingParticle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/visual/ParticleSystem.h"
#include "game/config/ABTest.h"
#include "game/shootout/WeaponLooks.h"

namespace sh::game {

void HomingParticleCollision::LateUpdate() {
    if (!_particleSystem || !target) return;
    const Vec3 goal = target->position();
    const float dt = time().deltaTime;
    // The share of the turn made this frame: turn 7 at 1/60 s gives about 0.12. A 0.2 s frame
    // would give 1.4, and the cap at 1 stops the velocity from overshooting the wanted one.
    const float blend = std::clamp(turn * dt, 0.0f, 1.0f);
    for (Particle& p : _particleSystem->mutableParticles()) {
        // Skips spent particles still in the list, so one that has hit is not counted again next
        // frame.
        if (p.age >= p.lifetime) continue;
        const Vec3 to = goal - p.position;
        const float d = to.Length();
        // Leaving the loop here also keeps a distance of zero away from the division by d below.
        if (d <= hitRadius) {
            // Into the trigger: the particle is spent and bursts where it struck.
            p.age = p.lifetime;
            ++collided;
            _collisionCallback.Emit();
            if (_imapctVFX && _imapctVFX->transform()->parent()) {
                GameObject* fx = world().Instantiate(*_imapctVFX, _imapctVFX->transform()->parent());
                fx->transform()->SetPosition(p.position);
                fx->transform()->SetLocalScale(Vec3::One() * 2);
                fx->SetActive(true);
                if (auto* ps = fx->GetComponent<ParticleSystem>()) ps->Play();
                world().Destroy(fx, 1.0f);
            }
            continue;
        }
        p.velocity = p.velocity + (to / d * speed - p.velocity) * blend;
    }
}

void HomingParticleSpawner::Aim() {
    if (_particleSystems.empty()) return;
    int look = WeaponLooks::Get(static_cast<WeaponType>(_weaponIndex));
    // Swaps looks 0 and 1 when the realistic skin is the default; look 2 stays as it is.
    if (ABTest::instance && ABTest::instance->WeaponSkinRealisticIsDefault && look <= 1) look = 1 - look;
    // A look without a system of its own uses the last one: with two systems, look 2 becomes 1.
    look = std::clamp(look, 0, static_cast<int>(_particleSystems.size()) - 1);
    _currentParticleSystem = _particleSystems[static_cast<size_t>(look)];
    for (ParticleSystem* ps : _particleSystems) {
        if (!ps) continue;
        Transform* t = ps->transform();
        // The system has to move first, because the origin is converted into its local space on
        // the next step.
        if (_target) t->SetPosition(_target->position());
        // The shape sits at the origin, in the system's own space.
        if (_origin) ps->settings().shape.position = t->InverseTransformPoint(_origin->position());
        if (auto* hit = ps->gameObject()->GetComponent<HomingParticleCollision>()) hit->target = _target;
    }
}

// Aiming again before each emission picks up a target that has moved or a look that has changed.
void HomingParticleSpawner::Emit(int count) {
    Aim();
    if (!_currentParticleSystem) return;
    _currentParticleSystem->gameObject()->SetActive(true);
    _currentParticleSystem->Emit(count);
}

void HomingParticle::InitFiringSystem(Transform* origin, const std::vector<Transform*>& targets, float holeSize) {
    if (origin) {
        transform()->SetParent(origin, false);
        transform()->SetLocalPosition({1, 1, 1});
        transform()->SetLocalScale(Vec3::One() * holeSize);
    }
    for (size_t j = 0; j < _particleSpawners.size(); ++j) {
        HomingParticleSpawner* s = _particleSpawners[j];
        s->_origin = transform();
        // Spawners beyond the end of the list share the last target: with 3 spawners and 2 targets
        // they get 0, 1 and 1.
        s->_target = targets.empty() ? nullptr : targets[std::min(j, targets.size() - 1)];
        s->Aim();
    }
}

void HomingParticle::Fire() {
    if (_particleSpawners.empty()) return;
    ++shots;
    HomingParticleSpawner* s = _particleSpawners[static_cast<size_t>(Random::Range(0, static_cast<int>(_particleSpawners.size())))];
    s->Emit(_iterations);
}

}  // namespace sh::game
