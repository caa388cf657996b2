#pragma once
// The voices the effects and the music are made of: drums, bass, leads, bells, pads.
// Each renders one note, tail included, into a fresh buffer.

#include <cstdint>
#include <vector>

#include "tools/synth/Dsp.h"

namespace sh::synth {

Buffer Kick(int rate, float velocity, double startHz = 150.0, double endHz = 48.0, double decay = 0.45);
Buffer Snare(int rate, float velocity, uint32_t seed = 11);
Buffer HiHat(int rate, float velocity, bool open, uint32_t seed = 23);
Buffer Clap(int rate, float velocity, uint32_t seed = 37);
Buffer Tom(int rate, double hz, float velocity);
Buffer Cymbal(int rate, float velocity, double seconds, uint32_t seed = 41);

// Saw and square through a resonant low-pass whose cutoff follows the note's envelope;
// `grit` adds drive for the heavier track.
Buffer Bass(int rate, double hz, double gate, float velocity, float grit = 0.0f);
// Two-operator FM pluck, bright at the start and mellowing.
Buffer Pluck(int rate, double hz, double gate, float velocity);
// FM bell with an inharmonic modulator: coins, sparkles, chimes.
Buffer Bell(int rate, double hz, double seconds, float velocity, double ratio = 3.5, double index = 2.5);
// Detuned saws through a low-pass: chords.
Buffer Pad(int rate, const std::vector<double>& hz, double gate, float velocity, double cutoffHz);
// A soft brass: saws with a filter that opens with the attack.
Buffer Brass(int rate, double hz, double gate, float velocity);

}  // namespace sh::synth
