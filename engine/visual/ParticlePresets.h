#pragma once
// Ready-made effects for the game. Each returns settings to build a ParticleSystem with;
// change what the moment needs (colours, counts, gravity) before or after.

#include "engine/visual/ParticleSettings.h"

namespace sh::particles {

// Spinning coloured rectangles shot up and fluttering down; one burst, no loop.
ParticleSettings Confetti();
// A soft cloud that swells and fades (landings, swallows).
ParticleSettings Puff(Color color = Color(0.95f, 0.95f, 0.95f, 0.9f));
// Quick glowing streaks flying out and falling (impacts, hits).
ParticleSettings Sparks(Color color = Color(1.0f, 0.75f, 0.25f));
// Droplets thrown up in a crown that fall back (splash effects).
ParticleSettings Splash(Color color = Color(0.45f, 0.75f, 1.0f, 0.9f));
// Gold coins tumbling out of a point (rewards).
ParticleSettings CoinBurst(int count = 15);

}  // namespace sh::particles
