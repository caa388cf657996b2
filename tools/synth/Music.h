#pragma once
// The two music loops. Each buffer is exactly one loop long and repeats seamlessly.

#include "tools/synth/Dsp.h"

namespace sh::synth {

// Upbeat, 128 bpm, 16 bars in C major: 30 s.
Buffer GameplayMusic(int rate);
// Heavier and drum-led, 96 bpm, 8 bars in D minor: 20 s.
Buffer BossMusic(int rate);

}  // namespace sh::synth
