#pragma once
// A weapon flying at the boss: it spins and swells along a low arc with a trail behind it,
// bursts where it lands and goes back to the object pool.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sh {
class ObjectPool;
class ParticleSystem;
class TrailRenderer;
}  // namespace sh

namespace sh::game {

class WeaponTrail : public Behaviour {
public:
    ParticleSystem* impactVFX = nullptr;  // a child burst
    float impactScale = 1;
    int targetNo = 0;
    float trailWidth = 0.4f;
    Vec3 initialRotationAngle, finalRotationAngle{0, 0, 720};
    Vec3 initialScale{0.6f, 0.6f, 0.6f}, finalScale{1.2f, 1.2f, 1.2f};
    float flight = 0.8f;
    float arcMin = 0.5f, arcMax = 2.5f;
    ObjectPool* pool = nullptr;

    WeaponTrail() = default;
    WeaponTrail(const WeaponTrail& o);
    void OnCloned(const CloneMap& map) override;

    void Shoot(Vec3 target, int targetID);
    bool InFlight() const { return flying_; }

    void OnDisable() override;

private:
    void Impact();
    Transform* Wobble() const;
    bool flying_ = false;
};

}  // namespace sh::game
