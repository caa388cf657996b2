#pragma once
// The motions both skin shops give their cards: the refusal shake and the unlock
// celebration (a burst of interface confetti over the card and a springy scale).

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sh {
class Transform;
}

namespace sh::game {

// Rotation to -5 deg, to +5 over 0.05 s three times there and back (linear), then 0.
void ShakeCard(Transform* card);

// The card scales to 1.15 in 0.06 s, after 0.1 s to 0.9 in 0.06 s, then to 1.1 in 0.06 s and
// after 0.1 s back to 1 in 0.06 s, all linear.
void PopCard(Transform* card);

// Confetti pieces on the interface layer: `Burst` moves the emitter over a card and throws
// the pieces out from there; they fall, spin and fade. Pieces live under this object.
class UiConfetti : public Behaviour {
public:
    int pieces = 48;
    float lifetime = 1.1f;
    void Burst(Transform* over);
    // Pieces still flying (for tests and pictures).
    int ActivePieces() const;
};

}  // namespace sh::game
