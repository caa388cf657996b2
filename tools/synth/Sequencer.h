#pragma once
// A tiny loop sequencer: notes on a beat grid rendered by voice functions into a buffer
// exactly one loop long. Tails that ring past the end wrap to the start, so the loop
// repeats without a seam.

#include <functional>
#include <string_view>
#include <vector>

#include "tools/synth/Dsp.h"

namespace sh::synth {

// Renders one note: frequency, gate length in seconds, velocity 0..1.
using Voice = std::function<Buffer(double hz, double gateSeconds, float velocity)>;

struct NoteEvent {
    double beat = 0.0;
    double lengthBeats = 1.0;
    double midi = 60.0;
    float velocity = 1.0f;
};

class Sequence {
public:
    Sequence(int rate, double bpm, int beatsPerLoop);

    int Rate() const { return rate_; }
    double SecondsPerBeat() const { return 60.0 / bpm_; }
    size_t LoopSamples() const { return loopSamples_; }
    size_t SampleAt(double beat) const;

    void Add(const Voice& voice, const NoteEvent& note, float gain = 1.0f);
    void Add(const Voice& voice, const std::vector<NoteEvent>& notes, float gain = 1.0f);
    // One character per step from `startBeat`: 'X' accent, 'x' hit, 'o' ghost, anything
    // else a rest. The pattern repeats `repeats` times.
    void Steps(const Voice& voice, std::string_view pattern, double stepBeats, double midi, float gain,
               double startBeat = 0.0, int repeats = 1);
    // Lowers the level after each listed beat and lets it swell back: the pumping that keeps
    // the kick clear of the chords.
    static void Duck(Buffer& bus, const Sequence& timing, const std::vector<double>& beats, float depth,
                     double recoverSeconds);

    const Buffer& Mix() const { return mix_; }
    Buffer& Mix() { return mix_; }

private:
    int rate_;
    double bpm_;
    int beats_;
    size_t loopSamples_;
    Buffer mix_;
};

}  // namespace sh::synth
