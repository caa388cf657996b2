#pragma once
// Internal: the offset curves of punch, shake and jump tweens, as functions of progress 0..1.

#include <cstdint>

#include "engine/math/Math.h"

namespace sh::tween_detail {

// A swing that dies out linearly and ends at 0; back swings are scaled by `elasticity`.
float PunchWave(float t, int swings, float elasticity);
// Straight moves between pseudo-random points within `strength`, shrinking, 0 at both ends.
Vec3 ShakeOffset(float t, int segments, Vec3 strength, uint32_t seed);
// Height 0..1 of `jumps` parabolic hops.
float HopHeight(float t, int jumps);
// How many swings or segments a punch or shake makes over `duration` at `vibrato` per second.
int SwingCount(int vibrato, double duration);

}  // namespace sh::tween_detail
