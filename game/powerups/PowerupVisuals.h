#pragma once
// What the power-ups look like on the hole: the magnet's ring on the ground marking how far
// it pulls (twice as far for the super magnet), turning slowly and breathing; and the speed
// power-up's puffs left behind the moving hole.

#include "engine/core/Behaviour.h"

namespace sh::game {

class PlayerController;

// On a child of the hole's magnet effect: keeps the ring at the magnet's reach as the hole grows.
class MagnetRing : public Behaviour {
public:
    PlayerController* hole = nullptr;
    float ringWidth = 0.12f;  // of the reach, the ring's band

    // The reach of the magnet in metres from the hole's centre.
    static float ReachInMetres(float holeSize, float worldScale, bool super, float superMultiplier);

    void OnEnable() override;
    void LateUpdate() override;

private:
    float phase_ = 0;
};

}  // namespace sh::game
