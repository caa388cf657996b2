#pragma once
// The boss fight's homing shots (the `can_use_homing_projectiles` variant): per weapon kind a
// HomingParticle with one spawner per aim point of the boss. A spawner holds a particle
// system per weapon-skin look (small copies of the weapon), sits on its target and emits
// from the shot's origin; its particles curve onto the target, and each that reaches it is
// gone in a burst of the impact effect (HomingParticleCollision).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"

namespace sh {
class ParticleSystem;
}  // namespace sh

namespace sh::game {

class HomingParticleCollision : public Behaviour {
public:
    ParticleSystem* _particleSystem = nullptr;
    GameObject* _imapctVFX = nullptr;  // the burst's template, a sibling (inactive)
    Transform* target = nullptr;       // the trigger the particles enter
    float hitRadius = 0.7f;            // its size
    float speed = 26;                  // units per second once homing
    float turn = 7;                    // how fast a particle turns onto its target (per second)
    Signal<> _collisionCallback;
    int collided = 0;  // particles that reached the target

    void LateUpdate() override;
};

class HomingParticleSpawner : public Behaviour {
public:
    std::vector<ParticleSystem*> _particleSystems;  // one per look: default, realistic, crazy
    int _weaponIndex = 0;
    ParticleSystem* _currentParticleSystem = nullptr;
    Transform* _origin = nullptr;
    Transform* _target = nullptr;

    // Picks the look the weapon skin shop chose for the kind and places every system on the
    // target, emitting from the origin.
    void Aim();
    void Emit(int count);
};

class HomingParticle : public Behaviour {
public:
    std::vector<HomingParticleSpawner*> _particleSpawners;
    int _iterations = 3;  // particles per shot

    // Under `origin` at (1, 1, 1), scaled to the hole; spawner j aims at targets[j].
    void InitFiringSystem(Transform* origin, const std::vector<Transform*>& targets, float holeSize);
    // A random spawner re-aims and emits `_iterations` particles.
    void Fire();
    int shots = 0;
};

}  // namespace sh::game
