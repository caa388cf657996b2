#pragma once
// The idle life of a closed chest: after a wait of `delay` give or take half a second it
// either shakes (a rock left and right) or squishes (wider, taller, back), by a coin toss,
// and again and again while it is enabled. Disabled, it stands still and straight.

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"

namespace sh::game {

class TreasureChestAnimator : public Behaviour {
public:
    float delay = 1;
    // The wobble draws from its own generator: a chest on screen never moves the game's own
    // random sequence.
    uint32_t seed = 1;

    void OnEnable() override;
    void OnDisable() override;
    bool IsAnimating() const { return _isAnimating; }

private:
    Routine Animate(float wait);
    Sequence _sequence;
    bool _isAnimating = false;
    RoutineHandle routine_{};
    Rng rng_;
    bool seeded_ = false;
};

}  // namespace sh::game
